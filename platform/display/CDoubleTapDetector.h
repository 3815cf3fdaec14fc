#pragma once

#include <cstdint>

// Tells a double tap from two taps: the second press must come soon after the first and near it. A
// press that completed a double tap starts afresh, so three quick taps are a double tap and a tap.
class CDoubleTapDetector {
public:
    static constexpr uint32_t kMaxIntervalMs = 500;
    static constexpr int kMaxDistance = 8; // screen pixels in either direction

    // Called for every pen press, with the tick count and screen position; true when it is the second
    // press of a double tap.
    bool IsDoubleTap(uint32_t tick, int x, int y);

private:
    bool m_hasFirst = false;
    uint32_t m_firstTick = 0;
    int m_firstX = 0;
    int m_firstY = 0;
};
