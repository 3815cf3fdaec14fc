/*
 * Opening runs in a fixed order: the interface is looked up, its radio's channels are collected,
 * the capture is opened, the first channel is tuned, and only then does the listening thread
 * start, so that what is set before needs no lock. From then on the thread alone reads frames,
 * puts beacons into m_heard under m_mutex and changes channel between reads. QueryBssidList runs
 * on the caller's thread and takes its list under the same mutex. The destructor joins the thread
 * before it closes the capture.
 */
#include "platform/wlan/capture/CMonitorBackend.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramIdentity.h"
#include "platform/sys/Trace.h"
#include "platform/wlan/Nl80211Messages.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>

#include <pcap/pcap.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <net/if.h>

namespace {

constexpr int kReadTimeoutMs = 25; // how long a read waits for a frame before the thread looks up
constexpr uint32_t kSnapLength = 4096;

std::string SetcapHint()
{
    return std::string("grant it once with: sudo setcap cap_net_raw,cap_net_admin+ep ") +
           CurrentProgramIdentity().programFiles;
}

} // namespace

std::unique_ptr<CMonitorBackend> CMonitorBackend::Open(const std::string& interfaceName, int hopMs, std::string* error,
                                                       StandIns standIns)
{
    // IFNAMSIZ counts the terminating null, so a name of 16 characters or more cannot exist; it
    // gets index 0, the same answer if_nametoindex gives for an unknown name.
    uint32_t ifindex = interfaceName.size() < IFNAMSIZ ? if_nametoindex(interfaceName.c_str()) : 0;
    if (ifindex == 0) {
        *error = interfaceName + ": no such network interface";
        return nullptr;
    }
    std::unique_ptr<CMonitorBackend> backend(new CMonitorBackend(interfaceName, ifindex, hopMs, std::move(standIns)));
    // On failure the unique_ptr destroys the half-opened backend, and its destructor closes a
    // capture that was already opened. FindChannels succeeds only with at least one channel, which
    // makes the [0] below valid.
    if (!backend->FindChannels(error) || !backend->OpenCapture(error))
        return nullptr;
    int tuned = backend->Tune(backend->m_channelsMhz[0]);
    // Only a missing permission ends the opening. After other failures, such as a busy radio, the
    // backend listens on whatever channel the radio is on.
    if (tuned == -EPERM || tuned == -EACCES) {
        *error = interfaceName + ": changing channels needs CAP_NET_ADMIN; " + SetcapHint();
        return nullptr;
    }
    // Set before the thread starts, so that the first channel gets its full stay too.
    backend->m_lastHopMs = backend->SteadyMs();
    backend->m_listener = std::thread([raw = backend.get()] { raw->Listen(); });
    return backend;
}

// The base class is built first and copies the name before m_name takes it over; likewise
// m_nl80211, declared before m_standIns, reads standIns before it is moved from.
CMonitorBackend::CMonitorBackend(std::string interfaceName, uint32_t ifindex, int hopMs, StandIns standIns)
    : CListeningBackend(Utf8ToWide(interfaceName)), m_name(std::move(interfaceName)), m_ifindex(ifindex),
      m_hopMs(hopMs), m_nl80211(standIns.nl80211), m_standIns(std::move(standIns))
{
}

CMonitorBackend::~CMonitorBackend()
{
    m_stop = true;
    // The thread looks at m_stop between reads, so this waits for the read under way. Closing the
    // capture before the join would take the handle from under pcap_next_ex. A backend whose
    // opening failed has no thread to join.
    if (m_listener.joinable())
        m_listener.join();
    if (m_pcap)
        pcap_close(m_pcap);
}

// Capture times are the kernel's wall-clock stamps, so a network's age is measured on the same clock.
uint64_t CMonitorBackend::WallClockUs() const
{
    if (m_standIns.wallClockUs)
        return m_standIns.wallClockUs();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

uint64_t CMonitorBackend::SteadyMs() const
{
    if (m_standIns.steadyMs)
        return m_standIns.steadyMs();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CMonitorBackend::FindChannels(std::string* error)
{
    uint32_t type = 0;
    uint32_t wiphy = 0;
    bool known = false;
    // A reply that cannot be parsed, or none at all, leaves known false even when the status is 0.
    int status = m_nl80211.TransactForInterface(NL80211_CMD_GET_INTERFACE, 0, m_ifindex, [&](nl_msg* message) {
        known = ParseInterface(message, &type, &wiphy);
    });
    if (status != 0 || !known) {
        *error = m_name + ": not a wireless interface (nl80211 does not know it)";
        return false;
    }
    if (type != NL80211_IFTYPE_MONITOR) {
        *error = m_name + ": not in monitor mode; make a monitor interface with 'iw dev " + m_name +
                 " interface add mon0 type monitor' and 'ip link set mon0 up'";
        return false;
    }
    // The split flag lets the kernel spread one radio's description over several messages, so the
    // callback adds to m_channelsMhz message by message. The dump's status is not looked at: what
    // counts is whether it brought a channel.
    auto fill = [&](nl_msg* message) {
        return nla_put_u32(message, NL80211_ATTR_WIPHY, wiphy) == 0 &&
               nla_put_flag(message, NL80211_ATTR_SPLIT_WIPHY_DUMP) == 0;
    };
    m_nl80211.Transact(NL80211_CMD_GET_WIPHY, NLM_F_DUMP, fill,
                       [&](nl_msg* message) { CollectFrequencies(message, wiphy, &m_channelsMhz); });
    if (m_channelsMhz.empty()) {
        *error = m_name + ": its radio reports no channel it may use";
        return false;
    }
    return true;
}

bool CMonitorBackend::OpenCapture(std::string* error)
{
    if (m_standIns.openCapture) {
        std::string reason;
        m_pcap = m_standIns.openCapture(&reason);
        if (!m_pcap) {
            *error = m_name + ": " + reason;
            return false;
        }
    } else if (!OpenLiveCapture(error)) {
        return false;
    }
    // The link type is read once and handed to the parser with every frame; it must be one the
    // parser knows, or no frame could be read.
    m_linkType = pcap_datalink(m_pcap);
    if (!CCaptureFrameParser::IsSupportedLinkType(m_linkType)) {
        *error = m_name + ": gives link type " + std::to_string(m_linkType) + ", not 802.11";
        return false;
    }
    return true;
}

bool CMonitorBackend::OpenLiveCapture(std::string* error)
{
    char reason[PCAP_ERRBUF_SIZE] = "";
    m_pcap = pcap_create(m_name.c_str(), reason);
    if (!m_pcap) {
        *error = m_name + ": " + reason;
        return false;
    }
    // These options take effect only if set between pcap_create and pcap_activate. Immediate mode
    // hands over each frame as it arrives instead of waiting for a buffer to fill.
    pcap_set_snaplen(m_pcap, kSnapLength);
    pcap_set_promisc(m_pcap, 0);
    pcap_set_immediate_mode(m_pcap, 1);
    pcap_set_timeout(m_pcap, kReadTimeoutMs);
    const int status = pcap_activate(m_pcap);
    // Positive values are warnings, with which the capture still runs. On an error the handle
    // stays in m_pcap for the destructor to close.
    if (status < 0) {
        const std::string detail = pcap_geterr(m_pcap);
        *error = m_name + ": " + (detail.empty() ? pcap_statustostr(status) : detail) +
                 (status == PCAP_ERROR_PERM_DENIED ? "; capturing needs CAP_NET_RAW; " + SetcapHint() : "");
        return false;
    }
    return true;
}

int CMonitorBackend::Tune(uint32_t mhz)
{
    auto fill = [&](nl_msg* message) {
        return nla_put_u32(message, NL80211_ATTR_IFINDEX, m_ifindex) == 0 &&
               nla_put_u32(message, NL80211_ATTR_WIPHY_FREQ, mhz) == 0;
    };
    return m_nl80211.Transact(NL80211_CMD_SET_WIPHY, 0, fill, nullptr);
}

void CMonitorBackend::Listen()
{
    pcap_t* pcap = m_pcap;
    while (!m_stop) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        int status = pcap_next_ex(pcap, &header, &data);
        if (status == 1) {
            CapturedBeacon beacon;
            // A frame longer than the snap length is flagged as cut: with 5000 bytes on air,
            // caplen is 4096 and len 5000. Parsing comes before the lock, so a query waits only
            // for the table update.
            FrameKind kind = m_parser.Parse(m_linkType, data, header->caplen, header->caplen < header->len, &beacon);
            const uint64_t us =
                static_cast<uint64_t>(header->ts.tv_sec) * 1000000 + static_cast<uint64_t>(header->ts.tv_usec);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (kind == FrameKind::Beacon && !m_heard.Hear(beacon, us))
                ++m_refused;
            else if (kind == FrameKind::Damaged)
                ++m_skipped;
        } else if (status < 0) {
            // The thread ends here, but queries keep answering: with no new frames the networks
            // age out of the list.
            PlatformTrace("monitor: %s: capture ended: %s", m_name.c_str(), pcap_geterr(pcap));
            return;
        }
        HopIfDue();
    }
}

void CMonitorBackend::HopIfDue()
{
    // With a single channel there is nowhere to hop. Otherwise the stay is checked after each
    // read, so it may run over by the length of one read: with hopMs 250 and the last hop at 1000,
    // a check at 1249 stays and one at 1250 hops.
    if (m_channelsMhz.size() < 2 || SteadyMs() - m_lastHopMs < static_cast<uint64_t>(m_hopMs))
        return;
    m_lastHopMs = SteadyMs();
    // Wraps after the last channel: of three, index 2 is followed by 0. The index moves on even if
    // tuning then fails, so the next hop tries another channel.
    m_channelIndex = (m_channelIndex + 1) % m_channelsMhz.size();
    int status = Tune(m_channelsMhz[m_channelIndex]);
    if (status != 0 && !m_hopFailureTraced) {
        // Another interface of the same radio may hold it on its channel; listening goes on there.
        m_hopFailureTraced = true;
        PlatformTrace("monitor: %s: cannot change to %u MHz: %s", m_name.c_str(), m_channelsMhz[m_channelIndex],
                      std::strerror(-status));
    }
}

bool CMonitorBackend::QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error)
{
    if (!IsOwnAdapter(adapter, error))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    *list = m_heard.NetworksAt(WallClockUs());
    // The counters are running totals, traced only when they have grown since the last query: 5
    // and then 8 damaged frames give two lines, and a further query at 8 gives none.
    if (m_skipped != m_tracedSkipped) {
        m_tracedSkipped = m_skipped;
        PlatformTrace("monitor: %s: %" PRIu64 " damaged frames skipped", m_name.c_str(), m_skipped);
    }
    if (m_refused != m_tracedRefused) {
        m_tracedRefused = m_refused;
        PlatformTrace("monitor: %s: %" PRIu64 " beacons of new networks left out, the table being full", m_name.c_str(),
                      m_refused);
    }
    return true;
}
