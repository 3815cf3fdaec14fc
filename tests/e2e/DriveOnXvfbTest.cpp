// A drive across the pages in the real SDL window on Xvfb, through xdotool's clicks at the window's
// scale of 2 and its typing: a log loaded, Options changed, the log saved and exported, cleared and
// merged back, Suspend and Resume, the screen turned, then Exit. The sound is on and SDL has no audio
// device: the chimes of the new open network are dropped and the run goes on. What the run did is read
// from the files it leaves.

#include "CQuendalRun.h"
#include "CXvfbRun.h"
#include "DriveScenario.h"
#include "LogDump.h"
#include "ScreenPoints.h"

#include "tests/netlog/ExternalTool.h"

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the window scans: an open network that the seed log does not hold, new at each scan after a clear.
constexpr const char* kWindowScenario = "adapter wlan0 wireless\n"
                                        "network 00:1a:2b:00:00:09 ssid=\"Window-Open\" channel=9 signal=-52\n";

class DriveOnXvfb : public CXvfbRun {
protected:
    void SetUp() override
    {
        CXvfbRun::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        std::ofstream(dir / "scenario.scn") << kScenario;
        std::ofstream(dir / "window.scn") << kWindowScenario;
        std::ofstream(dir / "track.trk") << kTrack;
        std::ofstream(dir / "registry.reg") << "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n\"SoundOff\"=dword:00000000\n";
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A click at a pixel of the 240 x 268 screen.
    void Click(ScreenPoint point) const
    {
        EXPECT_EQ(Xdotool("search --onlyvisible --name '^Quendal$' mousemove --window %1 " +
                          std::to_string(2 * point.x) + " " + std::to_string(2 * point.y) + " click 1"),
                  0)
            << point.x << " " << point.y;
    }

    // A path typed into the file dialog's name field, taken with Return.
    void Choose(const std::string& name) const
    {
        EXPECT_EQ(Xdotool("type --delay 2 '" + Path(name) + "'"), 0);
        EXPECT_EQ(Xdotool("key Return"), 0);
    }

    std::string Cli(const std::string& arguments) const
    {
        int status = 0;
        std::string output = RunTool(std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli " + arguments, &status);
        EXPECT_EQ(status, 0) << arguments << "\n" << output;
        return output;
    }
};

TEST_F(DriveOnXvfb, ALoadedLogIsSavedExportedClearedAndMergedBackWithTheOptionsKept)
{
    // The log of a headless scan of thirty seconds, which the window loads.
    Cli("--wlan sim:'" + Path("scenario.scn") + "' --gps sim:'" + Path("track.trk") + "' --registry '" +
        Path("cli.reg") + "' --data-dir '" + Path("cli") + "' --clock '2009-03-01 14:05:09' scan --seconds 30 --log '" +
        Path("seed.qdl") + "'");

    const pid_t quendal = StartQuendal({"--wlan", "sim:" + Path("window.scn"), "--gps", "sim:" + Path("track.trk")},
                                       "no-such-audio-driver");
    ASSERT_TRUE(WindowShown());
    Click(kLogsTab);
    Click(kLoad);
    Choose("seed.qdl");
    Click(kOptionsTab);
    Click(kFastest);
    Click(kHidePeers);
    Click(kLogsTab);
    Click(kSaveExport);
    Choose("drive.qdl");
    Click(kSaveExport);
    Choose("drive.kml");
    Click(kClear);
    Click(kMerge);
    Choose("drive.qdl");
    // Suspend, then Resume: a click elsewhere between the two keeps them from making a double click.
    Click(kSuspend);
    Click(kLogsTab);
    Click(kSuspend);
    // Ctrl+R turns the screen to the landscape work area, where Exit stands at the right.
    EXPECT_EQ(Xdotool("key ctrl+r"), 0);
    ASSERT_TRUE(WindowSized(640, 376));
    Click(kExitLandscape);
    EXPECT_EQ(Wait(quendal), 0) << ReadBytes(dir / "quendal.txt");

    const std::string settings = ReadBytes(dir / "registry.reg");
    for (const char* value : {"\"ScanSpeed\"=dword:00000001", "\"HidePeer\"=dword:00000001"})
        EXPECT_NE(settings.find(value), std::string::npos) << value << " in\n" << settings;
    // The seed's networks as it had them, first-seen dates and all, in the saved log and, after the clear
    // and the merge, in the autosave at exit; the window's own scans may have added Window-Open.
    const std::map<std::string, std::string> seeded = FirstSeenByMac(Cli("dump '" + Path("seed.qdl") + "'"));
    ASSERT_EQ(seeded.size(), kNames.size());
    for (const char* file : {"drive.qdl", "autosave-onexit.qdl"}) {
        const std::map<std::string, std::string> kept = FirstSeenByMac(Cli("dump '" + Path(file) + "'"));
        for (const auto& [mac, firstSeen] : seeded)
            EXPECT_EQ(kept.count(mac) ? kept.at(mac) : "missing", firstSeen) << mac << " in " << file;
    }
    REQUIRE_TOOLS("xmllint");
    int status = 0;
    const std::string checked = RunTool("xmllint --noout '" + Path("drive.kml") + "'", &status);
    EXPECT_EQ(status, 0) << checked;
}

} // namespace
