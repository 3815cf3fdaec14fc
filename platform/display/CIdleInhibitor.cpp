/*
 * Remembers the latest reset; exactly kReleaseAfterMs after it, the holding off ends.
 */
#include "platform/display/CIdleInhibitor.h"

void CIdleInhibitor::NoteReset(uint32_t tick)
{
    m_hadReset = true;
    m_lastResetTick = tick;
}

bool CIdleInhibitor::ShouldInhibit(uint32_t tick) const
{
    return m_hadReset && tick - m_lastResetTick < kReleaseAfterMs;
}
