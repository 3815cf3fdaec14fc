#pragma once
// The program's periodic work on three window timers of one window: the scan tick reads the adapter's
// BSSID list, merges it into the network log, asks for the next scan and lets the view refresh; the
// blink tick keeps the machine from idling and gives the main window its beat; the minute tick only
// re-arms itself. Each timer is a one-shot: killed before its work and re-armed after it, with the
// period read at the start of the tick, so ticks never overlap and a change of scan speed takes effect
// at each timer's next re-arm.

#include "platform/base/WString.h"
#include "platform/win/WinDefs.h"
#include "ui/scanner/TicksHeld.h"
#include "wifi/ScanEntry.h"

#include <functional>
#include <vector>

constexpr UINT_PTR TIMER_SCAN = 291;
constexpr UINT_PTR TIMER_BLINK = 292;
constexpr UINT_PTR TIMER_MINUTE = 293;
constexpr UINT kMinutePeriod = 60000;

class CScanCycle {
public:
    using BlinkHook = std::function<void(const WCHAR* adapterName)>;
    using ViewRefreshHook = std::function<void()>;

    // The timers belong to window, which hands every WM_TIMER to OnTimer.
    explicit CScanCycle(HWND window);

    void SetBlinkHook(BlinkHook hook) { m_blinkHook = std::move(hook); }
    void SetViewRefreshHook(ViewRefreshHook hook) { m_viewRefreshHook = std::move(hook); }

    // Arms the scan timer with the scan period, the blink timer with half of it, the minute timer with
    // a minute.
    void StartTimers();

    // Suspend stops the scan and blink timers; Resume arms them again. The minute timer goes on.
    void Suspend();
    void Resume();

    // Kills all three timers (the Exit command).
    void StopTimers();

    void OnTimer(UINT_PTR id);

private:
    void ScanTick(const WCHAR* adapterName);
    void BlinkTick(const WCHAR* adapterName);

    HWND m_window;
    BlinkHook m_blinkHook;
    ViewRefreshHook m_viewRefreshHook;
    // Kept from tick to tick, so that a tick allocates only when the adapter name or the neighbourhood
    // has grown past every earlier one: the name as the settings hold it, of any length, and one entry
    // for each network of the driver's list.
    WString m_adapterName;
    std::vector<ScanEntry> m_entries;
};
