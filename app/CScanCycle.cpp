#include "app/CScanCycle.h"

#include "netlog/CNetworkLog.h"
#include "platform/sys/IdleTimer.h"
#include "platform/win/MessageLoop.h"
#include "settings/CAppSettings.h"
#include "wifi/CWifiLurvane.h"

namespace {
constexpr size_t kScanEntries = 128;
} // namespace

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
    // A fixed buffer: a name longer than a string's own small buffer (wlp0s20f3) would allocate.
    WCHAR adapterName[CAppSettings::kAdapterCapacity];
    theSettings.GetString(Adapter, adapterName, std::size(adapterName));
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
    // The entries live in the tick's own storage: 128 of 88 bytes, the 11264 bytes the adapter is given.
    ScanEntry entries[kScanEntries];
    DWORD count = 0;
    const bool ok = theAdapter.GetBSSIDs(adapterName, entries, sizeof entries, &count);
    if (ok && count != 0)
        theNetworkLog.MergeScan(entries, static_cast<int>(count));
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
