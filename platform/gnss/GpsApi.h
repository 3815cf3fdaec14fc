#pragma once
// The GPS layer the program polls: open a device, read its latest position no older than a maximum
// age, close it. Behind it sits one backend chosen at start-up (gpsd, a replayed track, or none).

#include "platform/gnss/GpsPosition.h"

// Opens the device chosen by the platform options. The event handles and the device name are accepted
// for the caller's sake and ignored: the layer is polled. nullptr when there is no backend to open
// (--gps none, or a track that cannot be read).
void* GPSOpenDevice(void* newLocationData, void* deviceStateChange, const WCHAR* deviceName, DWORD flags);

// Fills position with the device's latest report. ERROR_SUCCESS when a fix no older than maximumAge
// milliseconds is known. Otherwise the result is an error and the latitude, longitude and HDOP read 0.0
// with their valid bits cleared, so nothing stale can pass for a position; the satellite counts and
// the fix quality are still filled as far as they are known. position must carry GPS_VERSION_1 and
// GPS_POSITION_SIZE, which the layer leaves as they are.
DWORD GPSGetPosition(void* device, GPS_POSITION* position, DWORD maximumAge, DWORD flags);

DWORD GPSCloseDevice(void* device);
