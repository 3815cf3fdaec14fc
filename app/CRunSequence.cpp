#include "app/CRunSequence.h"

#include "platform/base/AsciiCase.h"
#include "platform/sys/CFileLock.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/MessageText.h"
#include "platform/sys/PlatformOptions.h"
#include "platform/sys/ProgramIdentity.h"
#include "platform/sys/ProgramPath.h"
#include "platform/sys/Registry.h"
#include "settings/CAppSettings.h"
#include "settings/CLanguageStrings.h"
#include "wifi/CWifiLurvane.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

// The size of the list buffer the main window gives the adapter.
constexpr DWORD kAdapterListBytes = 2048;

// Both programs share one name, so that quendal-cli reads and writes the folders of the window program.
constexpr ProgramIdentity kQuendal{"quendal", "Quendal", "quendal quendal-cli"};

} // namespace

void CRunSequence::NameTheProgram()
{
    SetProgramIdentity(kQuendal);
}

void CRunSequence::LoadSettingsAndTexts()
{
    theSettings.Load();
    int32_t stored = 0;
    theSettings.GetInt(Language, &stored);
    theStrings.LoadLanguage(CLanguageStrings::LanguageForSetting(stored));
    ChooseNameCodePage();
}

// A code page that iconv does not know is told once and leaves the names to Windows-1252; the setting
// is kept as it is.
void CRunSequence::ChooseNameCodePage()
{
    if (!GetPlatformOptions().ssidCodePage.empty())
        return;
    WString stored;
    theSettings.GetString(SsidCodePage, &stored);
    const std::string name = WideToUtf8(stored);
    if (!SetNameCodePage(name)) {
        SetNameCodePage("");
        std::fprintf(stderr, "%s: SsidCodePage %s is no code page this system knows; names are read as Windows-1252\n",
                     program_invocation_short_name, QuoteForMessage(name).c_str());
    }
}

std::vector<WString> CRunSequence::WirelessAdapters()
{
    WCHAR list[kAdapterListBytes / sizeof(WCHAR)];
    DWORD size = sizeof list;
    if (!theAdapter.GetAdapters(list, &size) || size == 0)
        return {};
    // A list longer than the buffer reports its whole length while the copy is cut to the buffer and
    // terminated: the names are read up to the terminator.
    const WString all = WStrFromBuffer(list, std::size(list));
    std::vector<WString> names;
    for (size_t start = 0; start <= all.size();) {
        const size_t comma = std::min(all.find(u',', start), all.size());
        if (comma > start)
            names.emplace_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

WString CRunSequence::FirstAdapter(const std::vector<WString>& names)
{
    if (names.empty())
        return {};
    return *std::min_element(names.begin(), names.end(),
                             [](const WString& a, const WString& b) { return CompareIgnoringCase(a, b) < 0; });
}

bool CRunSequence::LockDataAndSettings(std::string* refusal)
{
    // Held until the process ends, past the final saves.
    static CFileLock dataLock;
    static CFileLock settingsLock;
    if (dataLock.TakeFolder(DataDirectory()) == CFileLock::Outcome::HeldElsewhere) {
        *refusal = dataLock.Refusal();
        return false;
    }
    const std::string settings = PlatformRegistry().Path();
    if (settings.empty())
        return true;
    // The settings folder is made now rather than at the first save, so that its lock can be taken.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path(), ec);
    if (settingsLock.TakeFile(settings) == CFileLock::Outcome::HeldElsewhere) {
        *refusal = settingsLock.Refusal();
        return false;
    }
    return true;
}

bool CRunSequence::SaveSettings()
{
    if (theSettings.Save())
        return true;
    const std::string& problem = PlatformRegistry().SaveProblem();
    std::fprintf(stderr, "%s: the settings cannot be saved (%s%s%s)\n", program_invocation_short_name,
                 PlatformRegistry().Path().c_str(), problem.empty() ? "" : ": ", problem.c_str());
    return false;
}
