/*
 * Measures each press against the stored one if that still counts as a first; unsigned subtraction
 * keeps the interval right across a tick wrap.
 */
#include "platform/display/CDoubleTapDetector.h"

#include <cstdlib>

bool CDoubleTapDetector::IsDoubleTap(uint32_t tick, int x, int y)
{
    bool isDouble = m_hasFirst && tick - m_firstTick <= kMaxIntervalMs && std::abs(x - m_firstX) <= kMaxDistance &&
                    std::abs(y - m_firstY) <= kMaxDistance;
    m_hasFirst = !isDouble;
    m_firstTick = tick;
    m_firstX = x;
    m_firstY = y;
    return isDouble;
}
