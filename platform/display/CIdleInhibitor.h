#pragma once

#include <cstdint>

// Decides when the screensaver is held off: from the first idle-timer reset until kReleaseAfterMs pass
// without another. The program resets the idle timer from its scan cycle, so the screen stays on while
// it scans and may blank once it is suspended.
class CIdleInhibitor {
public:
    static constexpr uint32_t kReleaseAfterMs = 5000;

    void NoteReset(uint32_t tick);

    // Whether the screensaver should be held off at tick. Ticks are compared by difference, so the 32-bit
    // wrap of the tick count does no harm.
    bool ShouldInhibit(uint32_t tick) const;

private:
    bool m_hadReset = false;
    uint32_t m_lastResetTick = 0;
};
