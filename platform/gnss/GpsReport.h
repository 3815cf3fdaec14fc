#pragma once
// What a backend knows of the receiver at one moment, before the layer turns it into a GPS_POSITION.

#include "platform/gnss/GpsPosition.h"

// A backend that has heard nothing for this long reports the receiver as gone: no fix, no satellites.
constexpr uint32_t kReceiverSilentMs = 5000;

struct GpsReport {
    bool hasFix = false; // latitude, longitude and hdop hold a 2D or 3D fix
    double latitude = 0.0;
    double longitude = 0.0;
    float hdop = 0.0f;
    bool satellitesKnown = false;
    DWORD satellitesUsed = 0;
    DWORD satellitesInView = 0;
    GPS_FIX_QUALITY quality = 0; // 0 without a fix
    uint32_t ageMs = 0;          // since the report arrived
};

// Fills position from report (nullptr: nothing known of the receiver) for a caller that accepts fixes
// no older than maximumAge; the result is GPSGetPosition's.
DWORD FillGpsPosition(const GpsReport* report, DWORD maximumAge, GPS_POSITION* position);
