#include "platform/sys/Clock.h"

#include "platform/sys/CRealClock.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/PlatformOptions.h"

#include <memory>

namespace {

CRealClock g_realClock;
IClock* g_clock = nullptr;

// The clock of the command line: the first reader of the time may be a global's constructor, so the
// choice is made on first use rather than in main().
IClock* ClockFromOptions()
{
    static std::unique_ptr<CVirtualClock> virtualClock;
    SYSTEMTIME start;
    const std::string& text = GetPlatformOptions().clock;
    if (text.empty() || !CVirtualClock::ParseStart(text, &start))
        return &g_realClock;
    virtualClock = std::make_unique<CVirtualClock>(start);
    return virtualClock.get();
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
    g_clock = clock ? clock : &g_realClock;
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
