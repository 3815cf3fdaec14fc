#pragma once
// The backend choices every program takes on its command line (see docs/options.md). The
// platform reads them once, at start-up, before the program's globals open their devices: from the
// process's own command line, unless a program or a test has set them first.

#include "platform/base/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

// The handheld's work area, its 240 x 320 screen without the 26-pixel system bars at the top and at the
// bottom, in both orientations. The program's dialogs were laid out for it: it is the default screen.
inline constexpr SIZE kPortraitWorkArea{240, 268};
inline constexpr SIZE kLandscapeWorkArea{320, 188};

struct PlatformOptions {
    std::string wlan = "nl80211"; // nl80211 | sim:FILE | pcap:FILE | monitor:IFACE
    std::string gps = "gpsd";     // gpsd[:HOST[:PORT]] | sim:FILE | none
    std::string display = "sdl";  // sdl | headless
    int screenWidth = kPortraitWorkArea.cx;
    int screenHeight = kPortraitWorkArea.cy;
    int scale = 2;
    std::string registry; // empty: SettingsFileFor() chooses
    std::string dataDir;  // empty: the rule of DataDirectory()
    bool demo = false;    // built-in scenario and track for the backends not given explicitly
    bool wlanGiven = false;
    bool gpsGiven = false;
    std::string script;
    std::string clock; // virtual clock start "YYYY-MM-DD HH:MM:SS"; empty: the real clock
    bool trace = false;
    int hopMs = 250;          // monitor:IFACE stays this long on each channel
    std::string ssidCodePage; // network names that are not UTF-8; empty: the setting, else Windows-1252
};

// Reads "gpsd", "gpsd:HOST" or "gpsd:HOST:PORT" into a host and a port (localhost and 2947 when not
// given). An IPv6 address is written in brackets, "gpsd:[::1]:2947", and must be a well-formed one;
// a port is 1 to 65535. False for anything else.
bool ParseGpsdAddress(std::string_view option, std::string* host, std::string* port);

// Reads the platform options out of args (program name excluded). Arguments that are not platform
// options are returned in rest, in order. False, with a message, for a bad value or a missing one.
bool ParsePlatformOptions(const std::vector<std::string>& args, PlatformOptions* options,
                          std::vector<std::string>* rest, std::string* error);

// The options in force; read from /proc/self/cmdline on first use unless set before.
const PlatformOptions& GetPlatformOptions();
void SetPlatformOptions(const PlatformOptions& options);

// The settings file: --registry when given, else the demo's own file for --demo, else the real one.
std::string SettingsFileFor(const PlatformOptions& options);

// Applies the options the system services themselves use: trace, data folder, registry file, the code
// page of network names; and
// ignores SIGXFSZ, so that a save past a file-size limit fails as a save rather than killing the process.
void ApplySystemOptions(const PlatformOptions& options);
