#pragma once
// The position record of the GPS layer: the fields the program reads, with the layout version and size
// the caller sets before the first call.

#include "platform/base/Types.h"

constexpr DWORD GPS_VALID_LATITUDE = 0x00000008;
constexpr DWORD GPS_VALID_LONGITUDE = 0x00000010;
constexpr DWORD GPS_VALID_HORIZONTAL_DILUTION_OF_PRECISION = 0x00000200;
constexpr DWORD GPS_VALID_SATELLITE_COUNT = 0x00000800;
constexpr DWORD GPS_VALID_SATELLITES_IN_VIEW = 0x00002000;

constexpr DWORD GPS_VERSION_1 = 1;
constexpr DWORD GPS_POSITION_SIZE = 344;

// Fix quality as delivered: 0 no fix, non-zero a 2D or 3D fix.
using GPS_FIX_QUALITY = DWORD;

struct GPS_POSITION {
    DWORD dwVersion = 0;
    DWORD dwSize = 0;
    DWORD dwValidFields = 0;
    double dblLatitude = 0.0;
    double dblLongitude = 0.0;
    float flHorizontalDilutionOfPrecision = 0.0f;
    GPS_FIX_QUALITY FixQuality = 0;
    DWORD dwSatelliteCount = 0;
    DWORD dwSatellitesInView = 0;
};
