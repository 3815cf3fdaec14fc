/*
 * Checks how the --gps and --demo settings choose a backend, and what that backend reports.
 * Options builds the settings, CreateGpsBackend turns them into a backend or null, and the fixture
 * supplies a virtual clock so that ten minutes of driving can be sampled at once. Choices that
 * cannot be used must give null and say why on standard error.
 */
#include "platform/gnss/GpsBackends.h"

#include "platform/gnss/CGpsdBackend.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "res/track/TrackResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

PlatformOptions Options(const std::string& gps, bool demo = false)
{
    PlatformOptions options;
    options.gps = gps;
    // The text gpsd stands for the setting left at its default, and anything else counts as given.
    // So Options("gpsd", true) gets the demo drive, while Options("none", true) keeps none.
    options.gpsGiven = gps != "gpsd";
    options.demo = demo;
    return options;
}

class GpsBackendsTest : public testing::Test {
protected:
    GpsBackendsTest() { SetPlatformClock(&m_clock); }
    ~GpsBackendsTest() override { SetPlatformClock(nullptr); }

    // Samples the backend once a second over the ten minutes of the demo drive.
    std::vector<std::pair<uint32_t, GpsReport>> Drive(IGpsBackend* backend)
    {
        std::vector<std::pair<uint32_t, GpsReport>> reports;
        // Both ends are included, which makes 601 samples. The clock moves on after each one, so t
        // is the time since the backend was created, provided nothing advanced the clock in
        // between.
        for (uint32_t t = 0; t <= 600000; t += 1000) {
            GpsReport report;
            // Seconds without a report are left out, which lets the first entry show when the
            // receiver first spoke.
            if (backend->LatestReport(&report))
                reports.emplace_back(t, report);
            m_clock.Advance(1000);
        }
        return reports;
    }

    CVirtualClock m_clock{SYSTEMTIME{2024, 5, 0, 17, 10, 0, 0, 0}};
};

TEST_F(GpsBackendsTest, NoneAndUnreadableTracksOpenNothing)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateGpsBackend(Options("none")), nullptr);
    EXPECT_EQ(CreateGpsBackend(Options("none", true)), nullptr) << "--gps given wins over --demo";
    EXPECT_EQ(CreateGpsBackend(Options("sim:/nonexistent/drive.trk")), nullptr);
    EXPECT_EQ(CreateGpsBackend(Options("gpsd:host:notaport")), nullptr);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("GPS track /nonexistent/drive.trk: No such file"), std::string::npos) << messages;
    EXPECT_NE(messages.find("--gps gpsd:host:notaport"), std::string::npos) << messages;
}

TEST_F(GpsBackendsTest, SimReplaysTheTrackFile)
{
    std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "GpsBackendsTest.trk";
    std::ofstream(path) << "quendal-track 1\n0 47.5 19.0 1.2 7 11 1\n";
    std::unique_ptr<IGpsBackend> backend = CreateGpsBackend(Options("sim:" + path.string()));
    // The file is gone before the first report, so the backend cannot depend on opening the path
    // again.
    std::filesystem::remove(path);
    ASSERT_NE(backend, nullptr);
    GpsReport report;
    ASSERT_TRUE(backend->LatestReport(&report));
    EXPECT_DOUBLE_EQ(report.latitude, 47.5);
}

TEST_F(GpsBackendsTest, DemoDriveKeepsItsTimeline)
{
    // Registration comes before creation so that the demo track can be found.
    RegisterTrackResources();
    std::unique_ptr<IGpsBackend> backend = CreateGpsBackend(Options("gpsd", true));
    ASSERT_NE(backend, nullptr);
    auto reports = Drive(backend.get());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().first, 4000u) << "first fix";
    EXPECT_EQ(reports.back().first, 600000u) << "last fix";
    EXPECT_DOUBLE_EQ(reports.front().second.latitude, 47.49790);
    // Four seconds at 0.000106 degrees each: 19.04020 + 0.000424 = 19.040624.
    EXPECT_NEAR(reports.front().second.longitude, 19.04020 + 4 * 0.000106, 1e-9);

    for (auto& [t, report] : reports) {
        SCOPED_TRACE(t);
        // An age of 0 is required in the tunnel as well, so the track needs a point for every
        // sampled second there too.
        EXPECT_EQ(report.ageMs, 0u) << "a fix every second";
        // The end is exclusive: samples from 250000 to 274000 have no fix, and the one at 275000
        // has it again.
        bool tunnel = t >= 250000 && t < 275000;
        EXPECT_EQ(report.hasFix, !tunnel);
        if (tunnel)
            continue;
        EXPECT_EQ(report.quality, 1u);
        EXPECT_GE(report.hdop, 0.9f);
        EXPECT_LE(report.hdop, 2.5f);
        EXPECT_GE(report.satellitesUsed, 5u);
        EXPECT_LE(report.satellitesUsed, 9u);
        EXPECT_GE(report.satellitesInView, 10u);
        EXPECT_LE(report.satellitesInView, 12u);
        if (t <= 300000) {
            EXPECT_DOUBLE_EQ(report.latitude, 47.49790) << "east along the street";
            // At the turn, t = 300000, this comes to 19.04020 + 0.0318 = 19.0720.
            EXPECT_NEAR(report.longitude, 19.04020 + 0.000106 * t / 1000, 1e-6);
        } else {
            EXPECT_GT(report.latitude, 47.49790) << "north-east after the turn";
        }
    }
}

} // namespace
