// quendal in a real SDL window on an X server of its own (Xvfb): a real click on Exit through xdotool,
// and a SIGTERM while the window runs. Both end the run normally, with the settings written. (Both come
// as soon as the window shows, before the first scan, so the log is empty and no autosave is due: the
// headless runs check the autosave.)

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

namespace {

namespace fs = std::filesystem;

// Runs a program with argv, stdout and stderr to the file out; returns its pid.
pid_t Start(std::vector<std::string> argv, const std::vector<std::string>& environment, const fs::path& out)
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
int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MainWindowOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOLS("Xvfb", "xdotool", "timeout");
        dir = fs::temp_directory_path() / ("quendal-xvfb-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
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
    void TearDown() override
    {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            Wait(m_server);
        }
        fs::remove_all(dir);
    }

    // The window program on the demo, killed outright if it is still running after a minute, so that a
    // run that never ends fails instead of hanging. In a sanitizer build its leak check is off: the X11
    // and GL driver libraries that SDL loads keep allocations for the life of the process (the headless
    // runs check the program's own memory).
    pid_t StartQuendal()
    {
        const char* asan = std::getenv("ASAN_OPTIONS");
        return Start({"timeout", "-s", "KILL", "60", std::string(QUENDAL_BINARY_DIR) + "/app/quendal", "--demo",
                      "--registry", (dir / "registry.reg").string(), "--data-dir", dir.string()},
                     {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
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

    fs::path dir;
    std::string display;
    pid_t m_server = -1;
};

TEST_F(MainWindowOnXvfb, AClickOnExitEndsTheRunWithTheSettingsWritten)
{
    const pid_t quendal = StartQuendal();
    ASSERT_TRUE(WindowShown());
    // The Exit button's middle, (50, 210) on the screen, at the window's scale of 2.
    EXPECT_EQ(Xdotool("search --onlyvisible --name '^Quendal$' mousemove --window %1 100 420 click 1"), 0);
    EXPECT_EQ(Wait(quendal), 0);
    EXPECT_TRUE(fs::exists(dir / "registry.reg"));
}

TEST_F(MainWindowOnXvfb, SigtermClosesTheWindowAsTheUserWould)
{
    const pid_t quendal = StartQuendal();
    ASSERT_TRUE(WindowShown());
    // timeout passes the signal on to the program it runs.
    kill(quendal, SIGTERM);
    EXPECT_EQ(Wait(quendal), 0);
    EXPECT_TRUE(fs::exists(dir / "registry.reg"));
}

} // namespace
