#include "platform/gnss/GpsBackends.h"

#include "platform/gnss/CGpsdBackend.h"
#include "platform/gnss/CTrackBackend.h"
#include "platform/sys/ProgramIdentity.h"
#include "platform/sys/Resources.h"

#include <cstdio>
#include <optional>

namespace {

// The track the options name: the demo's (named demo.trk) or a sim:FILE; nullopt for the backends that
// read no track.
std::optional<std::string> TrackFileName(const PlatformOptions& options)
{
    if (options.demo && !options.gpsGiven)
        return "demo.trk";
    if (options.gps.starts_with("sim:"))
        return options.gps.substr(4);
    return std::nullopt;
}

// Reads the options' track; false with "FILE:LINE: reason" (the track's own error names the line).
bool ReadTrack(const PlatformOptions& options, const std::string& fileName, CGpsTrack* track, std::string* error)
{
    std::string reason;
    bool read = options.demo && !options.gpsGiven
                    ? track->Parse(FindResourceBytes(ResourceType::Data, IDR_DEMO_TRACK), &reason)
                    : track->LoadFile(fileName, &reason);
    if (read)
        return true;
    constexpr std::string_view kLine = "line ";
    *error = reason.starts_with(kLine) ? fileName + ":" + reason.substr(kLine.size()) : fileName + ": " + reason;
    return false;
}

} // namespace

std::unique_ptr<IGpsBackend> CreateGpsBackend(const PlatformOptions& options)
{
    if (std::optional<std::string> fileName = TrackFileName(options)) {
        CGpsTrack track;
        std::string error;
        if (!ReadTrack(options, *fileName, &track, &error)) {
            // A program checks the track before it starts; one that did not hears of it here, trace or not.
            std::fprintf(stderr, "%s: GPS track %s\n", CurrentProgramIdentity().name, error.c_str());
            return nullptr;
        }
        return std::make_unique<CTrackBackend>(track);
    }
    if (options.gps == "none")
        return nullptr;
    std::string host, port;
    if (!ParseGpsdAddress(options.gps, &host, &port)) {
        std::fprintf(stderr, "%s: --gps %s is not gpsd[:HOST[:PORT]]\n", CurrentProgramIdentity().name,
                     options.gps.c_str());
        return nullptr;
    }
    return std::make_unique<CGpsdBackend>(host, port);
}

bool CheckGpsBackend(const PlatformOptions& options, std::string* error)
{
    std::optional<std::string> fileName = TrackFileName(options);
    CGpsTrack track;
    return !fileName || ReadTrack(options, *fileName, &track, error);
}
