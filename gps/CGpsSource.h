#pragma once
// The program's source of positions over the platform's GPS layer. One global, theGps.

#include "platform/gnss/GpsPosition.h"

class CGpsSource {
public:
    CGpsSource() = default;
    ~CGpsSource();

    void Bind();
    void Release();
    void SetGpsOff(bool off);

    // Reads the layer's latest position and accepts what passes the rule; scanSpeed is the ScanSpeed
    // setting's value.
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
