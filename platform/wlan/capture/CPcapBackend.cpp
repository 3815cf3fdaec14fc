/*
 * Replays the capture on demand, with no thread of its own: each QueryBssidList turns the clock
 * into an offset, feeds m_heard the beacons up to that offset, traces what is new and returns the
 * networks heard lately. Between queries nothing is read, so the capture advances only as far as
 * the latest query.
 */
#include "platform/wlan/capture/CPcapBackend.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/Trace.h"

#include <algorithm>
#include <cinttypes>

std::unique_ptr<CPcapBackend> CPcapBackend::Open(const std::string& path, std::string* error)
{
    auto replay = std::make_unique<CCaptureReplay>();
    if (!replay->Open(path, error))
        return nullptr;
    return std::unique_ptr<CPcapBackend>(new CPcapBackend(path, std::move(replay)));
}

// The base class takes its adapter name from path before m_path moves it away; the bases are built
// before the members, so this order holds.
CPcapBackend::CPcapBackend(std::string path, std::unique_ptr<CCaptureReplay> replay)
    : CListeningBackend(AdapterNameFor(path)), m_path(std::move(path)), m_replay(std::move(replay))
{
}

WString CPcapBackend::AdapterNameFor(const std::string& path)
{
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is the name. A
    // path ending in a slash leaves an empty name, for which the path itself stands in.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::replace(name.begin(), name.end(), ',', '_');
    return Utf8ToWide(name.empty() ? path : name);
}

bool CPcapBackend::QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error)
{
    if (!IsOwnAdapter(adapter, error))
        return false;
    // Milliseconds to microseconds, 2500 becoming 2500000; the value is widened before it is
    // multiplied. The same offset bounds the replay and ends the listing window, so both must use
    // this one reading of the clock.
    const uint64_t offsetUs = uint64_t{m_clock.Now()} * 1000;
    m_replay->ReplayUntil(offsetUs, [this](const CapturedBeacon& beacon, uint64_t heardUs) {
        if (!m_heard.Hear(beacon, heardUs))
            ++m_networksRefused;
    });
    TraceProgress();
    *list = m_heard.NetworksAt(offsetUs);
    return true;
}

void CPcapBackend::TraceProgress()
{
    const CaptureCounts& counts = m_replay->Counts();
    if (counts.framesSkipped != m_tracedSkipped) {
        m_tracedSkipped = counts.framesSkipped;
        PlatformTrace("pcap: %s: %" PRIu64 " damaged frames skipped of %" PRIu64 " read", m_path.c_str(),
                      counts.framesSkipped, counts.framesRead);
    }
    // The end is noticed at the first query that reaches it and traced once. The parts about cuts
    // and refusals stay empty when there is nothing to tell.
    if (m_replay->Ended() && !m_tracedEnd) {
        m_tracedEnd = true;
        std::string cut = m_replay->CutReason().empty() ? "" : "; cut: " + m_replay->CutReason();
        std::string cutFrames = counts.framesCut ? "; " + std::to_string(counts.framesCut) +
                                                       " frames cut by the snap length, read as far as they go"
                                                 : "";
        std::string refused = m_networksRefused ? "; " + std::to_string(m_networksRefused) +
                                                      " beacons of new networks left out, the table being full"
                                                : "";
        PlatformTrace("pcap: %s: end of capture: %" PRIu64 " frames, %" PRIu64 " skipped, %" PRIu64
                      " beacons and probe responses%s%s%s",
                      m_path.c_str(), counts.framesRead, counts.framesSkipped, counts.beacons, cutFrames.c_str(),
                      cut.c_str(), refused.c_str());
    }
}
