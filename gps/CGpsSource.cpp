/*
 * Holds one GPS device open while the source is bound and the stored GpsOff setting is zero, and
 * turns its readings into a current position, keeping the one before. Until Bind, and again after
 * Release, SetGpsOff can store the setting but cannot open the device. Poll reads into latest and
 * copies across only what passes its tests.
 */
#include "gps/CGpsSource.h"

#include "platform/base/InitOrder.h"
#include "platform/gnss/GpsApi.h"
#include "settings/CAppSettings.h"

CGpsSource theGps QUENDAL_INIT_ORDER(QUENDAL_INIT_GPS);

CGpsSource::~CGpsSource()
{
    CloseDevice();
}

void CGpsSource::Bind()
{
    m_bound = true;
    // GPSGetPosition needs the version and size filled in to know the structure's layout.
    latest.dwVersion = GPS_VERSION_1;
    latest.dwSize = GPS_POSITION_SIZE;
    current.dwVersion = GPS_VERSION_1;
    current.dwSize = GPS_POSITION_SIZE;
    int32_t gpsOff = 0;
    theSettings.GetInt(GpsOff, &gpsOff);
    if (gpsOff == 0)
        OpenDevice();
}

void CGpsSource::Release()
{
    CloseDevice();
    m_bound = false;
}

void CGpsSource::SetGpsOff(bool off)
{
    theSettings.SetInt(GpsOff, off ? 1 : 0);
    if (!off) {
        OpenDevice();
        return;
    }
    CloseDevice();
    // The next accepted fix moves these zeros into previous.
    current.dblLatitude = 0.0;
    current.dblLongitude = 0.0;
    current.dwSatelliteCount = 0;
    current.FixQuality = 0;
}

void CGpsSource::Poll(int32_t scanSpeed, bool* positionAccepted, bool* hdopAccepted)
{
    *positionAccepted = false;
    *hdopAccepted = false;
    // Without a device there is nothing new to read, and latest may still hold what an earlier device
    // delivered: accepting it again would place networks at an old spot.
    if (!m_device)
        return;
    // Unsigned arithmetic: the sum is the driver's DWORD for any stored speed, with no overflow.
    DWORD maximumAge = static_cast<DWORD>(scanSpeed) + 250u;
    // A scanSpeed of 1000 admits readings up to 1250 ms old.
    GPSGetPosition(m_device, &latest, maximumAge, 0);

    // A zero latitude or zero dilution counts as no position. With latitude 0 and dilution 1.8,
    // only the dilution below is accepted.
    if (latest.dblLatitude != 0.0 && latest.flHorizontalDilutionOfPrecision != 0.0f) {
        previous.dblLatitude = current.dblLatitude;
        previous.dblLongitude = current.dblLongitude;
        current.dblLatitude = latest.dblLatitude;
        current.dblLongitude = latest.dblLongitude;
        *positionAccepted = true;
    }
    if (latest.flHorizontalDilutionOfPrecision != 0.0f) {
        previous.flHorizontalDilutionOfPrecision = current.flHorizontalDilutionOfPrecision;
        current.flHorizontalDilutionOfPrecision = latest.flHorizontalDilutionOfPrecision;
        *hdopAccepted = true;
    }
    // Without its valid bit a count keeps its last value, whereas FixQuality is copied on every
    // poll.
    if (latest.dwValidFields & GPS_VALID_SATELLITE_COUNT)
        current.dwSatelliteCount = latest.dwSatelliteCount;
    if (latest.dwValidFields & GPS_VALID_SATELLITES_IN_VIEW)
        current.dwSatellitesInView = latest.dwSatellitesInView;
    current.FixQuality = latest.FixQuality;
}

void CGpsSource::OpenDevice()
{
    // An open device is kept, so repeated calls cannot leak a handle.
    if (!m_bound || m_device)
        return;
    m_device = GPSOpenDevice(nullptr, nullptr, nullptr, 0);
}

void CGpsSource::CloseDevice()
{
    if (!m_device)
        return;
    GPSCloseDevice(m_device);
    m_device = nullptr;
}
