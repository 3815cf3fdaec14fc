// quendal-cli capture-info: what an 802.11 capture holds, as the pcap:FILE backend replays it: its link
// types, frames read, skipped and cut by the snap length, beacons and probe responses, the networks
// heard, and the capture's time span. The networks are counted in bounded memory: exactly up to the
// size of the backend's table, then as more than that.

#include "platform/base/COptionParser.h"
#include "platform/wlan/capture/CCaptureReplay.h"
#include "platform/wlan/capture/CHeardNetworks.h"
#include "tools/CliCommand.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <unordered_set>

namespace {

constexpr size_t kMaxCounted = CHeardNetworks::kMaxNetworks;

// A capture time, before 1970 too: the microseconds count forward from the whole second before.
std::string UtcTime(int64_t us)
{
    // Division truncates toward zero, so -1 gives 0 seconds and -1 microseconds. The correction
    // below turns that into second -1 and 999999 microseconds, printed as 1969-12-31
    // 23:59:59.999999.
    int64_t seconds = us / 1000000;
    int64_t micros = us % 1000000;
    if (micros < 0) {
        micros += 1000000;
        --seconds;
    }
    // gmtime_r fills the caller's own tm; when it cannot convert the time, the raw microsecond
    // count is returned instead, so the line still says something.
    const time_t whole = static_cast<time_t>(seconds);
    tm utc{};
    if (!gmtime_r(&whole, &utc))
        return std::to_string(us) + " us since 1970";
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0. The LL constant makes the year a long long, as
    // %lld requires.
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d.%06u UTC", utc.tm_year + 1900LL, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<unsigned>(micros));
    return text;
}

std::string LinkTypesLine(const std::vector<int>& linkTypes)
{
    std::string line = linkTypes.size() == 1 ? "link type: " : "link types: ";
    for (size_t i = 0; i < linkTypes.size(); ++i) {
        // The name may be null for a link type without one; then the number stands alone, without
        // parentheses.
        const char* name = CCaptureFrameParser::LinkTypeName(linkTypes[i]);
        line += (i ? ", " : "") + std::to_string(linkTypes[i]) + (name ? std::string(" (") + name + ")" : "");
    }
    return line;
}

uint64_t BssidKey(const BYTE* mac)
{
    // The bytes are packed first byte highest into the low 48 bits, so different addresses cannot
    // share a key: 00:00:00:00:01:02 becomes 0x0102, which is 258.
    uint64_t key = 0;
    for (int i = 0; i < 6; ++i)
        key = key << 8 | mac[i];
    return key;
}

int RunCaptureInfo(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    std::vector<std::string> files = args.Positional(1, 1);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    // Opening comes before any output, so a file that cannot be opened leaves stdout empty and
    // gives kExitFile.
    CCaptureReplay replay;
    std::string error;
    if (!replay.Open(files[0], &error))
        return CliFail(kExitFile, error);
    std::unordered_set<uint64_t> networks;
    bool moreNetworks = false;
    replay.ReplayUntil(UINT64_MAX, [&](const CapturedBeacon& beacon, uint64_t) {
        const uint64_t key = BssidKey(beacon.bssid);
        // Once the set holds kMaxCounted keys it stops growing, and only a key it lacks sets
        // moreNetworks. A capture with exactly kMaxCounted networks is therefore still counted
        // exactly, and after the flag is set no further lookups are made.
        if (networks.size() < kMaxCounted)
            networks.insert(key);
        else if (!moreNetworks)
            moreNetworks = !networks.contains(key);
    });
    // The counts are read after the replay has run, since they are printed as totals for the whole
    // capture.
    const CaptureCounts& counts = replay.Counts();
    std::printf("file: %s\n", files[0].c_str());
    std::printf("%s\n", LinkTypesLine(replay.LinkTypes()).c_str());
    std::printf("frames read: %" PRIu64 "\n", counts.framesRead);
    std::printf("frames skipped: %" PRIu64 "\n", counts.framesSkipped);
    std::printf("frames cut by the snap length: %" PRIu64 "\n", counts.framesCut);
    std::printf("beacons and probe responses: %" PRIu64 "\n", counts.beacons);
    if (moreNetworks)
        std::printf("networks heard: more than %zu\n", kMaxCounted);
    else
        std::printf("networks heard: %zu\n", networks.size());
    // The first and last times are printed only when the counts are marked as timed.
    if (counts.timed) {
        std::printf("first frame: %s\n", UtcTime(counts.firstUs).c_str());
        std::printf("last frame: %s\n", UtcTime(counts.lastUs).c_str());
    }
    // Subtracting as unsigned avoids signed overflow when the first time is negative: from -500000
    // to 1000000 gives 1500000, printed as 1.500000 s.
    const uint64_t spanUs = static_cast<uint64_t>(counts.lastUs) - static_cast<uint64_t>(counts.firstUs);
    std::printf("time span: %.6f s\n", static_cast<double>(spanUs) / 1e6);
    // A cut capture is still a success: the figures above stand for what was read, and the warning
    // goes to stderr so that stdout holds only the report.
    if (!replay.CutReason().empty())
        std::fprintf(stderr, "quendal-cli: warning: %s: the capture is cut: %s\n", files[0].c_str(),
                     replay.CutReason().c_str());
    return kExitOk;
}

// The command list keeps this object's address, so it must live as long as the program; a local
// object would leave a dangling pointer there.
const CliCommand kCaptureInfoCommand("capture-info", "FILE",
                                     "show what an 802.11 capture (pcap or pcapng, gzip-compressed or not) holds: "
                                     "its link types, frames read, skipped and cut, networks heard, its time span",
                                     RunCaptureInfo);

} // namespace
