#include "platform/gnss/GpsBackends.h"

#include "platform/gnss/CGpsdBackend.h"
#include "platform/gnss/CTrackBackend.h"
#include <cstdio>
#include <span>

// The demo drive's track, embedded from res/track/demo.trk.
extern const std::span<const uint8_t> kDemoTrackBytes;

namespace {

std::unique_ptr<IGpsBackend> OpenTrack(const CGpsTrack& track)
{
    return std::make_unique<CTrackBackend>(track);
}

// A track that cannot be read is the user's to hear about, trace or not: the GPS stays silent otherwise.
void ReportTrackError(const std::string& what, const std::string& error)
{
    std::fprintf(stderr, "quendal: GPS track %s: %s\n", what.c_str(), error.c_str());
}

std::unique_ptr<IGpsBackend> OpenDemoTrack()
{
    CGpsTrack track;
    std::string error;
    if (!track.Parse(kDemoTrackBytes, &error)) {
        ReportTrackError("(demo)", error);
        return nullptr;
    }
    return OpenTrack(track);
}

std::unique_ptr<IGpsBackend> OpenTrackFile(const std::string& path)
{
    CGpsTrack track;
    std::string error;
    if (!track.LoadFile(path, &error)) {
        ReportTrackError(path, error);
        return nullptr;
    }
    return OpenTrack(track);
}

} // namespace

std::unique_ptr<IGpsBackend> CreateGpsBackend(const PlatformOptions& options)
{
    if (options.demo && !options.gpsGiven)
        return OpenDemoTrack();
    if (options.gps == "none")
        return nullptr;
    if (options.gps.starts_with("sim:"))
        return OpenTrackFile(options.gps.substr(4));
    std::string host, port;
    if (!CGpsdBackend::ParseAddress(options.gps, &host, &port)) {
        std::fprintf(stderr, "quendal: --gps %s is not gpsd[:HOST[:PORT]]\n", options.gps.c_str());
        return nullptr;
    }
    return std::make_unique<CGpsdBackend>(host, port);
}
