#pragma once
// The choice of backend behind GPSOpenDevice: from the platform options (--gps, --demo), or from a
// factory a test installs so that it runs on its own backend whatever the options say.

#include "platform/gnss/IGpsBackend.h"
#include "platform/sys/PlatformOptions.h"

#include <functional>
#include <memory>

// nullptr for "none" and for a backend that cannot start (an unreadable track).
std::unique_ptr<IGpsBackend> CreateGpsBackend(const PlatformOptions& options);

using GpsBackendFactory = std::function<std::unique_ptr<IGpsBackend>()>;

// Every later GPSOpenDevice asks factory for its backend; an empty factory returns to the options.
void SetGpsBackendFactory(GpsBackendFactory factory);
