// quendal: the touch-screen window of the Wi-Fi network mapper. Options choose the backends (see
// docs/options.md); everything the user can get wrong on the command line is refused before a window
// opens.

#include "app/CApp.h"
#include "app/CRunSequence.h"
#include "platform/display/CPlatformScreen.h"
#include "platform/gnss/GpsBackends.h"
#include "platform/sys/DocumentationFolder.h"
#include "platform/sys/PlatformOptions.h"
#include "platform/win/CQuitSignals.h"
#include "platform/win/Desktop.h"
#include "platform/wlan/WlanBackends.h"
#include "res/bitmaps/BitmapResources.h"
#include "res/dialogs/DialogResources.h"
#include "res/sound/SoundResources.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit statuses: a bad option, a file given to a backend that cannot be read or is not valid, and no
// display to open the window on.
constexpr int kExitUsage = 1;
constexpr int kExitFile = 2;
constexpr int kExitNoDisplay = 3;

void PrintUsage(FILE* out)
{
    std::fprintf(out,
                 "usage: quendal [options]\n\n"
                 "The Wi-Fi network mapper's window: scans the networks around, logs them with the GPS\n"
                 "position of their best signal, and saves, merges and exports the log.\n\n"
                 "options:\n"
                 "  --wlan nl80211|sim:FILE|pcap:FILE|monitor:IFACE\n"
                 "                                     the wireless driver (default nl80211)\n"
                 "  --hop MS                           with monitor:IFACE, the time on each channel\n"
                 "  --gps gpsd[:HOST[:PORT]]|sim:FILE|none\n"
                 "                                     the GPS receiver (default gpsd on localhost:2947)\n"
                 "  --demo                             the built-in demo neighbourhood and drive\n"
                 "  --display sdl|headless             an SDL window (default) or a scripted memory screen\n"
                 "  --screen WxH                       the screen in pixels (default 240x268, the handheld's\n"
                 "                                     work area; Ctrl+R turns it to 320x188)\n"
                 "  --scale N                          zoom of the SDL window, 1 to 8 (default 2)\n"
                 "  --registry FILE                    the settings file\n"
                 "  --data-dir DIR                     where the autosave files go\n"
                 "  --script FILE                      the input script of the headless screen\n"
                 "  --clock \"YYYY-MM-DD HH:MM:SS\"      with --display headless, a virtual clock starting then\n"
                 "  --trace                            the adapter access trace on stderr\n"
                 "  --ssid-code-page NAME              the code page of names that are not UTF-8\n"
                 "                                     (default the SsidCodePage setting, else Windows-1252)\n"
                 "  --help, --version\n\n"
                 "quendal(1) describes every option and where the settings and autosaves go; the rest of the\n"
                 "documentation is in %s.\n",
                 DocumentationFolder().c_str());
}

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "quendal: %s\n", message.c_str());
    return status;
}

int StatusFor(CPlatformScreen::Failure failure)
{
    switch (failure) {
    case CPlatformScreen::Failure::File:
        return kExitFile;
    case CPlatformScreen::Failure::Display:
        return kExitNoDisplay;
    default:
        return kExitUsage;
    }
}

bool Has(const std::vector<std::string>& args, const char* option)
{
    return std::find(args.begin(), args.end(), option) != args.end();
}

} // namespace

int main(int argc, char** argv)
{
    CRunSequence::NameTheProgram();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (Has(args, "--help") || Has(args, "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    if (Has(args, "--version")) {
        std::printf("Quendal %s\n", QUENDAL_VERSION);
        return 0;
    }
    PlatformOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!ParsePlatformOptions(args, &options, &rest, &error))
        return Fail(kExitUsage, error);
    if (!rest.empty())
        return Fail(kExitUsage, "unknown argument '" + rest[0] + "' (quendal --help lists the options)");
    SetPlatformOptions(options);
    if (!CheckWlanBackend(&error) || !CheckGpsBackend(options, &error))
        return Fail(kExitFile, error);
    ApplySystemOptions(options);

    RegisterDialogResources();
    RegisterBitmapResources();
    RegisterSoundResources();
    // Installed before the window shows, so that a signal that comes as soon as it is on the screen
    // closes it as the user would, and kept until the run, its final saves included, is over.
    CQuitSignals signals;
    CPlatformScreen screen;
    if (!screen.Open(options, &error))
        return Fail(StatusFor(screen.LastFailure()), error);
    AttachScreen(&screen.Screen());
    const int status = RunApplication();
    AttachScreen(nullptr);
    return status;
}
