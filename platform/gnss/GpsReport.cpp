/*
 * Turns a backend's report into the caller's position record. The record is cleared first and the
 * position and HDOP are filled last, so an early return leaves those at zero with their valid bits
 * off.
 */
#include "platform/gnss/GpsReport.h"

namespace {

// Leaves dwVersion and dwSize alone: GPSGetPosition checks them on each call and would refuse a
// reused record without them.
void ClearPosition(GPS_POSITION* position)
{
    position->dwValidFields = 0;
    position->dblLatitude = 0.0;
    position->dblLongitude = 0.0;
    position->flHorizontalDilutionOfPrecision = 0.0f;
    position->FixQuality = 0;
    position->dwSatelliteCount = 0;
    position->dwSatellitesInView = 0;
}

} // namespace

DWORD FillGpsPosition(const GpsReport* report, DWORD maximumAge, GPS_POSITION* position)
{
    ClearPosition(position);
    if (!report) {
        // A receiver that is gone has no satellites either; saying so keeps a stale count off screen.
        position->dwValidFields = GPS_VALID_SATELLITE_COUNT | GPS_VALID_SATELLITES_IN_VIEW;
        return ERROR_GEN_FAILURE;
    }
    position->FixQuality = report->hasFix ? report->quality : 0;
    if (report->satellitesKnown) {
        position->dwValidFields |= GPS_VALID_SATELLITE_COUNT | GPS_VALID_SATELLITES_IN_VIEW;
        position->dwSatelliteCount = report->satellitesUsed;
        position->dwSatellitesInView = report->satellitesInView;
    }
    // An age equal to the limit passes: with maximumAge 1000, 1000 ms is accepted and 1001 is not.
    if (!report->hasFix || report->ageMs > maximumAge)
        return ERROR_GEN_FAILURE;
    position->dwValidFields |= GPS_VALID_LATITUDE | GPS_VALID_LONGITUDE;
    position->dblLatitude = report->latitude;
    position->dblLongitude = report->longitude;
    if (report->hdop > 0.0f) {
        position->dwValidFields |= GPS_VALID_HORIZONTAL_DILUTION_OF_PRECISION;
        position->flHorizontalDilutionOfPrecision = report->hdop;
    }
    return ERROR_SUCCESS;
}
