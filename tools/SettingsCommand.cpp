// quendal-cli settings: the settings as the program will use them, read from the registry file.

#include "platform/base/COptionParser.h"
#include "platform/sys/PlatformOptions.h"
#include "platform/sys/Registry.h"
#include "settings/CAppSettings.h"
#include "tools/CliCommand.h"
#include "tools/CliText.h"

#include <cstdio>
#include <filesystem>

namespace {

// The integer settings' names in index order (GpsOff is stored under the key's unnamed value).
const char* const kIntNames[CAppSettings::kIntCount] = {"FontSize", "ScanSpeed", "HideWEP", "HidePeer",
                                                        "SoundOff", "GpsOff",    "Language"};

// A file named on the command line that is not there gives the defaults, like a first run; say so,
// since a mistyped path would otherwise look like a real store.
void NoteMissingRegistryFile()
{
    const std::string& path = GetPlatformOptions().registry;
    std::error_code error;
    if (!path.empty() && !std::filesystem::exists(path, error))
        std::fprintf(stderr, "quendal-cli: %s does not exist; these are the defaults\n", path.c_str());
}

int RunSettings(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    args.Positional(0, 0);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    NoteMissingRegistryFile();
    CAppSettings settings;
    settings.Load();
    for (int index = 0; index < CAppSettings::kIntCount; ++index) {
        int32_t value = 0;
        settings.GetInt(index, &value);
        std::printf("%s=%d\n", kIntNames[index], value);
    }
    for (auto [index, name] : {std::pair{Adapter, "Adapter"}, {SsidCodePage, "SsidCodePage"}}) {
        WString text;
        settings.GetString(index, &text);
        std::printf("%s=%s\n", name, EscapeNameForCli(text).c_str());
    }
    return kExitOk;
}

const CliCommand kSettingsCommand("settings", "[--registry FILE]",
                                  "print the settings as the program loads them, one Name=value a line", RunSettings);

} // namespace
