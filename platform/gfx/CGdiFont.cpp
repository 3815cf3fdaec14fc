/*
 * Rounds an escapement in tenths of a degree to quarter turns.
 */
#include "platform/gfx/CGdiFont.h"

int CGdiFont::QuarterTurns() const
{
    long tenths = m_logFont.lfEscapement % 3600;
    if (tenths < 0)
        tenths += 3600;
    // 3200 rounds to 4 turns, which wraps to 0.
    return static_cast<int>(((tenths + 450) / 900) % 4);
}
