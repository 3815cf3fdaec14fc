#include "app/CScanCycle.h"

#include "netlog/CNetworkLog.h"
#include "platform/sys/IdleTimer.h"
#include "platform/win/MessageLoop.h"
#include "settings/CAppSettings.h"
#include "wifi/CWifiLurvane.h"

namespace {
// Room made at construction: a long interface name or capture file name, and a street's worth of
// networks, then cost nothing in the first ticks either.
constexpr size_t kAdapterNameRoom = 256;
constexpr size_t kEntriesRoom = 128;
} // namespace

CScanCycle::CScanCycle(HWND window) : m_window(window)
{
    m_adapterName.reserve(kAdapterNameRoom);
    m_entries.resize(kEntriesRoom);
}

void CScanCycle::StartTimers()
{
    Resume();
    SetTimer(m_window, TIMER_MINUTE, kMinutePeriod, nullptr);
}

void CScanCycle::Suspend()
{
    KillTimer(m_window, TIMER_SCAN);
    KillTimer(m_window, TIMER_BLINK);
}

void CScanCycle::Resume()
{
    const UINT period = theSettings.ScanPeriod();
    SetTimer(m_window, TIMER_SCAN, period, nullptr);
    SetTimer(m_window, TIMER_BLINK, period / 2, nullptr);
}

void CScanCycle::StopTimers()
{
    KillTimer(m_window, TIMER_SCAN);
    KillTimer(m_window, TIMER_BLINK);
    KillTimer(m_window, TIMER_MINUTE);
}

void CScanCycle::OnTimer(UINT_PTR id)
{
    if (ticksHeld)
        return;
    const UINT period = theSettings.ScanPeriod();
    // Copied into the kept string, whose room only ever grows: no allocation once a name this long has
    // been read, and no name cut short.
    theSettings.GetString(Adapter, &m_adapterName);
    const WCHAR* adapterName = m_adapterName.c_str();
    KillTimer(m_window, id);
    switch (id) {
    case TIMER_SCAN:
        ScanTick(adapterName);
        SetTimer(m_window, TIMER_SCAN, period, nullptr);
        break;
    case TIMER_BLINK:
        BlinkTick(adapterName);
        SetTimer(m_window, TIMER_BLINK, period / 2, nullptr);
        break;
    case TIMER_MINUTE:
        SetTimer(m_window, TIMER_MINUTE, kMinutePeriod, nullptr);
        break;
    default:
        break;
    }
}

void CScanCycle::ScanTick(const WCHAR* adapterName)
{
    // An empty list is an answer too: every network has left range. Only a failed query merges nothing.
    DWORD count = 0;
    if (theAdapter.GetBSSIDs(adapterName, &m_entries, &count))
        theNetworkLog.MergeScan(m_entries.data(), static_cast<int>(count));
    theAdapter.RefreshBSSIDs(adapterName);
    if (m_viewRefreshHook)
        m_viewRefreshHook();
}

void CScanCycle::BlinkTick(const WCHAR* adapterName)
{
    SystemIdleTimerReset();
    if (m_blinkHook)
        m_blinkHook(adapterName);
}
