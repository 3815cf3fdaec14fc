// quendal-cli scan as a user runs it: ten minutes of the demo drive on a virtual clock, then the log it
// saved, read back with the log's own reader.

#include "netlog/CNetworkLog.h"
#include "platform/sys/CodePage.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The demo scenario's networks whose lines contain what (all of them for an empty what).
int NetworksInDemoScenario(const std::string& what = "")
{
    std::istringstream lines(ReadBytes(fs::path(QUENDAL_SOURCE_DIR) / "res/scenario/demo.scn"));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.starts_with("network ") && line.find(what) != std::string::npos;
    return count;
}

class ScanDemo : public ::testing::Test {
protected:
    int RunCli(const std::string& arguments)
    {
        std::string command = std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli --registry '" +
                              (dir / "registry.reg").string() + "' --data-dir '" + dir.string() + "' " + arguments +
                              " > '" + (dir / "stdout.txt").string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    CTestFolder m_folder{"e2e"};
    const std::filesystem::path& dir = m_folder.Path();
};

TEST_F(ScanDemo, TenMinutesOfTheDemoDriveEndInACompleteLogAndBothAutosaves)
{
    const fs::path log = dir / "drive.qdl";
    ASSERT_EQ(RunCli("--demo --clock '2009-03-01 14:05:09' scan --seconds 600 --log '" + log.string() + "'"), 0)
        << ReadBytes(dir / "stderr.txt");

    // One line per scan tick: 600 s at the default 750 ms period.
    std::istringstream out(ReadBytes(dir / "stdout.txt"));
    int lines = 0;
    for (std::string line; std::getline(out, line);)
        ++lines;
    EXPECT_EQ(lines, 800);

    CNetworkLog& logged = theNetworkLog;
    logged.Clear();
    LogReadReport report = logged.LoadFile(Utf8ToWide(log.string()));
    ASSERT_EQ(report.status, LogReadStatus::Read);
    EXPECT_EQ(static_cast<int>(logged.RecordCount()), NetworksInDemoScenario());

    int placed = 0;
    int wpa = 0;
    logged.ForEachRecord([&](const CNetworkRecord& r) {
        wpa += r.security == 3 || r.security == 6;
        EXPECT_GE(r.bestRssi, r.worstRssi);
        EXPECT_LE(r.bestRssi, -45);
        EXPECT_GE(r.worstRssi, -95);
        EXPECT_GE(r.lastSeen, r.firstSeen);
        if (r.latitude == 0.0)
            return;
        ++placed;
        // Every position lies on the drive: between the track's first and last fixes.
        EXPECT_GE(r.latitude, 47.4979 - 1e-9);
        EXPECT_LE(r.latitude, 47.51314 + 1e-9);
        EXPECT_GE(r.longitude, 19.040624 - 1e-9);
        EXPECT_LE(r.longitude, 19.094560 + 1e-9);
    });
    EXPECT_GE(placed, NetworksInDemoScenario() - 2) << "networks seen before the first fix may have no place";
    // The scenario is read while the program's globals are built: its WPA and RSN elements must exist then.
    EXPECT_EQ(wpa, NetworksInDemoScenario(" ie=")) << "every network with a WPA or RSN element is logged as WPA";

    EXPECT_EQ(ReadBytes(dir / "autosave-onexit.qdl"), ReadBytes(log)) << "the exit autosave is the whole log";
    CNetworkLog timed;
    EXPECT_EQ(timed.LoadFile(Utf8ToWide((dir / "autosave-timed.qdl").string())).status, LogReadStatus::Read);
    EXPECT_GT(timed.RecordCount(), 0u);
    EXPECT_TRUE(fs::exists(dir / "registry.reg")) << "the settings are saved at the end of the run";
    logged.Clear();
}

// The demo stores its adapter and switches in a file of its own, beside the real settings, which the
// next real run reads untouched.
TEST_F(ScanDemo, TheDemoKeepsItsSettingsApartFromTheRealOnes)
{
    const fs::path config = dir / "config";
    const std::string cli = "env XDG_CONFIG_HOME='" + config.string() + "' " + QUENDAL_BINARY_DIR +
                            "/tools/quendal-cli --data-dir '" + dir.string() + "' ";
    const std::string quiet = " > /dev/null 2> '" + (dir / "stderr.txt").string() + "'";
    ASSERT_EQ(std::system((cli + "--demo --clock '2009-03-01 14:05:09' scan --ticks 2" + quiet).c_str()), 0)
        << ReadBytes(dir / "stderr.txt");
    EXPECT_NE(ReadBytes(config / "quendal/demo.reg").find("\"Adapter\"=\"wlan0\""), std::string::npos)
        << ReadBytes(config / "quendal/demo.reg");
    EXPECT_FALSE(fs::exists(config / "quendal/registry.reg")) << "the real settings are left alone";
}

// Starts quendal-cli with stdout on a pipe, so that the test can follow its scan lines.
class CRunningCli {
public:
    CRunningCli(const fs::path& dir, const std::vector<std::string>& arguments)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        std::vector<std::string> argv{std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli", "--registry",
                                      (dir / "registry.reg").string(), "--data-dir", dir.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> args;
            for (std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        m_out = fdopen(out[0], "r");
    }
    ~CRunningCli()
    {
        if (m_out)
            std::fclose(m_out);
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Reads lines until count have come or the output ends; the number read.
    int ReadLines(int count)
    {
        char line[512];
        int read = 0;
        while (read < count && m_out && std::fgets(line, sizeof line, m_out))
            ++read;
        return read;
    }

    pid_t Pid() const { return m_pid; }

    // Sends signal and waits for the end: the exit status, or -1 when a signal ended the program. The
    // lines not read yet are read to the end, so that a program blocked on a full pipe gets to its end.
    int Signal(int signal)
    {
        kill(m_pid, signal);
        while (ReadLines(1000) > 0) {
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    bool m_reaped = false;
};

// --seconds above 4294967 is more milliseconds than 32 bits hold: such a scan must not stop after its
// first tick, but run until it is stopped.
TEST_F(ScanDemo, ALongScanRunsUntilASignalStopsItAndThenSavesEverything)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path log = dir / "drive.qdl";
        CRunningCli cli(
            dir, {"--demo", "--clock", "2009-03-01 14:05:09", "scan", "--seconds", "4294968", "--log", log.string()});
        ASSERT_EQ(cli.ReadLines(20), 20);
        EXPECT_EQ(cli.Signal(signal), 0);
        EXPECT_TRUE(fs::exists(dir / "registry.reg"));
        EXPECT_TRUE(fs::exists(dir / "autosave-onexit.qdl"));
        EXPECT_TRUE(fs::exists(log));
    }
}

TEST_F(ScanDemo, FailedSavesAreToldOnStderrAndTheSettingsFailTheRun)
{
    struct Case {
        const char* name;
        std::string options;
        int status;
        std::string told;
    };
    std::ofstream(dir / "afile") << "a file where a folder should be";
    const std::string blocked = (dir / "afile").string();
    const Case cases[] = {
        {"settings", "--registry '" + blocked + "/registry.reg'", 2, "the settings cannot be saved"},
        {"autosave", "--data-dir '" + blocked + "'", 0, "the autosave " + blocked + "/autosave-onexit.qdl cannot"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCli(c.options + " --demo --clock '2009-03-01 14:05:09' scan --ticks 2"), c.status) << c.name;
        EXPECT_NE(ReadBytes(dir / "stderr.txt").find(c.told), std::string::npos) << c.name;
    }
}

// Two programs on one data folder or one settings file: the later one's saves once replaced the earlier
// one's. While a scan runs, a second scan and a window on its data folder or on its settings file name
// it and stop with status 2, the window after a message box, and leave its files alone.
TEST_F(ScanDemo, ASecondProgramOnTheFilesOfARunningScanNamesItAndStops)
{
    CRunningCli first(dir, {"--demo", "--clock", "2009-03-01 14:05:09", "scan", "--seconds", "4294968"});
    ASSERT_EQ(first.ReadLines(5), 5);
    const std::string holder = " is in use by quendal-cli (process " + std::to_string(first.Pid()) + ")";
    const fs::path other = dir / "other";
    const fs::path dumps = dir / "dumps";
    fs::create_directories(other);
    fs::create_directories(dumps);
    std::ofstream(dumps / "box.script") << "windows " << (dumps / "box.jsonl").string() << "\nkey Return\n";
    struct Case {
        std::string name;
        fs::path dataDir;
        fs::path registry;
        std::string held;
    };
    for (const Case& c : {
             Case{"its data folder", dir, other / "registry.reg", dir.string() + holder},
             Case{"its settings file", other, dir / "registry.reg", (dir / "registry.reg").string() + holder},
         }) {
        const std::string files = " --registry '" + c.registry.string() + "' --data-dir '" + c.dataDir.string() +
                                  "' --demo --clock '2009-03-01 14:05:09' ";
        const std::string told = " 2> '" + (dumps / "stderr.txt").string() + "'";
        int scan = std::system(
            (std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli" + files + "scan --ticks 3" + told).c_str());
        EXPECT_EQ(WIFEXITED(scan) ? WEXITSTATUS(scan) : -1, 2) << c.name;
        EXPECT_NE(ReadBytes(dumps / "stderr.txt").find(c.held), std::string::npos) << ReadBytes(dumps / "stderr.txt");

        fs::remove(dumps / "box.jsonl");
        int window = std::system((std::string(QUENDAL_BINARY_DIR) + "/app/quendal --display headless" + files +
                                  "--script '" + (dumps / "box.script").string() + "'" + told)
                                     .c_str());
        EXPECT_EQ(WIFEXITED(window) ? WEXITSTATUS(window) : -1, 2) << c.name;
        const std::string box = ReadBytes(dumps / "box.jsonl");
        EXPECT_NE(box.find("\"message\":\""), std::string::npos) << box;
        EXPECT_NE(box.find(holder), std::string::npos) << box;
        EXPECT_TRUE(fs::is_empty(other)) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "registry.reg")) << "nobody saved the running scan's settings";
    EXPECT_FALSE(fs::exists(dir / "autosave-onexit.qdl"));
    EXPECT_EQ(first.Signal(SIGTERM), 0);
    EXPECT_TRUE(fs::exists(dir / "registry.reg"));
    EXPECT_TRUE(fs::exists(dir / "autosave-onexit.qdl"));
}

// A receiver's fix that is older than the poll takes gives no position: until one is taken, the scan
// line says there is no fix, not a fix at 0, 0.
TEST_F(ScanDemo, AFixWithoutAPositionIsNoFix)
{
    struct Case {
        std::string track;
        std::string told;
    };
    for (const Case& c : {
             Case{"quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n", "GPS no fix, 9 satellites in view\n"},
             Case{"quendal-track 1\nline 0 10000 50 47.5 19.04 47.5 19.04 1.2 6 9 1\n",
                  "GPS fix 47.500000 19.040000, 6 of 9 satellites\n"},
         }) {
        std::ofstream(dir / "track.trk") << c.track;
        ASSERT_EQ(RunCli("--demo --gps sim:'" + (dir / "track.trk").string() +
                         "' --clock '2009-03-01 14:05:09' scan --ticks 2"),
                  0);
        const std::string lines = ReadBytes(dir / "stdout.txt");
        EXPECT_NE(lines.find(c.told), std::string::npos) << lines;
        EXPECT_EQ(lines.find("GPS fix 0.000000"), std::string::npos) << lines;
    }
}

TEST_F(ScanDemo, UsageErrorsExitWithOne)
{
    EXPECT_EQ(RunCli("--demo scan --ticks 0"), 1);
    EXPECT_EQ(RunCli("--demo scan --ticks 3 --seconds 3"), 1);
    EXPECT_EQ(RunCli("--demo scan --frobnicate"), 1);
    EXPECT_EQ(RunCli("--demo --clock yesterday scan --ticks 1"), 1);
    EXPECT_EQ(RunCli("--wlan wifi scan --ticks 1"), 1);
    EXPECT_EQ(RunCli("--gps serial --demo scan --ticks 1"), 1);
}

TEST_F(ScanDemo, BadGpsdAddressesExitWithOneAndABracketedIpv6OneScans)
{
    for (const char* gps : {"gpsd:", "gpsd:h:0", "gpsd:h:99999", "gpsd:h:abc", "'gpsd:[::1'", "'gpsd:[zz]'"}) {
        EXPECT_EQ(RunCli(std::string("--demo --gps ") + gps + " scan --ticks 1"), 1) << gps;
        EXPECT_NE(ReadBytes(dir / "stderr.txt").find("--gps"), std::string::npos) << gps;
    }
    EXPECT_EQ(RunCli("--demo --gps 'gpsd:[::1]:1' scan --ticks 1"), 0) << ReadBytes(dir / "stderr.txt");
}

// A backend file that cannot be played stops the program before it scans, whichever backend reads it.
TEST_F(ScanDemo, BadBackendFilesExitWithTwoNamingTheLine)
{
    std::ofstream(dir / "bad.scn") << "driver ok\nnetwork 00:11:22:33:44:55 channel=99\n";
    std::ofstream(dir / "bad.trk") << "quendal-track 1\n0 91 19 1 7 11 1\n";
    const struct {
        std::string options;
        std::string message;
    } cases[] = {
        {"--wlan sim:'" + (dir / "bad.scn").string() + "'", (dir / "bad.scn").string() + ":2: "},
        {"--demo --gps sim:'" + (dir / "bad.trk").string() + "'", (dir / "bad.trk").string() + ":2: latitude"},
        {"--demo --wlan sim:'" + (dir / "missing.scn").string() + "'", (dir / "missing.scn").string()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunCli(c.options + " scan --ticks 1"), 2) << c.options;
        std::string stderrText = ReadBytes(dir / "stderr.txt");
        EXPECT_NE(stderrText.find(c.message), std::string::npos) << stderrText;
        EXPECT_EQ(ReadBytes(dir / "stdout.txt"), "") << "nothing was scanned";
    }
}

} // namespace
