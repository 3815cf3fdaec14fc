#include "platform/sys/ProgramPath.h"

#include "platform/base/WString.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramIdentity.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// Built on first use: the autosave folder may be asked for while the globals are being constructed.
std::string& DataDirOverride()
{
    static std::string folder;
    return folder;
}

// HOME, or the password database's home folder when HOME is not set (a service, a bare environment),
// so that the settings never land in whatever folder the program happened to start in.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir == '/')
        return found->pw_dir;
    return ".";
}

std::string FromEnvironment(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    return HomeFolder() + "/" + fallbackBelowHome;
}

// The build tree these programs were built in; a program file below it has not been installed.
bool IsInBuildTree(const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path tree = std::filesystem::weakly_canonical(QUENDAL_BUILD_TREE, ec);
    if (ec || tree.empty())
        return false;
    const std::filesystem::path relative = folder.lexically_normal().lexically_relative(tree);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::string ExecutablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

void SetDataDirOverride(const std::string& folder)
{
    DataDirOverride() = folder;
}

std::string DataDirectory()
{
    std::string folder = DataDirOverride();
    if (folder.empty())
        folder = DataFolderForProgramIn(std::filesystem::path(ExecutablePath()).parent_path().string());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string DataFolderForProgramIn(const std::string& programFolder)
{
    if (!programFolder.empty() && IsInBuildTree(programFolder))
        return programFolder;
    return FromEnvironment("XDG_DATA_HOME", ".local/share") + "/" + CurrentProgramIdentity().name;
}

std::string DefaultRegistryPath()
{
    return ConfigFolder() + "/registry.reg";
}

std::string ConfigFolder()
{
    return FromEnvironment("XDG_CONFIG_HOME", ".config") + "/" + CurrentProgramIdentity().name;
}

std::string DemoRegistryPath()
{
    return ConfigFolder() + "/demo.reg";
}

DWORD GetModuleFileNameW(void*, WCHAR* buffer, DWORD capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    WString path = FileNameToWide(DataDirectory() + "/" + CurrentProgramIdentity().name);
    size_t copied = WStrCopy(buffer, capacity, path);
    return copied < path.size() ? capacity : static_cast<DWORD>(copied);
}
