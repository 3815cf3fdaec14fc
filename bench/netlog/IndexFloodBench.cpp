// Records chosen to collide in the log's hash indexes against ordinary ones, in one run: a load of a file
// whose ids were picked to fall into one run of the id index, and a log built from MAC addresses picked
// the same way for the MAC index, each beside the same work on ordinary keys. chosen_vs_ordinary is the
// chosen input's time as a multiple of the ordinary input's.
//
// The chosen keys are sums a * F(n) + b * F(n + 1) of two neighbouring Fibonacci numbers: multiplied by
// the golden-ratio constant of Fibonacci hashing they all land near 0 (mod 2^64), so an index keyed by
// that constant alone puts every one of them into one cluster of buckets.

#include "netlog/CNetworkLog.h"
#include "netlog/LogFileFormat.h"
#include "platform/sys/CodePage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kRecords = 80000;

// count keys a * F(n) + b * F(n + 1), a and b from 1, with F(n) the first Fibonacci number above floor.
std::vector<uint64_t> ChosenKeys(size_t count, uint64_t floor)
{
    uint64_t f0 = 1, f1 = 1;
    while (f0 <= floor) {
        const uint64_t next = f0 + f1;
        f0 = f1;
        f1 = next;
    }
    std::vector<uint64_t> keys;
    for (uint64_t a = 1; keys.size() < count; ++a)
        for (uint64_t b = 1; b <= 512 && keys.size() < count; ++b)
            keys.push_back(a * f0 + b * f1);
    return keys;
}

// As many keys of the same size, spread as ordinary keys are.
std::vector<uint64_t> OrdinaryKeys(size_t count, uint64_t limit)
{
    std::vector<uint64_t> keys;
    for (uint64_t i = 1; keys.size() < count; ++i)
        keys.push_back(i * 0x5851F42D4C957F2Dull % limit);
    return keys;
}

CNetworkRecord RecordWith(int32_t id, uint64_t mac)
{
    CNetworkRecord r;
    for (int i = 0; i < 6; ++i)
        r.bssid[i] = static_cast<BYTE>(mac >> (8 * (5 - i)));
    r.id = id;
    r.bestRssi = -60;
    r.latitude = 47.5;
    r.longitude = 19.0;
    return r;
}

std::string BenchFile(const std::string& name)
{
    const char* dir = std::getenv("QUENDAL_BENCH_DIR");
    std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    return (folder / name).string();
}

// A log file of the given ids, each with its own MAC address.
std::string WriteIdFile(const std::string& name, const std::vector<uint64_t>& ids)
{
    std::string bytes(LogFile::kHeaderSize, '\0');
    LogFile::EncodeHeader(static_cast<int32_t>(ids.size()), reinterpret_cast<uint8_t*>(bytes.data()));
    uint8_t stored[LogFile::kRecordSize];
    for (size_t i = 0; i < ids.size(); ++i) {
        LogFile::EncodeRecord(RecordWith(static_cast<int32_t>(ids[i]), 0x020000000000ull + i), stored);
        bytes.append(reinterpret_cast<const char*>(stored), sizeof(stored));
    }
    const std::string path = BenchFile(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

template <typename Work> double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs ordinary and chosen work alternately; the iteration's time is the chosen work's.
void RunPair(benchmark::State& state, const std::function<void()>& ordinary, const std::function<void()>& chosen)
{
    double ordinarySeconds = 0, chosenSeconds = 0;
    for (auto _ : state) {
        ordinarySeconds += Seconds(ordinary);
        const double seconds = Seconds(chosen);
        chosenSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ordinary_ms"] = 1000 * ordinarySeconds / iterations;
    state.counters["chosen_ms"] = 1000 * chosenSeconds / iterations;
    state.counters["chosen_vs_ordinary"] = chosenSeconds / ordinarySeconds;
}

void BM_LoadChosenIds(benchmark::State& state)
{
    // Ids above twice the count go to the id index's hash part, where the chosen ones would pile up.
    const std::string ordinary = WriteIdFile("quendal-bench-ids-ordinary.qdl", OrdinaryKeys(kRecords, 1u << 31));
    const std::string chosen = WriteIdFile("quendal-bench-ids-chosen.qdl", ChosenKeys(kRecords, 1u << 20));
    CNetworkLog log;
    auto load = [&](const std::string& path) {
        return [&log, path] {
            log.Clear();
            log.LoadFile(Utf8ToWide(path));
            benchmark::DoNotOptimize(log.RecordCount());
        };
    };
    RunPair(state, load(ordinary), load(chosen));
    std::filesystem::remove(ordinary);
    std::filesystem::remove(chosen);
}
BENCHMARK(BM_LoadChosenIds)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InsertChosenMacs(benchmark::State& state)
{
    const std::vector<uint64_t> ordinary = OrdinaryKeys(kRecords, 1ull << 48);
    const std::vector<uint64_t> chosen = ChosenKeys(kRecords, 1ull << 36);
    CNetworkLog log;
    auto insert = [&](const std::vector<uint64_t>& macs) {
        return [&log, &macs] {
            log.Clear();
            for (size_t i = 0; i < macs.size(); ++i)
                log.InsertRecord(RecordWith(static_cast<int32_t>(i), macs[i]));
            benchmark::DoNotOptimize(log.RecordCount());
        };
    };
    RunPair(state, insert(ordinary), insert(chosen));
}
BENCHMARK(BM_InsertChosenMacs)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
