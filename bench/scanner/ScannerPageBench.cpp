// The Scanner page over a log of 10, 10,000 and 1,000,000 networks with 40 in range, and of 1,000,000
// with 2,000 in range, on a 240 x 320 layout: one whole scan tick (list query, merge, next scan request, the page's
// Refresh and every repaint that follows it), and the network list's repaint alone, which must not grow with the log.
// The timed autosave is kept from coming due: it runs once a minute, not once a tick.

#include "bench/ScanBenchData.h"
#include "netlog/CAutosave.h"
#include "netlog/CNetworkLog.h"
#include "platform/framework/CWnd.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/Window.h"
#include "platform/win/controls/BuiltInControls.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/WlanBackends.h"
#include "res/bitmaps/BitmapResources.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/CStringTable.h"
#include "settings/CAppSettings.h"
#include "settings/CLanguageStrings.h"
#include "ui/controls/ControlColors.h"
#include "ui/scanner/CScannerDlg.h"
#include "wifi/CWifiLurvane.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void DispatchWaiting()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// The page in a stand-in for the main window, whose tab control (1009) is 233 pixels wide.
class CPageBench {
public:
    CPageBench(int64_t records, int inRange)
    {
        SetPlatformClock(&m_clock);
        RegisterBuiltInControls();
        RegisterDialogResources();
        RegisterBitmapResources();
        CStringTable::RegisterBuiltIn();
        theStrings.LoadLanguage(0);
        CScenario scenario;
        std::string error;
        CScenarioParser::Parse(Neighbourhood(inRange, "associate wlan0 02:00:00:00:00:05\n"), "bench.scn", &scenario,
                               &error);
        SetWlanBackend(std::make_shared<CSimBackend>(std::move(scenario)));
        theAdapter.CloseDriver();
        theAdapter.OpenDriver();
        theSettings.SetString(Adapter, u"wlan0");
        theSettings.SetInt(GpsOff, 1);
        theSettings.SetInt(SoundOff, 1);
        theSettings.SetInt(FontSize, 12);
        FillLog(records);

        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = u"ScannerBenchMain";
        RegisterClassW(&cls);
        m_main = CreateWindowExW(0, u"ScannerBenchMain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
        m_mainWnd.SubclassWindow(m_main);
        CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 3, 6, 233, 200, m_main, reinterpret_cast<HMENU>(1009), nullptr,
                        nullptr);
        m_page = std::make_unique<CScannerDlg>(&m_mainWnd);
        m_page->SetBackgroundColor(GetLightCaptionColor());
        m_page->SetTextColor(RGB(0, 0, 0));
        m_page->Create(IDD_SCANNER, &m_mainWnd);
        m_page->ShowWindow(SW_SHOW);
        Tick();
    }

    ~CPageBench()
    {
        m_page.reset();
        DestroyWindow(m_main);
        theNetworkLog.Clear();
        SetWlanBackend(nullptr);
        theAdapter.CloseDriver();
        SetPlatformClock(nullptr);
    }

    void Tick()
    {
        DWORD count = 0;
        if (theAdapter.GetBSSIDs(u"wlan0", &m_entries, &count))
            theNetworkLog.MergeScan(m_entries.data(), static_cast<int>(count));
        theAdapter.RefreshBSSIDs(u"wlan0");
        lastAutosaveTick = GetTickCount();
        m_page->Refresh();
        DispatchWaiting();
        m_clock.Advance(500);
    }

    HWND List() const { return GetDlgItem(*m_page, 1018); }

private:
    CVirtualClock m_clock{SYSTEMTIME{2009, 3, 0, 1, 14, 5, 9, 0}};
    HWND m_main = nullptr;
    CWnd m_mainWnd;
    std::unique_ptr<CScannerDlg> m_page;
    std::vector<ScanEntry> m_entries; // kept from tick to tick, as the scan cycle keeps them
};

void BM_ScanTickWithPageRefresh(benchmark::State& state)
{
    CPageBench bench(state.range(0), static_cast<int>(state.range(1)));
    for (auto _ : state)
        bench.Tick();
}

void BM_NetworkListRepaint(benchmark::State& state)
{
    CPageBench bench(state.range(0), static_cast<int>(state.range(1)));
    HWND list = bench.List();
    for (auto _ : state) {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
}

// Arguments: networks in the log, networks in range.
void LogsAndNeighbourhoods(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"log", "in_range"})
        ->Args({10, 40})
        ->Args({10000, 40})
        ->Args({1000000, 40})
        ->Args({1000000, 2000})
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ScanTickWithPageRefresh)->Apply(LogsAndNeighbourhoods);
BENCHMARK(BM_NetworkListRepaint)->Apply(LogsAndNeighbourhoods);

} // namespace

BENCHMARK_MAIN();
