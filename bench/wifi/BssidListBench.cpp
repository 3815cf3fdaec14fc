// The scan tick's hot path: packing a crowded neighbourhood into the driver's 8192-byte answer, decoding
// it into the 128-entry array, and the whole GetBSSIDs conversation over the simulated driver.
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/wlan/CBssidListWriter.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/NdisLayout.h"
#include "platform/wlan/WlanBackends.h"
#include "wifi/CBssidListDecoder.h"
#include "wifi/CWifiLurvane.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A beacon as a current access point sends it: SSID, rates, RSN, then HT, VHT and vendor elements.
WlanBss TypicalNetwork(int index)
{
    WlanBss bss;
    // The index fills the last two bytes, so up to 65,536 networks get distinct addresses; they
    // all share one SSID.
    bss.mac = {0x00, 0x1A, 0x2B, 0x3C, static_cast<BYTE>(index >> 8), static_cast<BYTE>(index)};
    bss.ssidLength = 12;
    std::copy_n("Network-0000", 12, bss.ssid.begin());
    // Signals run from -40 down to -94 dBm and then repeat: index 54 gives -94, index 55 gives -40
    // again.
    bss.signalDbm = -40 - index % 55;
    bss.rssiField = static_cast<uint32_t>(bss.signalDbm);
    bss.dsConfig = 2412000 + 5000 * static_cast<uint32_t>(index % 13);
    // Twelve zero bytes take the place of a beacon's timestamp, interval and capability fields,
    // which come before the first element.
    bss.ies.assign(12, 0);
    const BYTE rsn[] = {0x30, 0x14, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00,
                        0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x02, 0x00, 0x00};
    bss.ies.insert(bss.ies.end(), {0x00, 0x0C});
    bss.ies.insert(bss.ies.end(), bss.ssid.begin(), bss.ssid.begin() + 12);
    bss.ies.insert(bss.ies.end(), std::begin(rsn), std::end(rsn));
    // Eight elements of 26 bytes add 208, bringing each network to 256 bytes of elements. For 200
    // networks that is 51,200 bytes, far more than one answer holds.
    for (int i = 0; i < 8; ++i) {
        bss.ies.insert(bss.ies.end(), {0xDD, 24});
        bss.ies.insert(bss.ies.end(), 24, 0x11);
    }
    return bss;
}

std::vector<WlanBss> Crowd(int count)
{
    std::vector<WlanBss> crowd;
    for (int i = 0; i < count; ++i)
        crowd.push_back(TypicalNetwork(i));
    return crowd;
}

void BM_PackCrowdedList(benchmark::State& state)
{
    std::vector<WlanBss> crowd = Crowd(static_cast<int>(state.range(0)));
    // The request header before the data offset is left out, so the writer gets only the room the
    // list itself has.
    std::vector<BYTE> out(kBssidListRequestSize - kOidRequestDataOffset);
    for (auto _ : state)
        benchmark::DoNotOptimize(CBssidListWriter::Write(crowd, out.data(), out.size()));
    // The list starts with its entry count, so this shows how many networks the last write put in.
    state.counters["entries"] = GetU32LE(out.data());
}
BENCHMARK(BM_PackCrowdedList)->Arg(20)->Arg(200);

void BM_DecodeFullList(benchmark::State& state)
{
    std::vector<BYTE> list(kBssidListRequestSize - kOidRequestDataOffset);
    // Shrinking to the written length lets the decoder see only the list, without the unused tail
    // of the buffer.
    list.resize(CBssidListWriter::Write(Crowd(200), list.data(), list.size()));
    std::vector<ScanEntry> entries(128);
    size_t count = 0;
    for (auto _ : state) {
        count = CBssidListDecoder::DecodeAll(list.data(), list.size(), entries.data(), entries.size());
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(count);
    // Counting entries, not lists, makes the reported rate networks decoded per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_DecodeFullList);

void BM_GetBSSIDsOverSimulator(benchmark::State& state)
{
    CVirtualClock clock(SYSTEMTIME{2024, 5, 0, 10, 12, 0, 0, 0});
    SetPlatformClock(&clock);
    std::string text = "adapter wlan0 wireless\n";
    for (int i = 0; i < 40; ++i) {
        char line[160];
        // The hex suffix runs from 00 to 27 for the 40 networks, keeping their addresses distinct.
        std::snprintf(line, sizeof line,
                      "network 00:1a:2b:3c:4d:%02x ssid=\"Network\" channel=6 privacy=on ie=rsn "
                      "signal=0:-95,30s:-50,60s:-95\n",
                      i);
        text += line;
    }
    CScenario scenario;
    std::string error;
    if (!CScenarioParser::Parse(text, "bench.scn", &scenario, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SetWlanBackend(std::make_shared<CSimBackend>(std::move(scenario)));
    // Thirty seconds reaches the schedule's -50 point, its strongest; the clock then stands still,
    // so every iteration queries the same moment.
    clock.Advance(30000);
    {
        // This scope destroys the adapter while the backend and clock are still installed. The
        // clock is a local, so it must be uninstalled before the function returns.
        CWifiLurvane adapter;
        std::vector<ScanEntry> entries(128);
        DWORD count = 0;
        for (auto _ : state)
            adapter.GetBSSIDs(u"wlan0", entries.data(), 128 * sizeof(ScanEntry), &count);
        state.counters["entries"] = count;
    }
    SetWlanBackend(nullptr);
    SetPlatformClock(nullptr);
}
BENCHMARK(BM_GetBSSIDsOverSimulator);

} // namespace

BENCHMARK_MAIN();
