// Feeds arbitrary text to the folding of gpsd's reports, as a hostile or broken gpsd could send it: the
// state must stay within the ranges the layer hands on.

#include "platform/gnss/CGpsdReceiverState.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGpsdReceiverState state;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Several reports in one input, one a line, as gpsd sends them.
    uint32_t tick = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        state.ApplyMessage(text.substr(pos, end - pos), tick += 100);
        pos = end + 1;
    }
    GpsReport report;
    if (state.Report(tick, &report)) {
        if (report.hasFix && (!(std::fabs(report.latitude) <= 90.0) || !(std::fabs(report.longitude) <= 180.0)))
            std::abort();
        if (!(report.hdop >= 0.0f && report.hdop < 100.0f) || report.satellitesUsed > 255 ||
            report.satellitesInView > 255)
            std::abort();
    }
    return 0;
}
