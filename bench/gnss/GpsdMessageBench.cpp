// Reading gpsd's lines: a report costs in proportion to its length, whatever its shape, so that no line
// from a hostile or broken gpsd can stall the reader. Bytes per second are comparable across the cases.
#include "platform/base/Gcc12FalsePositives.h"
#include "platform/gnss/GpsdMessage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Tpv()
{
    return R"({"class":"TPV","device":"/dev/ttyUSB0","mode":3,"status":2,"time":"2024-05-17T10:00:04.000Z",)"
           R"("ept":0.005,"lat":47.497900000,"lon":19.040200000,"altHAE":110.0,"epx":2.1,"epy":2.7,"epv":5.2,)"
           R"("track":81.2,"speed":12.4,"climb":0.0,"eps":5.4,"mode":3})";
}

GCC_12_FALSE_POSITIVES_BEGIN
// A sky view of count satellites, as a receiver with several constellations reports it.
std::string Sky(int count)
{
    std::string text = R"({"class":"SKY","device":"/dev/ttyUSB0","hdop":0.9,"satellites":[)";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"PRN":)") + std::to_string(i + 1) +
                R"(,"el":41.0,"az":87.0,"ss":38.0,"used":true,"gnssid":0,"svid":)" + std::to_string(i + 1) + "}";
    return text + "]}";
}
GCC_12_FALSE_POSITIVES_END

// The longest line gpsd may send, of members that nest and repeat: the shape of the lines that once
// hung the reader, at full length.
std::string Hostile()
{
    std::string text = R"({"class":"TPV",)";
    while (text.size() + 40 < kMaxGpsdMessageBytes)
        text += R"("":[{"class":"TPV"},{"c\"class":"RTCM3"}],)";
    return text + R"("mode":1})";
}

void ReadLine(benchmark::State& state, const std::string& line)
{
    GpsdMessage message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadGpsdMessage(line, &message));
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

void BM_ReadTpv(benchmark::State& state)
{
    ReadLine(state, Tpv());
}
BENCHMARK(BM_ReadTpv);

void BM_ReadSky(benchmark::State& state)
{
    ReadLine(state, Sky(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadSky)->Arg(12)->Arg(60);

void BM_ReadHostileLongestLine(benchmark::State& state)
{
    ReadLine(state, Hostile());
}
BENCHMARK(BM_ReadHostileLongestLine);

} // namespace

BENCHMARK_MAIN();
