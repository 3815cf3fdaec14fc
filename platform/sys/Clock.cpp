#include "platform/sys/Clock.h"

#include "platform/sys/CRealClock.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/PlatformOptions.h"

namespace {

IClock* g_clock = nullptr;

// The clocks are never destroyed: the program's globals read the time until their own destructors end.
IClock* RealClock()
{
    static IClock* realClock = new CRealClock;
    return realClock;
}

// The clock of the command line: the first reader of the time may be a global's constructor, so the
// choice is made on first use rather than in main(). Kept, like the real clock, after a program installs
// a clock of its own.
IClock* ClockFromOptions()
{
    SYSTEMTIME start;
    const std::string& text = GetPlatformOptions().clock;
    if (text.empty() || !CVirtualClock::ParseStart(text, &start))
        return RealClock();
    static IClock* optionsClock = new CVirtualClock(start);
    return optionsClock;
}

IClock& CurrentClock()
{
    if (!g_clock)
        g_clock = ClockFromOptions();
    return *g_clock;
}

} // namespace

void SetPlatformClock(IClock* clock)
{
    g_clock = clock ? clock : RealClock();
}

IClock& PlatformClock()
{
    return CurrentClock();
}

uint32_t GetTickCount()
{
    return CurrentClock().TickCount();
}

void GetLocalTime(SYSTEMTIME* st)
{
    *st = CurrentClock().LocalTime();
}
