/*
 * Checks where the program places its own file, its data and its settings, and what is used when a
 * variable is unset or unusable. The answers depend on environment variables and a data folder
 * override, which are shared by the whole process. Each test therefore undoes its change at the
 * end. A null pointer from getenv marks a variable that was unset, which is not the same as empty.
 */
#include "platform/sys/ProgramPath.h"

#include "platform/base/WString.h"
#include "platform/sys/CodePage.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {

TEST(ProgramPath, TheProgramFileLivesInTheDataFolderWhichIsCreated)
{
    const CTestFolder folder("data-dir");
    const std::filesystem::path dir = folder.Path() / "nested";
    // The folder does not exist yet and the path ends in a slash; DataDirectory has to make the
    // one and drop the other.
    SetDataDirOverride(dir.string() + "/");
    EXPECT_EQ(DataDirectory(), dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    WCHAR path[260];
    DWORD n = GetModuleFileNameW(nullptr, path, 260);
    EXPECT_EQ(WideToUtf8(WStrFromBuffer(path, 260)), dir.string() + "/quendal");
    EXPECT_EQ(n, WStrLen(path, 260));
    // Filled with ones, so the zero checked in the last place must have been written by the call:
    // four places hold three characters and the terminator.
    WCHAR tiny[4] = {1, 1, 1, 1};
    EXPECT_EQ(GetModuleFileNameW(nullptr, tiny, 4), 4u) << "a cut path reports the whole capacity";
    EXPECT_EQ(tiny[3], 0) << "and is still terminated";
    SetDataDirOverride("");
}

// Run from the build tree a program keeps its files beside itself; installed anywhere else it always
// uses $XDG_DATA_HOME/quendal, also as root, and never writes into the folder that holds it.
TEST(ProgramPath, TheDataFolderIsTheProgramsOwnOnlyInTheBuildTree)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/quendal-xdg-data", 1);
    const std::string build = QUENDAL_BINARY_DIR;
    const struct {
        const char* name;
        std::string programFolder;
        std::string dataFolder;
    } cases[] = {
        {"the window in the build tree", build + "/app", build + "/app"},
        {"the command in the build tree", build + "/tools", build + "/tools"},
        {"installed by the package", "/usr/bin", "/tmp/quendal-xdg-data/quendal"},
        {"installed under a prefix", "/opt/quendal/bin", "/tmp/quendal-xdg-data/quendal"},
        {"a folder whose name only begins like the build tree's", build + "-copy/app", "/tmp/quendal-xdg-data/quendal"},
        {"the sources around the build tree", QUENDAL_SOURCE_DIR, "/tmp/quendal-xdg-data/quendal"},
    };
    // Both sides are normalised as text alone, so the folders need not exist and a spelling such
    // as a/./b makes no difference.
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::path(DataFolderForProgramIn(c.programFolder)).lexically_normal(),
                  std::filesystem::path(c.dataFolder).lexically_normal())
            << c.name;
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(ProgramPath, SettingsFileFollowsXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/quendal-xdg", 1);
    EXPECT_EQ(DefaultRegistryPath(), "/tmp/quendal-xdg/quendal/registry.reg");
    EXPECT_EQ(DemoRegistryPath(), "/tmp/quendal-xdg/quendal/demo.reg")
        << "the demo's settings lie beside the real ones";
    // The XDG rules accept absolute paths only, so a relative value counts as unset and the path
    // falls back to .config in the home folder.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_TRUE(DefaultRegistryPath().ends_with("/.config/quendal/registry.reg"));
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(ProgramPath, WithoutHomeOrXdgTheHomeFolderComesFromThePasswordDatabase)
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string keepHome = home ? home : "", keepConfig = config ? config : "";
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(DefaultRegistryPath(), std::string(entry->pw_dir) + "/.config/quendal/registry.reg");
    // Nothing is left to do for null: the variable was unset before and still is.
    if (home)
        setenv("HOME", keepHome.c_str(), 1);
    if (config)
        setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
}

} // namespace
