// Replaying a capture through the pcap:FILE backend: beacons read, parsed and kept as the BSS list, as
// fast as a virtual clock lets it go. The frames are what a current access point sends (radiotap with
// TSFT, then about 250 bytes of elements whose TIM and timestamp change from beacon to beacon), written
// once to a temporary file per capture. Each capture is `frames` beacons from `networks` networks in
// turn at `rate` frames a second of capture time: ten beacons a second from each network for an
// ordinary place, a crowded one, and one of more networks than the table holds within its 10 seconds;
// and a flood of beacons each from a new made-up BSSID. rss_growth_kB shows that memory stays flat in
// the capture's length and in the number of networks heard. The ordinary capture also replays behind
// Prism, AVS and PPI headers in place of radiotap (BM_ReplayHeader: 0 radiotap, 1 Prism, 2 AVS, 3 PPI)
// and gzip-compressed (BM_ReplayGzip, against BM_ReplayCapture of the same length).

#include "platform/base/LittleEndian.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/wlan/capture/CPcapBackend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t kStartUs = 1715342400ull * 1000000;

void Put16(std::vector<BYTE>* b, uint16_t v)
{
    AppendLE(b, v);
}

void Put32(std::vector<BYTE>* b, uint32_t v)
{
    AppendLE(b, v);
}

void PutElement(std::vector<BYTE>* b, BYTE id, std::initializer_list<BYTE> body, size_t fill = 0)
{
    b->push_back(id);
    b->push_back(static_cast<BYTE>(body.size() + fill));
    b->insert(b->end(), body);
    b->insert(b->end(), fill, 0x5A);
}

enum class Header { Radiotap, Prism, Avs, Ppi };
constexpr uint32_t kLinkTypes[] = {127, 119, 163, 192};

void PutBe32(std::vector<BYTE>* b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b->push_back(static_cast<BYTE>(v >> shift));
}

std::vector<BYTE> Radiotap(uint64_t frame, BYTE channel, int8_t signal)
{
    std::vector<BYTE> b = {0, 0, 0, 0};
    Put32(&b, 0x2F); // TSFT, flags, rate, channel, antenna signal
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<BYTE>(frame >> (8 * i)));
    b.insert(b.end(), {0x00, 0x0C});
    Put16(&b, static_cast<uint16_t>(2407 + 5 * channel));
    Put16(&b, 0x00A0);
    b.push_back(static_cast<BYTE>(signal));
    b[2] = static_cast<BYTE>(b.size());
    return b;
}

// wlan-ng's 144 bytes: ten items, the third the channel, the fourth the rssi.
std::vector<BYTE> Prism(BYTE channel, int8_t signal)
{
    std::vector<BYTE> b;
    Put32(&b, 0x44);
    Put32(&b, 144);
    b.insert(b.end(), 16, 0);
    for (uint32_t item = 1; item <= 10; ++item) {
        Put32(&b, item << 16 | 0x44);
        Put16(&b, 0);
        Put16(&b, 4);
        Put32(&b, item == 4 ? static_cast<uint32_t>(signal) : item == 3 ? channel : 0);
    }
    return b;
}

std::vector<BYTE> Avs(BYTE channel, int8_t signal)
{
    std::vector<BYTE> b;
    PutBe32(&b, 0x80211001);
    PutBe32(&b, 64);
    b.insert(b.end(), 16, 0);
    for (uint32_t field : {4u, uint32_t{channel}, 20u, 0u, 0u, 2u, static_cast<uint32_t>(signal), 0xFFFFFFA1u, 0u, 0u})
        PutBe32(&b, field);
    return b;
}

std::vector<BYTE> Ppi(BYTE channel, int8_t signal)
{
    std::vector<BYTE> b = {0, 0};
    Put16(&b, 32);
    Put32(&b, 105);
    Put16(&b, 2);
    Put16(&b, 20);
    b.insert(b.end(), 8, 0);
    Put16(&b, 0);
    Put16(&b, 2);
    Put16(&b, static_cast<uint16_t>(2407 + 5 * channel));
    Put16(&b, 0x00A0);
    b.insert(b.end(), {0, 0, static_cast<BYTE>(signal), 0xA1});
    return b;
}

struct Capture {
    uint64_t frames;
    uint32_t networks;
    uint32_t rate; // frames a second of capture time
    Header header = Header::Radiotap;
    bool gzip = false;
};

std::vector<BYTE> Beacon(uint64_t frame, uint32_t networks, Header header)
{
    const uint32_t network = static_cast<uint32_t>(frame % networks);
    const BYTE channel = static_cast<BYTE>(1 + network % 11);
    const auto signal = static_cast<int8_t>(-40 - static_cast<int>((frame / networks + network) % 50));
    std::vector<BYTE> b = header == Header::Radiotap ? Radiotap(frame, channel, signal)
                          : header == Header::Prism  ? Prism(channel, signal)
                          : header == Header::Avs    ? Avs(channel, signal)
                                                     : Ppi(channel, signal);

    b.insert(b.end(), {0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    for (int copy = 0; copy < 2; ++copy)
        b.insert(b.end(), {0x00, 0x1A, 0x2B, static_cast<BYTE>(network >> 16), static_cast<BYTE>(network >> 8),
                           static_cast<BYTE>(network)});
    Put16(&b, static_cast<uint16_t>(frame << 4));
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<BYTE>((frame * 102400) >> (8 * i)));
    Put16(&b, 100);
    Put16(&b, 0x0431);
    char name[16];
    int length = std::snprintf(name, sizeof name, "Network-%04u", network % 10000);
    b.push_back(0);
    b.push_back(static_cast<BYTE>(length));
    b.insert(b.end(), name, name + length);
    PutElement(&b, 1, {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24});
    PutElement(&b, 3, {channel});
    PutElement(&b, 5, {static_cast<BYTE>(frame / networks % 3), 3, 0, 0});
    PutElement(&b, 7, {'D', 'E', ' ', 1, 13, 20});
    PutElement(&b, 48, {1, 0, 0, 0x0F, 0xAC, 4, 1, 0, 0, 0x0F, 0xAC, 4, 1, 0, 0, 0x0F, 0xAC, 2, 0, 0});
    PutElement(&b, 45, {0xEF, 0x11}, 24);
    PutElement(&b, 61, {channel}, 21);
    PutElement(&b, 127, {0x04, 0x00, 0x08, 0x00}, 4);
    PutElement(&b, 191, {0x32, 0x00}, 10);
    PutElement(&b, 221, {0x00, 0x50, 0xF2, 0x02, 0x01, 0x01}, 18);
    PutElement(&b, 221, {0x00, 0x10, 0x18, 0x02}, 5);
    PutElement(&b, 221, {0x00, 0x50, 0xF2, 0x04}, 60);
    return b;
}

std::string CapturePath(const Capture& capture)
{
    return (std::filesystem::temp_directory_path() /
            ("quendal-bench-" + std::to_string(::getpid()) + "-" + std::to_string(capture.frames) + "-" +
             std::to_string(capture.networks) + "-" + std::to_string(capture.rate) + "-" +
             std::to_string(static_cast<int>(capture.header)) + ".pcap" + (capture.gzip ? ".gz" : "")))
        .string();
}

std::vector<std::string>& WrittenCaptures()
{
    static std::vector<std::string> paths;
    return paths;
}

const std::string& CaptureOf(const Capture& capture)
{
    static std::map<std::string, std::string> files;
    const std::string wanted = CapturePath(capture);
    std::string& path = files[wanted];
    if (!path.empty())
        return path;
    path = wanted;
    WrittenCaptures().push_back(path);
    if (capture.gzip) {
        Capture plainCapture = capture;
        plainCapture.gzip = false;
        const std::string& plain = CaptureOf(plainCapture);
        if (std::system(("gzip -c '" + plain + "' > '" + path + "'").c_str()) != 0)
            path.clear();
        return path;
    }
    std::ofstream out(path, std::ios::binary);
    std::vector<BYTE> fileHeader;
    Put32(&fileHeader, 0xA1B2C3D4);
    Put16(&fileHeader, 2);
    Put16(&fileHeader, 4);
    Put32(&fileHeader, 0);
    Put32(&fileHeader, 0);
    Put32(&fileHeader, 65535);
    Put32(&fileHeader, kLinkTypes[static_cast<int>(capture.header)]);
    out.write(reinterpret_cast<const char*>(fileHeader.data()), static_cast<std::streamsize>(fileHeader.size()));
    for (uint64_t i = 0; i < capture.frames; ++i) {
        std::vector<BYTE> frame = Beacon(i, capture.networks, capture.header);
        const uint64_t us = kStartUs + i * 1000000 / capture.rate;
        std::vector<BYTE> record;
        Put32(&record, static_cast<uint32_t>(us / 1000000));
        Put32(&record, static_cast<uint32_t>(us % 1000000));
        Put32(&record, static_cast<uint32_t>(frame.size()));
        Put32(&record, static_cast<uint32_t>(frame.size()));
        record.insert(record.end(), frame.begin(), frame.end());
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    return path;
}

long ResidentKb()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Replay(benchmark::State& state, const Capture& capture)
{
    const std::string& path = CaptureOf(capture);
    if (path.empty()) {
        state.SkipWithError("gzip could not compress the capture");
        return;
    }
    const WString adapter = CPcapBackend::AdapterNameFor(path);
    long growth = 0;
    size_t heard = 0;
    for (auto _ : state) {
        CVirtualClock clock(SYSTEMTIME{2024, 5, 0, 10, 12, 0, 0, 0});
        SetPlatformClock(&clock);
        const long before = ResidentKb();
        std::string error;
        std::unique_ptr<CPcapBackend> backend = CPcapBackend::Open(path, &error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            break;
        }
        clock.Advance(static_cast<uint32_t>(capture.frames * 1000 / capture.rate));
        std::vector<WlanBss> list;
        LONG failure = 0;
        backend->QueryBssidList(adapter, &list, &failure);
        heard = list.size();
        growth = std::max(growth, ResidentKb() - before);
        SetPlatformClock(nullptr);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * capture.frames));
    state.counters["networks"] = static_cast<double>(heard);
    state.counters["rss_growth_kB"] = static_cast<double>(growth);
}

void BM_ReplayCapture(benchmark::State& state)
{
    Replay(state, Capture{static_cast<uint64_t>(state.range(0)), static_cast<uint32_t>(state.range(1)),
                          static_cast<uint32_t>(state.range(2))});
}
// Arguments: frames, networks, frames a second.
BENCHMARK(BM_ReplayCapture)
    ->ArgNames({"frames", "networks", "rate"})
    ->Args({100000, 500, 5000})
    ->Args({1000000, 500, 5000})
    ->Args({200000, 40, 400})
    ->Args({200000, 2000, 20000})
    ->Args({1000000, 2000, 20000})
    ->Args({1000000, 20000, 200000})
    ->Args({200000, 200000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The ordinary capture of a million frames, gzip-compressed.
void BM_ReplayGzip(benchmark::State& state)
{
    Replay(state, Capture{1000000, 500, 5000, Header::Radiotap, true});
}
BENCHMARK(BM_ReplayGzip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplayHeader(benchmark::State& state)
{
    Replay(state, Capture{1000000, 500, 5000, static_cast<Header>(state.range(0))});
}
BENCHMARK(BM_ReplayHeader)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : WrittenCaptures())
        std::filesystem::remove(path);
    return 0;
}
