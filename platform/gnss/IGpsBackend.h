#pragma once
// One source of receiver reports behind the GPS layer: gpsd, a replayed track, or a test's own.

#include "platform/gnss/GpsReport.h"

class IGpsBackend {
public:
    virtual ~IGpsBackend() = default;

    // The receiver's latest report with its age in milliseconds; false when nothing is known of the
    // receiver now (not connected, not started, or silent for too long).
    virtual bool LatestReport(GpsReport* report) = 0;
};
