#pragma once
// The choice of backend behind GPSOpenDevice: from the platform options (--gps, --demo), or from a
// factory a test installs so that it runs on its own backend whatever the options say.

#include "platform/gnss/IGpsBackend.h"
#include "platform/sys/PlatformOptions.h"

#include <functional>
#include <memory>
#include <string>

// nullptr for "none" and for a backend that cannot start (an unreadable track). With --demo and no
// --gps, the track is the Data resource IDR_DEMO_TRACK.
std::unique_ptr<IGpsBackend> CreateGpsBackend(const PlatformOptions& options);

// Whether the options' track (sim:FILE, or the demo's) can be read. False, with "FILE:LINE: reason",
// for one that cannot: the program decides to stop there. True for the backends that read no file.
bool CheckGpsBackend(const PlatformOptions& options, std::string* error);

using GpsBackendFactory = std::function<std::unique_ptr<IGpsBackend>()>;

// Every later GPSOpenDevice asks factory for its backend; an empty factory returns to the options.
void SetGpsBackendFactory(GpsBackendFactory factory);
