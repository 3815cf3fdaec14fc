// Replays arbitrary bytes as a capture file, as the pcap:FILE backend and capture-info do: pcap or
// pcapng, plain or gzip-compressed, every record parsed by its interface's link type. The counts must
// add up whatever the file holds.
#include "platform/wlan/capture/CCaptureReplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/quendal-fuzz-capture-" + std::to_string(::getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    CCaptureReplay replay;
    std::string error;
    if (replay.Open(path, &error)) {
        uint64_t beacons = 0;
        replay.ReplayUntil(UINT64_MAX, [&](const CapturedBeacon& beacon, uint64_t) {
            if (!beacon.bssid || beacon.bodySize < 12)
                std::abort();
            ++beacons;
        });
        const CaptureCounts& counts = replay.Counts();
        if (!replay.Ended() || beacons != counts.beacons || counts.beacons + counts.framesSkipped > counts.framesRead)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
