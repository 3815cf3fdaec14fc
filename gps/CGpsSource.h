#pragma once
// The program's source of positions over the platform's GPS layer. One global, theGps, bound by the
// Options page at start-up and released at its end.
//
// latest is what the layer delivered at the last poll; current holds the accepted values and previous
// the ones accepted before them, which the network log interpolates between. A latitude of 0.0 means
// no position.

#include "platform/gnss/GpsPosition.h"

class CGpsSource {
public:
    CGpsSource() = default;
    ~CGpsSource();

    // Prepares latest and current for the layer and opens the device unless the GpsOff setting is set.
    void Bind();
    // Closes the device if it is open.
    void Release();
    // Stores GpsOff. Off closes the device and clears current's position, satellite count and fix
    // (satellites in view and previous stay); on opens it again.
    void SetGpsOff(bool off);

    // Reads the layer's position no older than scanSpeed + 250 ms (scanSpeed being the ScanSpeed
    // setting's value) and accepts a position when its latitude and HDOP are non-zero, an HDOP when it
    // is non-zero, and the satellite counts and fix as delivered. Both flags are written; without an
    // open device nothing is accepted.
    void Poll(int32_t scanSpeed, bool* positionAccepted, bool* hdopAccepted);

    GPS_POSITION latest;
    GPS_POSITION current;
    GPS_POSITION previous;

private:
    void OpenDevice();
    void CloseDevice();

    bool m_bound = false;
    void* m_device = nullptr;
};

extern CGpsSource theGps;
