// Feeds arbitrary bytes to the track parser: it must refuse or accept without reading out of bounds, and
// what it accepts must be a track the replay can rely on.

#include "platform/gnss/CGpsTrack.h"

#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGpsTrack track;
    std::string error;
    bool ok = track.Parse(std::span<const uint8_t>(data, size), &error);
    if (!ok && error.empty())
        std::abort();
    const std::vector<TrackPoint>& points = track.Points();
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].timeMs <= points[i - 1].timeMs)
            std::abort();
    if (!points.empty() && track.PointAt(points.back().timeMs) != &points.back())
        std::abort();
    return 0;
}
