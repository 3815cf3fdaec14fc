/*
 * Turns command-line arguments into a PlatformOptions, keeps the options in force in one
 * function-local static and hands them to the system services. GetPlatformOptions fills that
 * static from the process's own command line on first use; SetPlatformOptions replaces its
 * content, so a call made before the first read keeps the command line from being parsed there.
 * Storing options does not by itself touch trace, data folder, registry or name code page: that
 * happens when ApplySystemOptions is called with them.
 */
#include "platform/sys/PlatformOptions.h"

#include "platform/base/COptionParser.h"
#include "platform/base/ScreenSize.h"
#include "platform/base/TextScanner.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramPath.h"
#include "platform/sys/Registry.h"
#include "platform/sys/Trace.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

bool IsPort(std::string_view text)
{
    int port = 0;
    return ParseWholeNumber(text, 1, 65535, &port);
}

bool IsIpv6Literal(std::string_view text)
{
    in6_addr address;
    // inet_pton needs a terminated string, which a string_view does not promise, hence the copy;
    // it returns 1 only for a well-formed address.
    return ::inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

// Built on first use: the adapter's global reads the options while the globals are being constructed.
std::optional<PlatformOptions>& StoredOptions()
{
    static std::optional<PlatformOptions> options;
    return options;
}

bool IsSimFile(const std::string& value)
{
    return value.starts_with("sim:") && value.size() > 4;
}

bool IsWlanSource(const std::string& value)
{
    // The size test refuses a bare prefix, so "pcap:" without a file name is not a source.
    auto named = [&](std::string_view kind) { return value.starts_with(kind) && value.size() > kind.size(); };
    return value == "nl80211" || IsSimFile(value) || named("pcap:") || named("monitor:");
}

// The kernel separates the arguments with NUL bytes: "prog\0--gps\0none\0" yields "--gps" and
// "none" once the program name is dropped. An unreadable file gives an empty list.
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
        // Two NULs in a row give an empty argument, which is kept so that an option's empty value
        // does not shift the arguments after it.
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!args.empty())
        args.erase(args.begin());
    return args;
}

} // namespace

// Both outputs get their defaults first and change only after the last check, so a false return
// leaves localhost and 2947 in them.
bool ParseGpsdAddress(std::string_view option, std::string* host, std::string* port)
{
    *host = "localhost";
    *port = "2947";
    if (option == "gpsd")
        return true;
    if (!option.starts_with("gpsd:"))
        return false;
    std::string_view rest = option.substr(5);
    std::string_view hostText;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:3000"
    // splits into "::1" and ":3000".
    if (rest.starts_with('[')) {
        size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return false;
        hostText = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!IsIpv6Literal(hostText) || (!rest.empty() && rest[0] != ':'))
            return false;
    } else {
        // Without a colon, find returns npos and substr takes the whole text, leaving rest empty
        // and the default port in place.
        hostText = rest.substr(0, rest.find(':'));
        rest = rest.substr(hostText.size());
        if (hostText.find_first_of("[]") != std::string_view::npos)
            return false;
    }
    if (hostText.empty() || (!rest.empty() && !IsPort(rest.substr(1))))
        return false;
    *host = std::string(hostText);
    if (!rest.empty())
        *port = std::string(rest.substr(1));
    return true;
}

// Options not given keep the values *options came with. Parsing goes on after a bad value, so on
// false *options may be partly changed, while *rest is untouched.
bool ParsePlatformOptions(const std::vector<std::string>& args, PlatformOptions* options,
                          std::vector<std::string>* rest, std::string* error)
{
    COptionParser parser(args);
    if (auto wlan = parser.Value("--wlan")) {
        if (!IsWlanSource(*wlan))
            parser.Fail("--wlan takes nl80211, sim:FILE, pcap:FILE or monitor:IFACE, not '" + *wlan + "'");
        options->wlan = *wlan;
        options->wlanGiven = true;
    }
    if (auto gps = parser.Value("--gps")) {
        // Used only to check the address; the option is stored as text.
        std::string host, port;
        if (*gps != "none" && !ParseGpsdAddress(*gps, &host, &port) && !IsSimFile(*gps))
            parser.Fail("--gps takes gpsd[:HOST[:PORT]], sim:FILE or none, not '" + *gps + "'");
        options->gps = *gps;
        options->gpsGiven = true;
    }
    if (auto display = parser.Value("--display")) {
        if (*display != "sdl" && *display != "headless")
            parser.Fail("--display takes sdl or headless, not '" + *display + "'");
        options->display = *display;
    }
    if (auto screen = parser.Value("--screen")) {
        if (!ParseScreenSize(*screen, &options->screenWidth, &options->screenHeight))
            parser.Fail("--screen takes WIDTHxHEIGHT (" + std::to_string(kMinScreenSide) + " to " +
                        std::to_string(kMaxScreenSide) + " each), not '" + *screen + "'");
    }
    if (auto scale = parser.Value("--scale")) {
        // The length test comes first, so "10" is refused and an empty value is never indexed.
        if (scale->size() != 1 || (*scale)[0] < '1' || (*scale)[0] > '8')
            parser.Fail("--scale takes a whole number from 1 to 8, not '" + *scale + "'");
        else
            options->scale = (*scale)[0] - '0';
    }
    if (auto clock = parser.Value("--clock")) {
        // Only validates the text, which is what gets stored.
        SYSTEMTIME start;
        if (!CVirtualClock::ParseStart(*clock, &start))
            parser.Fail("--clock takes a local time \"YYYY-MM-DD HH:MM:SS\" from 1601 on, not '" + *clock + "'");
        options->clock = *clock;
    }
    if (auto codePage = parser.Value("--ssid-code-page")) {
        // Empty is refused separately because SetNameCodePage accepts it as a choice of
        // Windows-1252.
        if (codePage->empty() || !IsKnownNameCodePage(*codePage))
            parser.Fail("--ssid-code-page takes a code page iconv knows (GBK, BIG5, ISO-8859-2, 1250 ...), not '" +
                        *codePage + "'");
        options->ssidCodePage = *codePage;
    }
    if (auto hop = parser.Number("--hop", 10, 60000))
        options->hopMs = static_cast<int>(*hop);
    options->registry = parser.Value("--registry").value_or(options->registry);
    options->dataDir = parser.Value("--data-dir").value_or(options->dataDir);
    options->script = parser.Value("--script").value_or(options->script);
    // A flag can only switch on; its absence leaves a value already set in *options.
    options->demo = parser.Flag("--demo") || options->demo;
    options->trace = parser.Flag("--trace") || options->trace;
    if (parser.HasError()) {
        *error = parser.Error();
        return false;
    }
    *rest = parser.Rest();
    return true;
}

const PlatformOptions& GetPlatformOptions()
{
    // A reference, so the assignment below fills the shared static and later calls skip the
    // parsing.
    std::optional<PlatformOptions>& current = StoredOptions();
    if (!current) {
        PlatformOptions options;
        std::vector<std::string> rest;
        std::string error;
        // A bad command line is the program's to report; the platform then runs on the defaults.
        if (!ParsePlatformOptions(ReadOwnCommandLine(), &options, &rest, &error))
            options = PlatformOptions();
        current = options;
    }
    return *current;
}

// References returned earlier by GetPlatformOptions stay valid and show the new values.
void SetPlatformOptions(const PlatformOptions& options)
{
    StoredOptions() = options;
}

void ApplySystemOptions(const PlatformOptions& options)
{
    // Past a file-size limit a write then fails with EFBIG, and the saving code's own failure path runs
    // (the temporary file removed, the failure reported) instead of the process being killed mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    EnableTraceFromEnvironment();
    // The option only adds to the environment's choice: without --trace, tracing enabled there
    // stays on.
    if (options.trace)
        SetTraceEnabled(true);
    SetDataDirOverride(options.dataDir);
    SetNameCodePage(options.ssidCodePage);
    PlatformRegistry().Open(SettingsFileFor(options));
}

std::string SettingsFileFor(const PlatformOptions& options)
{
    // An explicit file wins even together with --demo.
    if (!options.registry.empty())
        return options.registry;
    return options.demo ? DemoRegistryPath() : DefaultRegistryPath();
}
