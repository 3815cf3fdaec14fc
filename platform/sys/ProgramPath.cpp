#include "platform/sys/ProgramPath.h"

#include "platform/base/WString.h"
#include "platform/sys/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Built on first use: the autosave folder may be asked for while the globals are being constructed.
std::string& DataDirOverride()
{
    static std::string folder;
    return folder;
}

std::string FromEnvironment(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallbackBelowHome;
}

std::string ExecutablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace

void SetDataDirOverride(const std::string& folder)
{
    DataDirOverride() = folder;
}

std::string DataDirectory()
{
    std::string folder = DataDirOverride();
    if (folder.empty()) {
        std::string exe = ExecutablePath();
        std::string exeFolder = exe.empty() ? std::string() : std::filesystem::path(exe).parent_path().string();
        if (!exeFolder.empty() && ::access(exeFolder.c_str(), W_OK) == 0)
            folder = exeFolder;
        else
            folder = FromEnvironment("XDG_DATA_HOME", ".local/share") + "/quendal";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string DefaultRegistryPath()
{
    return FromEnvironment("XDG_CONFIG_HOME", ".config") + "/quendal/registry.reg";
}

DWORD GetModuleFileNameW(void*, WCHAR* buffer, DWORD capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    WString path = FileNameToWide(DataDirectory() + "/quendal");
    size_t copied = WStrCopy(buffer, capacity, path);
    return copied < path.size() ? capacity : static_cast<DWORD>(copied);
}
