#include "platform/sys/PlatformOptions.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/sys/ProgramPath.h"
#include "platform/sys/Registry.h"
#include "platform/sys/Trace.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

std::optional<PlatformOptions> g_options;

bool ParseScreen(const std::string& text, int* width, int* height)
{
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    try {
        size_t used = 0;
        int w = std::stoi(text.substr(0, x), &used);
        if (used != x)
            return false;
        int h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1 || w < 64 || h < 64 || w > 4096 || h > 4096)
            return false;
        *width = w;
        *height = h;
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<std::string> ReadOwnCommandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!args.empty())
        args.erase(args.begin());
    return args;
}

} // namespace

bool ParsePlatformOptions(const std::vector<std::string>& args, PlatformOptions* options,
                          std::vector<std::string>* rest, std::string* error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        size_t eq = arg.find('=');
        if (arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasInlineValue)
                return true;
            if (i + 1 >= args.size()) {
                *error = "option " + arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (arg == "--wlan") {
            if (!takeValue())
                return false;
            auto named = [&](std::string_view kind) { return value.starts_with(kind) && value.size() > kind.size(); };
            if (value != "nl80211" && !named("sim:") && !named("pcap:") && !named("monitor:")) {
                *error = "--wlan takes nl80211, sim:FILE, pcap:FILE or monitor:IFACE, not '" + value + "'";
                return false;
            }
            options->wlan = value;
            options->wlanGiven = true;
        } else if (arg == "--gps") {
            if (!takeValue())
                return false;
            if (value != "none" && value != "gpsd" && !value.starts_with("gpsd:") &&
                !(value.starts_with("sim:") && value.size() > 4)) {
                *error = "--gps takes gpsd[:HOST[:PORT]], sim:FILE or none, not '" + value + "'";
                return false;
            }
            options->gps = value;
            options->gpsGiven = true;
        } else if (arg == "--display") {
            if (!takeValue())
                return false;
            if (value != "sdl" && value != "headless") {
                *error = "--display takes sdl or headless, not '" + value + "'";
                return false;
            }
            options->display = value;
        } else if (arg == "--screen") {
            if (!takeValue())
                return false;
            if (!ParseScreen(value, &options->screenWidth, &options->screenHeight)) {
                *error = "--screen takes WIDTHxHEIGHT (64 to 4096 each), not '" + value + "'";
                return false;
            }
        } else if (arg == "--scale") {
            if (!takeValue())
                return false;
            if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
                *error = "--scale takes a whole number from 1 to 8, not '" + value + "'";
                return false;
            }
            options->scale = value[0] - '0';
        } else if (arg == "--registry") {
            if (!takeValue())
                return false;
            options->registry = value;
        } else if (arg == "--data-dir") {
            if (!takeValue())
                return false;
            options->dataDir = value;
        } else if (arg == "--script") {
            if (!takeValue())
                return false;
            options->script = value;
        } else if (arg == "--clock") {
            if (!takeValue())
                return false;
            SYSTEMTIME start;
            if (!CVirtualClock::ParseStart(value, &start)) {
                *error = "--clock takes a local time \"YYYY-MM-DD HH:MM:SS\" from 1601 on, not '" + value + "'";
                return false;
            }
            options->clock = value;
        } else if (arg == "--hop") {
            if (!takeValue())
                return false;
            int ms = 0;
            auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), ms);
            if (failure != std::errc() || end != value.data() + value.size() || ms < 10 || ms > 60000) {
                *error = "--hop takes milliseconds from 10 to 60000, not '" + value + "'";
                return false;
            }
            options->hopMs = ms;
        } else if (arg == "--demo" && !hasInlineValue) {
            options->demo = true;
        } else if (arg == "--trace" && !hasInlineValue) {
            options->trace = true;
        } else {
            rest->push_back(args[i]);
        }
    }
    return true;
}

const PlatformOptions& GetPlatformOptions()
{
    if (!g_options) {
        PlatformOptions options;
        std::vector<std::string> rest;
        std::string error;
        // A bad command line is the program's to report; the platform then runs on the defaults.
        if (!ParsePlatformOptions(ReadOwnCommandLine(), &options, &rest, &error))
            options = PlatformOptions();
        g_options = options;
    }
    return *g_options;
}

void SetPlatformOptions(const PlatformOptions& options)
{
    g_options = options;
}

void ApplySystemOptions(const PlatformOptions& options)
{
    EnableTraceFromEnvironment();
    if (options.trace)
        SetTraceEnabled(true);
    SetDataDirOverride(options.dataDir);
    PlatformRegistry().Open(options.registry.empty() ? DefaultRegistryPath() : options.registry);
}
