#pragma once
// quendal as a user starts it, on the headless screen: a run with a scenario, a track and a script of the
// test's own in a scratch folder, and the window dumps it writes read back. Later options of a run win
// over the defaults (another scenario, --demo's built-in files).

#include "platform/gnss/JsonSyntax.h"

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

namespace fs = std::filesystem;

constexpr const char* kNoWirelessAdapter = "adapter eth0 wired\n";
constexpr const char* kTrack = "quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n";

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// One line of a window dump, its members by name (values as they stand in the text).
struct DumpedWindow {
    std::string line;
    std::vector<JsonMember> members;

    std::string operator[](std::string_view key) const
    {
        for (const JsonMember& m : members)
            if (m.key == key)
                return std::string(m.value);
        return {};
    }

    // A rectangle member, [left, top, right, bottom]; zeros when it is not one.
    std::array<int, 4> Rect(std::string_view key) const
    {
        std::array<int, 4> rect{};
        std::istringstream in((*this)[key]);
        char separator = 0;
        in >> separator >> rect[0] >> separator >> rect[1] >> separator >> rect[2] >> separator >> rect[3];
        return rect;
    }
};

class QuendalRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quendal-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("scenario.scn", kNoWirelessAdapter);
        Write("track.trk", kTrack);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Runs quendal on the headless screen with the script and the options; its exit status.
    int Run(const std::string& script, const std::string& options = "")
    {
        Write("run.script", script);
        std::string command = std::string(QUENDAL_BINARY_DIR) + "/app/quendal --display headless" +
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
        std::istringstream in(ReadFile(dir / name));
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

    fs::path dir;
};
