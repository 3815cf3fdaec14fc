// The gpsd backend against a real gpsd, fed by gpsfake on a loopback port. Real time is used here, and
// only here, because a real server runs in it; every wait is bounded.

#include "platform/gnss/CGpsdBackend.h"
#include "tests/RequiredTools.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string Sentence(const std::string& body)
{
    unsigned checksum = 0;
    for (char c : body)
        checksum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", checksum);
    return "$" + body + tail;
}

// Five one-second epochs at 47.4979 N 19.0402 E: 7 satellites used of 11 in view, HDOP 1.3.
std::string NmeaLog()
{
    std::string log;
    for (int second = 0; second < 5; ++second) {
        std::string time = "10000" + std::to_string(second) + ".00";
        log += Sentence("GPGGA," + time + ",4729.8740,N,01902.4120,E,1,07,1.3,110.0,M,40.0,M,,");
        log += Sentence("GPGSA,A,3,01,02,03,04,05,06,07,,,,,,2.0,1.3,1.5");
        for (int group = 0; group < 3; ++group) {
            std::string gsv = "GPGSV,3," + std::to_string(group + 1) + ",11";
            for (int prn = group * 4 + 1; prn <= std::min(group * 4 + 4, 11); ++prn)
                gsv += (prn < 10 ? ",0" : ",") + std::to_string(prn) + ",40,090,35";
            log += Sentence(gsv);
        }
        log += Sentence("GPRMC," + time + ",A,4729.8740,N,01902.4120,E,0.0,0.0,170524,,,A");
    }
    return log;
}

// A loopback port nobody listens on at the moment of asking.
int FreePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

class CGpsdBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOLS("gpsfake", "gpsd");
        m_port = FreePort();
        ASSERT_NE(m_port, 0);
        m_log = std::filesystem::path(testing::TempDir()) / ("CGpsdBackendTest-" + std::to_string(getpid()) + ".nmea");
        std::ofstream(m_log, std::ios::binary) << NmeaLog();
    }

    void TearDown() override
    {
        StopGpsd();
        if (!m_log.empty())
            std::filesystem::remove(m_log);
    }

    // gpsfake replays the log in a loop, a sentence every 0.1 s, to a gpsd of its own on our port. Both
    // run in a process group of their own, so that stopping it stops exactly them.
    void StartGpsd()
    {
        std::string port = std::to_string(m_port);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setpgid(0, 0);
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("gpsfake", "gpsfake", "-q", "-c", "0.1", "-P", port.c_str(), m_log.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid, pid);
        m_gpsfake = pid;
    }

    void StopGpsd()
    {
        if (m_gpsfake <= 0)
            return;
        kill(-m_gpsfake, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (waitpid(m_gpsfake, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(-m_gpsfake, SIGKILL);
                waitpid(m_gpsfake, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        // gpsd, gpsfake's child, is in the same group and goes with it; make sure it has. gpsfake leaves
        // its control socket behind when stopped.
        kill(-m_gpsfake, SIGKILL);
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::temp_directory_path(ignored) /
                                    ("gpsfake-" + std::to_string(m_gpsfake) + ".sock"),
                                ignored);
        m_gpsfake = 0;
    }

    static bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    static bool HasFix(CGpsdBackend& backend, GpsReport* report)
    {
        return backend.LatestReport(report) && report->hasFix && report->satellitesKnown && report->hdop > 0;
    }

    int m_port = 0;
    std::filesystem::path m_log;
    pid_t m_gpsfake = 0;
};

TEST_F(CGpsdBackendTest, FollowsGpsdThroughAStopAndARestart)
{
    StartGpsd();
    CGpsdBackend backend("127.0.0.1", std::to_string(m_port));
    GpsReport report;
    ASSERT_TRUE(WaitFor([&] { return HasFix(backend, &report); }, 20s)) << "no fix from gpsd";
    EXPECT_NEAR(report.latitude, 47.4979, 1e-6);
    EXPECT_NEAR(report.longitude, 19.0402, 1e-6);
    EXPECT_FLOAT_EQ(report.hdop, 1.3f);
    EXPECT_EQ(report.satellitesUsed, 7u);
    EXPECT_EQ(report.satellitesInView, 11u);
    EXPECT_NE(report.quality, 0u);

    StopGpsd();
    EXPECT_TRUE(WaitFor([&] { return !backend.LatestReport(&report); }, 10s)) << "the fix outlived gpsd";

    StartGpsd();
    EXPECT_TRUE(WaitFor([&] { return HasFix(backend, &report); }, 30s)) << "no fix after gpsd came back";
    EXPECT_NEAR(report.latitude, 47.4979, 1e-6);
}

TEST_F(CGpsdBackendTest, WithoutGpsdThereIsNothingAndClosingDoesNotWait)
{
    CGpsdBackend backend("127.0.0.1", std::to_string(m_port));
    GpsReport report;
    EXPECT_FALSE(backend.LatestReport(&report));
}

} // namespace
