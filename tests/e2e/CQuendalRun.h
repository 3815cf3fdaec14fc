#pragma once
// Runs quendal as a user starts it, on the headless screen: a scenario, a track and a script of the
// test's own in a folder of its own, and the window dumps the script writes read back.

#include "platform/base/JsonSyntax.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// One line of a window dump, its members by name (values as they stand in the text).
struct DumpedWindow {
    std::string line;
    std::vector<JsonMember> members;

    std::string operator[](std::string_view key) const
    {
        return std::string(FirstJsonMember(members, key).value_or(""));
    }
};

// A rectangle member of a dumped window, [left, top, right, bottom].
using Rect = std::array<int, 4>;
inline Rect RectOf(const DumpedWindow& window, std::string_view key)
{
    Rect rect{};
    std::istringstream in(window[key]);
    char separator = 0;
    in >> separator >> rect[0] >> separator >> rect[1] >> separator >> rect[2] >> separator >> rect[3];
    return rect;
}

// A JSON string of the dump as the text it stands for, its quotes and backslashes unescaped (a control
// character, which no caption holds, stays as its \u escape without the backslash).
inline std::string Unquoted(std::string_view quoted)
{
    std::string text;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 2 < quoted.size())
            ++i;
        text += quoted[i];
    }
    return text;
}

class CQuendalRun : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Runs quendal on the headless screen with the script and the options, over the scenario.scn and
    // track.trk of the test's folder; its exit status. A launcher (prlimit, setpriv) may run it.
    int Run(const std::string& script, const std::string& options = "", const std::string& launcher = "")
    {
        Write("run.script", script);
        std::string command = launcher + " " + std::string(QUENDAL_BINARY_DIR) + "/app/quendal --display headless" +
                              " --clock '2009-03-01 14:05:09' --wlan sim:'" + Path("scenario.scn") + "' --gps sim:'" +
                              Path("track.trk") + "' --registry '" + Path("registry.reg") + "' --data-dir '" +
                              dir.string() + "' --script '" + Path("run.script") + "' " + options + " > '" +
                              Path("stdout.txt") + "' 2> '" + Path("stderr.txt") + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The members point into the lines, so the list is made once at its full size and never moves.
    std::vector<DumpedWindow> Windows(const std::string& name) const
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(dir / name));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::vector<DumpedWindow> windows(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            windows[i].line = lines[i];
            EXPECT_TRUE(ReadJsonObject(windows[i].line, &windows[i].members)) << lines[i];
        }
        return windows;
    }

    // The first window whose member key has the value.
    static DumpedWindow Find(const std::vector<DumpedWindow>& windows, const std::string& key, const std::string& value)
    {
        for (const DumpedWindow& w : windows)
            if (w[key] == value)
                return w;
        ADD_FAILURE() << "no window with " << key << " " << value;
        return {};
    }
    // The window with a control id or a dialog template id.
    static DumpedWindow Find(const std::vector<DumpedWindow>& windows, const std::string& key, int id)
    {
        return Find(windows, key, std::to_string(id));
    }

    CTestFolder m_folder{"window"};
    const std::filesystem::path& dir = m_folder.Path();
};
