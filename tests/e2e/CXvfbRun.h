#pragma once
// Runs quendal in a real SDL window on an X server of its own (Xvfb), driven by xdotool as a user's
// mouse and keyboard would drive it, in a folder of its own.

#include "platform/base/Gcc12FalsePositives.h"
#include "tests/CTestFolder.h"
#include "tests/RequiredTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs a program with argv, stdout and stderr to the file out; returns its pid.
inline pid_t Start(std::vector<std::string> argv, const std::vector<std::string>& environment,
                   const std::filesystem::path& out)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    FILE* log = std::fopen(out.c_str(), "w");
    if (log) {
        dup2(fileno(log), STDOUT_FILENO);
        dup2(fileno(log), STDERR_FILENO);
    }
    for (const std::string& setting : environment)
        putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// The exit status, or -1 when a signal ended the program.
inline int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CXvfbRun : public ::testing::Test {
protected:
    GCC_12_FALSE_POSITIVES_BEGIN
    void SetUp() override
    {
        REQUIRE_TOOLS("Xvfb", "xdotool", "timeout");
        // The server picks a free display and writes its number to the pipe once it accepts clients.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        m_server =
            Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "800x800x24", "-nolisten", "tcp"},
                  {}, dir / "xvfb.txt");
        close(ready[1]);
        char number[16] = {};
        const ssize_t got = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        display = ":" + std::to_string(std::strtoul(number, nullptr, 10));
    }
    GCC_12_FALSE_POSITIVES_END
    void TearDown() override
    {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            Wait(m_server);
        }
    }

    // The window program with the options (the demo by default), its settings and autosaves in the
    // test's folder, sounds to SDL's audio driver of that name; killed outright if it is still running
    // after a minute, so that a run that never ends fails instead of hanging. In a sanitizer build its
    // leak check is off: the X11 and GL driver libraries that SDL loads keep allocations for the life of
    // the process (the headless runs check the program's own memory).
    pid_t StartQuendal(const std::vector<std::string>& options = {"--demo"}, const std::string& audioDriver = "dummy")
    {
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::vector<std::string> argv = {"timeout",
                                         "-s",
                                         "KILL",
                                         "60",
                                         std::string(QUENDAL_BINARY_DIR) + "/app/quendal",
                                         "--registry",
                                         (dir / "registry.reg").string(),
                                         "--data-dir",
                                         dir.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        return Start(argv,
                     {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=" + audioDriver,
                      std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"},
                     dir / "quendal.txt");
    }

    int Xdotool(const std::string& arguments) const
    {
        const std::string command = "DISPLAY=" + display + " timeout 30 xdotool " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits until the program's window is on the screen.
    bool WindowShown() const { return Xdotool("search --sync --onlyvisible --name '^Quendal$'") == 0; }

    // Waits until the window has the size, as the program sets it at the start and after turning the screen.
    bool WindowSized(int width, int height) const
    {
        const std::string geometry = "Geometry: " + std::to_string(width) + "x" + std::to_string(height);
        const std::string command = "DISPLAY=" + display + " timeout 30 sh -c 'until xdotool search --onlyvisible " +
                                    "--name \"^Quendal$\" getwindowgeometry %1 | grep -q \"" + geometry +
                                    "\"; do :; done'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    CTestFolder m_folder{"xvfb"};
    const std::filesystem::path& dir = m_folder.Path();
    std::string display;
    pid_t m_server = -1;
};
