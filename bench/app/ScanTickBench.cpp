// One scan tick's data path (list query, decode, merge, display order) with 10, 1,000 and 1,000,000
// networks already in the log and 40 in range, and with 1,000,000 in the log and 2,000 in range. The
// entries are kept from tick to tick, as the scan cycle keeps them.

#include "app/CScanCycle.h"
#include "bench/ScanBenchData.h"
#include "netlog/CNetworkLog.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/WlanBackends.h"
#include "settings/CAppSettings.h"
#include "wifi/CWifiLurvane.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_ScanTick(benchmark::State& state)
{
    CVirtualClock clock(SYSTEMTIME{2009, 3, 0, 1, 14, 5, 9, 0});
    SetPlatformClock(&clock);
    CScenario scenario;
    std::string error;
    if (!CScenarioParser::Parse(Neighbourhood(static_cast<int>(state.range(1))), "bench.scn", &scenario, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SetWlanBackend(std::make_shared<CSimBackend>(std::move(scenario)));
    theAdapter.CloseDriver();
    theAdapter.OpenDriver();
    theSettings.SetInt(GpsOff, 1);
    theSettings.SetInt(SoundOff, 1);
    FillLog(state.range(0));

    std::vector<ScanEntry> entries;
    DWORD count = 0;
    for (auto _ : state) {
        theAdapter.GetBSSIDs(u"wlan0", &entries, &count);
        theNetworkLog.MergeScan(entries.data(), static_cast<int>(count));
        int rows = 0;
        int active = 0;
        theNetworkLog.RebuildDisplayOrder(&rows, &active);
        benchmark::DoNotOptimize(rows);
        clock.Advance(750);
    }
    state.counters["in_range"] = static_cast<double>(count);
    theNetworkLog.Clear();
    SetWlanBackend(nullptr);
    SetPlatformClock(nullptr);
}

// Arguments: networks in the log, networks in range.
BENCHMARK(BM_ScanTick)
    ->ArgNames({"log", "in_range"})
    ->Args({10, 40})
    ->Args({1000, 40})
    ->Args({1000000, 40})
    ->Args({1000000, 2000})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
