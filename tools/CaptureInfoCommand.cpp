// quendal-cli capture-info: what an 802.11 capture holds, as the pcap:FILE backend replays it: frames
// read and skipped, beacons and probe responses, the networks heard, and the capture's time span.

#include "platform/base/COptionParser.h"
#include "platform/wlan/CCaptureReplay.h"
#include "tools/CliCommand.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <unordered_set>

namespace {

std::string UtcTime(uint64_t us)
{
    const time_t seconds = static_cast<time_t>(us / 1000000);
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%06u UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<unsigned>(us % 1000000));
    return text;
}

uint64_t BssidKey(const BYTE* mac)
{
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
    CCaptureReplay replay;
    std::string error;
    if (!replay.Open(files[0], &error))
        return CliFail(kExitFile, error);
    std::unordered_set<uint64_t> networks;
    replay.ReplayUntil(UINT64_MAX,
                       [&](const CapturedBeacon& beacon, uint64_t) { networks.insert(BssidKey(beacon.bssid)); });
    const CaptureCounts& counts = replay.Counts();
    std::printf("file: %s\n", files[0].c_str());
    std::printf("link type: %d (%s)\n", replay.LinkType(),
                replay.LinkType() == CCaptureFrameParser::kLinkTypeRadiotap ? "radiotap" : "802.11");
    std::printf("frames read: %" PRIu64 "\n", counts.framesRead);
    std::printf("frames skipped: %" PRIu64 "\n", counts.framesSkipped);
    std::printf("beacons and probe responses: %" PRIu64 "\n", counts.beacons);
    std::printf("networks heard: %zu\n", networks.size());
    if (counts.timed) {
        std::printf("first frame: %s\n", UtcTime(counts.firstUs).c_str());
        std::printf("last frame: %s\n", UtcTime(counts.lastUs).c_str());
    }
    std::printf("time span: %.6f s\n", static_cast<double>(counts.lastUs - counts.firstUs) / 1e6);
    if (!replay.CutReason().empty())
        std::fprintf(stderr, "quendal-cli: warning: %s: the capture is cut: %s\n", files[0].c_str(),
                     replay.CutReason().c_str());
    return kExitOk;
}

const CliCommand kCaptureInfoCommand("capture-info", "FILE",
                                     "show what an 802.11 capture (pcap or pcapng) holds: frames read and skipped, "
                                     "networks heard, its time span",
                                     RunCaptureInfo);

} // namespace
