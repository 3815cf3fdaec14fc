// The network log's hot paths at the size of a long drive: a scan merged into a million records and the
// display order rebuilt after it, against one plain pass over the records; the log file's save and load;
// every stream export, at three sizes to show it grows linearly. The load is
// timed against cp of the same file in the same run.
//
// Files go to $QUENDAL_BENCH_DIR (default: the system's temporary folder). Each benchmark reports the
// resident memory of the process as rss_MB.

#include "netlog/CGeoJsonExport.h"
#include "netlog/CGeoPackageExport.h"
#include "netlog/CGpxExport.h"
#include "netlog/CKmlExport.h"
#include "netlog/CNetworkLog.h"
#include "netlog/COv2Export.h"
#include "netlog/CVendorLookup.h"
#include "netlog/CWaypointExport.h"
#include "netlog/CWigleExport.h"
#include "netlog/TextFormat.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "platform/sys/CodePage.h"
#include "settings/CAppSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace {

constexpr int kMillion = 1000000;

uint64_t MacOf(uint64_t n)
{
    return 0x020000000000ull + n * 2654435761ull % 0xffffffffffull;
}

CNetworkRecord RecordOf(int32_t id, size_t spots)
{
    CNetworkRecord r;
    const uint64_t mac = MacOf(static_cast<uint64_t>(id));
    for (int i = 0; i < 6; ++i)
        r.bssid[i] = static_cast<BYTE>(mac >> (8 * (5 - i)));
    const char16_t name[] = u"Network name 0123";
    std::copy(std::begin(name), std::end(name), r.ssid);
    r.id = id;
    r.security = static_cast<uint32_t>(id % 3 == 0 ? 0 : 6);
    r.infrastructureMode = 1;
    r.rssi = r.bestRssi = -50 - id % 40;
    r.worstRssi = r.bestRssi - 10;
    r.firstSeen = 45000.5;
    r.lastSeen = 45000.75;
    const size_t spot = static_cast<size_t>(id) % spots;
    r.latitude = 47.0 + static_cast<double>(spot) * 1e-5;
    r.longitude = 19.0 + static_cast<double>(spot % 977) * 1e-5;
    r.hdop = 2;
    return r;
}

// Builds a log of count records; spots distinct positions, so count / spots networks share each one.
void Fill(CNetworkLog* log, int count, size_t spots)
{
    log->Clear();
    for (int32_t id = 0; id < count; ++id)
        log->InsertRecord(RecordOf(id, spots));
}

// A memory figure of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS:");
}

std::string BenchFile(const char* name)
{
    const char* dir = std::getenv("QUENDAL_BENCH_DIR");
    std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    return (folder / name).string();
}

// A stream that only counts its bytes, so the export is measured without the disk.
class CCountingBuf final : public std::streambuf {
public:
    size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += static_cast<size_t>(n);
        return n;
    }
    int_type overflow(int_type ch) override
    {
        ++bytes;
        return traits_type::not_eof(ch);
    }
};

CNetworkLog& MillionLog()
{
    static std::unique_ptr<CNetworkLog> log = [] {
        auto made = std::make_unique<CNetworkLog>();
        Fill(made.get(), kMillion, kMillion / 4);
        return made;
    }();
    return *log;
}

void BM_ActiveFlagPass(benchmark::State& state)
{
    CNetworkLog& log = MillionLog();
    for (auto _ : state) {
        size_t active = 0;
        log.ForEachStoredRecord([&](const CNetworkRecord& r) { active += r.active ? 1 : 0; });
        benchmark::DoNotOptimize(active);
    }
    state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_ActiveFlagPass)->Unit(benchmark::kMillisecond);

void BM_MergeScanAndRebuildDisplayOrder(benchmark::State& state)
{
    CNetworkLog& log = MillionLog();
    theSettings.SetInt(GpsOff, 1);
    theSettings.SetInt(SoundOff, 1);
    theSettings.SetInt(ScanSpeed, 1);
    std::vector<ScanEntry> scan(128);
    uint64_t round = 0;
    for (auto _ : state) {
        // 128 networks of the log spread over it, a different set each tick.
        for (size_t i = 0; i < scan.size(); ++i) {
            const uint64_t mac = MacOf((round * 7919 + i * 7811) % kMillion);
            for (int b = 0; b < 6; ++b)
                scan[i].bssid[b] = static_cast<BYTE>(mac >> (8 * (5 - b)));
            scan[i].rssi = -60;
            scan[i].infrastructureMode = 1;
        }
        ++round;
        log.MergeScan(scan.data(), static_cast<int>(scan.size()));
        int rows = 0, active = 0;
        log.RebuildDisplayOrder(&rows, &active);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_MergeScanAndRebuildDisplayOrder)->Unit(benchmark::kMillisecond);

void BM_SaveLogFile(benchmark::State& state)
{
    CNetworkLog& log = MillionLog();
    const std::string path = BenchFile("quendal-bench.qdl");
    for (auto _ : state)
        benchmark::DoNotOptimize(log.SaveOrExport(Utf8ToWide(path), 1, true, false, true, true, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(9 + 135 * log.RecordCount()));
    state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_SaveLogFile)->Unit(benchmark::kMillisecond);

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How long the copy command takes; its copy is removed afterwards, untimed.
double SecondsOfCopy(benchmark::State& state, const std::string& command, const std::string& copy)
{
    const double seconds = SecondsOf([&] {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    });
    std::filesystem::remove(copy);
    return seconds;
}

// The middle of the times of a benchmark's runs, in milliseconds. On a virtual machine a run now and then
// meets memory that the host took back meanwhile and takes twice as long; the median leaves those out
// where a mean would carry them.
double MedianMilliseconds(std::vector<double> seconds)
{
    if (seconds.empty())
        return 0;
    std::sort(seconds.begin(), seconds.end());
    const size_t middle = seconds.size() / 2;
    const double median = seconds.size() % 2 != 0 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
    return 1000 * median;
}

// The load against cp of the same file into a new file of the same folder, both from the page cache:
// each iteration copies, then loads, and the iteration's time is the load's. load_vs_cp is the load's
// speed as a share of cp's (cp time / load time), of the median times.
void BM_LoadLogFile(benchmark::State& state)
{
    const std::string path = BenchFile("quendal-bench.qdl");
    if (!std::filesystem::exists(path))
        MillionLog().SaveOrExport(Utf8ToWide(path), 1, true, false, true, true, true);
    const std::string copy = BenchFile("quendal-bench-copy.qdl");
    const std::string command = "cp '" + path + "' '" + copy + "'";
    CNetworkLog log;
    // The process's first load also pays for getting its memory from the kernel; it is reported apart.
    state.counters["first_load_ms"] = 1000 * SecondsOf([&] { log.LoadFile(Utf8ToWide(path)); });
    std::vector<double> copies, loads;
    for (auto _ : state) {
        copies.push_back(SecondsOfCopy(state, command, copy));
        log.Clear();
        loads.push_back(SecondsOf([&] { log.LoadFile(Utf8ToWide(path)); }));
        benchmark::DoNotOptimize(log.RecordCount());
        state.SetIterationTime(loads.back());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    state.counters["load_ms"] = MedianMilliseconds(loads);
    state.counters["cp_ms"] = MedianMilliseconds(copies);
    state.counters["load_vs_cp"] = MedianMilliseconds(copies) / MedianMilliseconds(loads);
    state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_LoadLogFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peak resident memory since the last ResetPeakMegabytes, from the kernel's high-water mark.
double PeakMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

void ResetPeakMegabytes()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A million-record file loaded, then merged again into the log it made: every record matches, so the
// merge's peak (merge_peak_MB) should stay near the load's (load_peak_MB), in one run, above it by no
// more than the chunk of the file's records a merge holds (35 MB). Both are counted from the memory the
// process held before the load.
void BM_MergeMatchingLog(benchmark::State& state)
{
    const std::string path = BenchFile("quendal-bench.qdl");
    if (!std::filesystem::exists(path))
        MillionLog().SaveOrExport(Utf8ToWide(path), 1, true, false, true, true, true);
    double loadPeak = 0, mergePeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CNetworkLog log;
        const double before = ResidentMegabytes();
        ResetPeakMegabytes();
        log.LoadFile(Utf8ToWide(path));
        loadPeak = PeakMegabytes() - before;
        state.ResumeTiming();
        log.MergeFile(Utf8ToWide(path));
        mergePeak = PeakMegabytes() - before;
        benchmark::DoNotOptimize(log.RecordCount());
    }
    state.counters["load_peak_MB"] = loadPeak;
    state.counters["merge_peak_MB"] = mergePeak;
}
BENCHMARK(BM_MergeMatchingLog)->Unit(benchmark::kMillisecond)->Iterations(2);

// Two logs of a million networks each, the second holding half of the first and half new ones, merged
// and saved as the merge command does (load, merge, save through the synced writer), against cp of the
// output into a new file and sync of the copy, in one run: vs_synced_cp is the merge's median time as a
// multiple of the copy's.
void BM_MergeTwoLogs(benchmark::State& state)
{
    const std::string first = BenchFile("quendal-bench-first.qdl");
    const std::string second = BenchFile("quendal-bench-second.qdl");
    const std::string output = BenchFile("quendal-bench-merged.qdl");
    const std::string copy = BenchFile("quendal-bench-merged-copy.qdl");
    {
        CNetworkLog log;
        for (int32_t id = 0; id < kMillion; ++id)
            log.InsertRecord(RecordOf(id, kMillion / 4));
        log.SaveOrExport(Utf8ToWide(first), 1, true, false, true, true, true);
        log.Clear();
        for (int32_t id = 0; id < kMillion; ++id) {
            CNetworkRecord r = RecordOf(id + kMillion / 2, kMillion / 4);
            r.id = id;
            r.bestRssi += id % 2 == 0 ? 5 : -5;
            log.InsertRecord(r);
        }
        log.SaveOrExport(Utf8ToWide(second), 1, true, false, true, true, true);
    }
    const std::string command = "cp '" + output + "' '" + copy + "' && sync '" + copy + "'";
    // The time of each step of the merges after the first, for the counters load_ms, merge_file_ms and
    // save_ms.
    std::array<std::vector<double>, 3> steps;
    bool timed = false;
    auto merge = [&] {
        CNetworkLog log;
        const std::array<double, 3> took{
            SecondsOf([&] { log.LoadFile(Utf8ToWide(first)); }), SecondsOf([&] { log.MergeFile(Utf8ToWide(second)); }),
            SecondsOf([&] {
                if (!log.SaveOrExport(Utf8ToWide(output), 1, true, false, true, true, true))
                    state.SkipWithError("the merged log was not saved");
            })};
        for (size_t i = 0; timed && i < steps.size(); ++i)
            steps[i].push_back(took[i]);
    };
    // The process's first merge also pays for getting its memory from the kernel in huge pages; it is
    // reported apart, the runs timed are the ones after.
    state.counters["first_merge_ms"] = 1000 * SecondsOf(merge);
    timed = true;
    std::vector<double> merges, copies;
    for (auto _ : state) {
        // Like the copy, the merge writes a new file: dropping the old one's pages is not timed.
        std::filesystem::remove(output);
        merges.push_back(SecondsOf(merge));
        state.PauseTiming();
        copies.push_back(SecondsOfCopy(state, command, copy));
        state.ResumeTiming();
    }
    state.counters["merge_ms"] = MedianMilliseconds(merges);
    state.counters["synced_cp_ms"] = MedianMilliseconds(copies);
    state.counters["vs_synced_cp"] = MedianMilliseconds(merges) / MedianMilliseconds(copies);
    const char* stepNames[] = {"load_ms", "merge_file_ms", "save_ms"};
    for (size_t i = 0; i < steps.size(); ++i)
        state.counters[stepNames[i]] = MedianMilliseconds(steps[i]);
    for (const std::string& file : {first, second, output})
        std::filesystem::remove(file);
}
BENCHMARK(BM_MergeTwoLogs)->Unit(benchmark::kMillisecond)->Iterations(7);

// An autosave-sized file (3.5 KB) written through the atomic writer with its buffer sized to the file,
// against the 1 MiB buffer of a writer told nothing, in one run.
void BM_SmallFileWrite(benchmark::State& state)
{
    const std::string path = BenchFile("quendal-bench-small.qdl");
    const std::string bytes(3500, 'x');
    const size_t expected = state.range(0) != 0 ? bytes.size() : SIZE_MAX;
    for (auto _ : state) {
        CAtomicFileWriter writer(path, expected);
        writer.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(writer.Commit());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SmallFileWrite)->ArgName("sized")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The maker of a network's MAC address from the installed IEEE registries, after they were loaded.
void BM_VendorLookup(benchmark::State& state)
{
    CVendorLookup& vendors = CVendorLookup::Installed();
    if (!vendors.Warning().empty())
        state.SkipWithError(vendors.Warning().c_str());
    // Globally administered addresses spread over the whole space, so every registry is searched.
    std::vector<std::array<BYTE, 6>> macs(4096);
    for (size_t n = 0; n < macs.size(); ++n) {
        const uint64_t mac = (n * 0x9E3779B97F4A7C15ull >> 16) & ~(uint64_t(0x02) << 40);
        for (int b = 0; b < 6; ++b)
            macs[n][b] = static_cast<BYTE>(mac >> (8 * (5 - b)));
    }
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vendors.Vendor(macs[i++ % macs.size()].data()).size());
}
BENCHMARK(BM_VendorLookup);

// Logs of 10^4, 10^5 and 10^6 records, built once each.
const CNetworkLog& LogOfSize(int count)
{
    static std::unique_ptr<CNetworkLog> logs[3];
    const int slot = count == 10000 ? 0 : count == 100000 ? 1 : 2;
    if (!logs[slot]) {
        logs[slot] = std::make_unique<CNetworkLog>();
        Fill(logs[slot].get(), count, static_cast<size_t>(count / 4));
    }
    return *logs[slot];
}

using StreamWriter = void (*)(const CNetworkLog&, std::ostream&, const ExportOptions&);

// Each stream export of a log of state.range(0) records, identical positions spread where the format
// spreads them, into a stream that only counts: items_per_second stays flat when the export is linear.
void RunStreamExport(benchmark::State& state, StreamWriter write)
{
    const CNetworkLog& log = LogOfSize(static_cast<int>(state.range(0)));
    const ExportOptions options{true, true, true, true, true};
    size_t bytes = 0;
    for (auto _ : state) {
        CCountingBuf sink;
        std::ostream out(&sink);
        write(log, out, options);
        bytes = sink.bytes;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_KmlExportShifted(benchmark::State& state)
{
    RunStreamExport(state, [](const CNetworkLog& log, std::ostream& out, const ExportOptions& options) {
        CKmlExport::WriteKml(log, out, u"bench.kml", options);
    });
}
void BM_Ov2Export(benchmark::State& state)
{
    RunStreamExport(state, COv2Export::WriteOv2);
}
void BM_OziExportShifted(benchmark::State& state)
{
    RunStreamExport(state, CWaypointExport::WriteOziWaypoints);
}
void BM_GarminExportShifted(benchmark::State& state)
{
    RunStreamExport(state, CWaypointExport::WriteGarminCsv);
}
void BM_KismetExport(benchmark::State& state)
{
    RunStreamExport(state, CWaypointExport::WriteKismetCsv);
}

// The texts every export line is made of (two coordinates with %f, a MAC address with %02x), by printf
// against the appenders the writers use, in one run.
void BM_LineTextsPrintf(benchmark::State& state)
{
    const CNetworkRecord r = RecordOf(12345, 1000);
    std::string line;
    for (auto _ : state) {
        char text[400];
        const BYTE* m = r.bssid;
        int n = std::snprintf(text, sizeof(text), "%f,%f,%02x-%02x-%02x-%02x-%02x-%02x", r.longitude, r.latitude, m[0],
                              m[1], m[2], m[3], m[4], m[5]);
        line.assign(text, static_cast<size_t>(n));
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_LineTextsPrintf);

void BM_LineTextsAppend(benchmark::State& state)
{
    const CNetworkRecord r = RecordOf(12345, 1000);
    std::string line;
    for (auto _ : state) {
        line.clear();
        AppendFixed6(line, r.longitude);
        line += ',';
        AppendFixed6(line, r.latitude);
        line += ',';
        AppendMac(line, r.bssid, '-');
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_LineTextsAppend);

void BM_WigleExport(benchmark::State& state)
{
    RunStreamExport(state, CWigleExport::WriteWigleCsv);
}
// The vendor of every network is looked up in the installed registries.
void BM_GpxExport(benchmark::State& state)
{
    RunStreamExport(state, [](const CNetworkLog& log, std::ostream& out, const ExportOptions& options) {
        CGpxExport::WriteGpx(log, out, options, CVendorLookup::Installed());
    });
}
void BM_GeoJsonExport(benchmark::State& state)
{
    RunStreamExport(state, [](const CNetworkLog& log, std::ostream& out, const ExportOptions& options) {
        CGeoJsonExport::WriteGeoJson(log, out, options, CVendorLookup::Installed());
    });
}

// The GeoPackage written to a file, rows, index and all, against cp of the file it made into a new file
// of the same folder, in one run: vs_cp is the export's time as a multiple of the copy's. peak_MB is the
// most memory the export held above what the process held before it.
void BM_GeoPackageExport(benchmark::State& state)
{
    const CNetworkLog& log = LogOfSize(static_cast<int>(state.range(0)));
    const std::string path = BenchFile("quendal-bench.gpkg");
    const std::string copy = BenchFile("quendal-bench-copy.gpkg");
    const std::string command = "cp '" + path + "' '" + copy + "'";
    double exportSeconds = 0, copySeconds = 0, peak = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        ResetPeakMegabytes();
        WriteFailure failure;
        exportSeconds += SecondsOf([&] {
            if (!CGeoPackageExport::WriteGeoPackage(log, path, ExportOptions(), CVendorLookup::Installed(), &failure))
                state.SkipWithError(failure.reason.c_str());
        });
        peak = std::max(peak, PeakMegabytes() - before);
        state.PauseTiming();
        copySeconds += SecondsOfCopy(state, command, copy);
        state.ResumeTiming();
    }
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["vs_cp"] = exportSeconds / copySeconds;
    state.counters["peak_MB"] = peak;
}

#define QUENDAL_EXPORT_BENCHMARK(name)                                                                                 \
    BENCHMARK(name)->Arg(10000)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond)
QUENDAL_EXPORT_BENCHMARK(BM_KmlExportShifted);
QUENDAL_EXPORT_BENCHMARK(BM_Ov2Export);
QUENDAL_EXPORT_BENCHMARK(BM_OziExportShifted);
QUENDAL_EXPORT_BENCHMARK(BM_GarminExportShifted);
QUENDAL_EXPORT_BENCHMARK(BM_KismetExport);
QUENDAL_EXPORT_BENCHMARK(BM_WigleExport);
QUENDAL_EXPORT_BENCHMARK(BM_GpxExport);
QUENDAL_EXPORT_BENCHMARK(BM_GeoJsonExport);
QUENDAL_EXPORT_BENCHMARK(BM_GeoPackageExport);

} // namespace

BENCHMARK_MAIN();
