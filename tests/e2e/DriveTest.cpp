// A whole drive as a wardriver makes it, on the headless screen: the list fills, one network is watched
// in the large view and the history graph, the screen turns, Options change, the scanning is suspended
// and resumed, the log is saved and exported to every type from the Logs page, cleared, loaded and
// merged back, and the program ends. The screen is read through window dumps and pixels, the files
// through quendal-cli and the field's own readers, the settings from the file left after exit.

#include "CQuendalRun.h"
#include "DriveScenario.h"
#include "LogDump.h"
#include "ScreenPoints.h"

#include "platform/gfx/CPngCodec.h"
#include "tests/netlog/ExternalTool.h"

#include <map>
#include <string>
#include <vector>

namespace {

class Drive : public CQuendalRun {
protected:
    void SetUp() override
    {
        CQuendalRun::SetUp();
        Write("scenario.scn", kScenario);
        Write("track.trk", kTrack);
    }

    // The Logs page's Save/Export, through the save dialog: the path typed, the type chosen from the
    // drop-down list (opened upwards over the folder's entries), then Save.
    std::string SaveAs(const std::string& name, int type) const
    {
        return Tap(kSaveExport) + "type " + Path(name) + "\ntap 150 202\ntap 150 " + std::to_string(93 + 15 * type) +
               "\ntap 136 251\nwait 100\n";
    }

    // Load or Merge of the Logs page: the path typed into the open dialog, taken with Return.
    std::string Open(ScreenPoint button, const std::string& name) const
    {
        return Tap(button) + "type " + Path(name) + "\nkey Return\n";
    }

    std::string Dump(const std::string& name) const { return "windows " + Path(name) + "\n"; }

    // quendal-cli dump of a log file: the first-seen date of each network, by MAC address.
    std::map<std::string, std::string> FirstSeen(const std::string& name) const
    {
        int status = 0;
        const std::string dump =
            RunTool(std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli dump '" + Path(name) + "'", &status);
        EXPECT_EQ(status, 0) << name;
        return FirstSeenByMac(dump);
    }
};

// Pixels of the shot inside the rectangle for which the test holds.
template <typename Test> int Count(const CSurface& shot, int left, int top, int right, int bottom, Test test)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = shot.GetPixel(x, y);
            count += test(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
        }
    return count;
}

TEST_F(Drive, AWholeDriveAcrossThePagesKeepsEveryNetworkAndEverySetting)
{
    std::string script = "wait 2000\n" + Dump("start.jsonl") + "wait 3000\n" + Dump("filled.jsonl");
    // The large view and the history graph of the first row, each left by a tap on the page.
    script += Tap(kFirstRow) + Dump("menu.jsonl") + Tap(kMaximize) + "wait 1000\nscreenshot " + Path("large.png") +
              "\n" + Tap(kOnThePage) + "wait 1000\n";
    script += Tap(kFirstRow) + Tap(kHistory) + "wait 3000\nscreenshot " + Path("history.png") + "\n" +
              Dump("history.jsonl") + Tap(kOnThePage) + "wait 1000\n" + Dump("list.jsonl");
    script += "screen 320x188\nwait 1000\n" + Dump("landscape.jsonl") + "screen 240x268\nwait 1000\n";
    // Options: a tap on the speed slider's right end (Fastest), the font slider dragged to 16, peers
    // hidden.
    script += Tap(kOptionsTab) + "wait 100\n" + Tap(kFastest) + "down 110 106\nmove 140 106\nup 140 106\n" +
              Tap(kHidePeers) + "wait 100\n" + Dump("options.jsonl") + Tap(kScannerTab) + "wait 1000\n" +
              Dump("hidden.jsonl");
    // Suspended from 14.2 s to 24.2 s: the network that comes at 20 s waits for the resume.
    script += Tap(kSuspend) + "wait 10000\n" + Dump("suspended.jsonl") + Tap(kSuspend) + "wait 1000\n" +
              Dump("resumed.jsonl");
    script += Tap(kLogsTab) + "wait 100\n" + SaveAs("drive.qdl", 1) + SaveAs("drive.kml", 2) + SaveAs("drive.wpt", 3) +
              SaveAs("garmin.csv", 4) + SaveAs("kismet.csv", 5) + SaveAs("drive.ov2", 6);
    script += Tap(kClear) + Dump("cleared.jsonl") + Open(kLoad, "drive.qdl") + Dump("loaded.jsonl") + "wait 1000\n" +
              Open(kMerge, "drive.qdl") + "wait 1000\n" + Dump("merged.jsonl");
    script += "sounds " + Path("sounds.txt") + "\n" + Tap(kExit) + "wait 1000\n";
    ASSERT_EQ(Run(script), 0) << ReadBytes(dir / "stderr.txt");

    struct ListCase {
        const char* dump;
        const char* rows;
        const char* active;
    };
    for (const ListCase& c :
         {ListCase{"start.jsonl", "4", "\"4/4 active\""}, ListCase{"filled.jsonl", "5", "\"5/5 active\""},
          ListCase{"hidden.jsonl", "4", "\"4/4 active\""}, ListCase{"suspended.jsonl", "4", "\"4/4 active\""},
          ListCase{"resumed.jsonl", "5", "\"5/5 active\""}, ListCase{"cleared.jsonl", "0", "\"5/5 active\""},
          ListCase{"loaded.jsonl", "0", "\"5/5 active\""}, ListCase{"merged.jsonl", "5", "\"5/5 active\""}}) {
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        EXPECT_EQ(Find(windows, "id", IDC_NETWORK_LIST)["rows"], c.rows) << c.dump;
        EXPECT_EQ(Find(windows, "id", IDC_ACTIVE_LABEL)["text"], c.active) << c.dump;
    }
    EXPECT_EQ(Find(Windows("suspended.jsonl"), "id", IDC_SUSPEND)["text"], "\"Resume\"");
    EXPECT_EQ(Find(Windows("resumed.jsonl"), "id", IDC_SUSPEND)["text"], "\"Suspend\"");
    EXPECT_NE(Find(Windows("menu.jsonl"), "class", "\"#32768\"").line.find("\"Maximize\""), std::string::npos);

    // The large view: the signal in digits 100 pixels high, dark on the page's light colour.
    CSurface shot;
    ASSERT_TRUE(CPngCodec::ReadFile(Path("large.png"), &shot));
    EXPECT_GT(Count(shot, 40, 70, 200, 150, [](int r, int g, int b) { return r + g + b < 120; }), 2000);
    // The history graph in place of the list, its newest samples as warm bars at its right edge.
    const std::vector<DumpedWindow> history = Windows("history.jsonl");
    EXPECT_EQ(Find(history, "id", IDC_HISTORY_GRAPH)["visible"], "true");
    EXPECT_EQ(Find(history, "id", IDC_NETWORK_LIST)["visible"], "false");
    ASSERT_TRUE(CPngCodec::ReadFile(Path("history.png"), &shot));
    EXPECT_GT(Count(shot, 195, 50, 235, 135, [](int r, int g, int b) { return r > 200 && g > 100 && b < 80; }), 30);
    EXPECT_EQ(Find(Windows("list.jsonl"), "id", IDC_NETWORK_LIST)["visible"], "true");

    const std::vector<DumpedWindow> landscape = Windows("landscape.jsonl");
    EXPECT_EQ(Find(landscape, "template", IDD_MAIN)["rect"], "[0,0,320,188]");
    EXPECT_EQ(Find(landscape, "id", IDC_EXIT)["rect"], "[244,51,304,73]");

    const std::vector<DumpedWindow> options = Windows("options.jsonl");
    EXPECT_EQ(Find(options, "id", IDC_SPEED_TEXT)["text"], "\"Fastest\"");
    EXPECT_EQ(Find(options, "id", IDC_HIDE_PEERS)["text"], "\"Hide peers\"");
    // The list's rows follow the 16-pixel font.
    EXPECT_EQ(Find(Windows("hidden.jsonl"), "id", IDC_NETWORK_LIST)["row"], "18");

    // The settings as the drive left them; the sound stayed off, as it is by default.
    const std::string settings = ReadBytes(dir / "registry.reg");
    for (const char* value : {"\"ScanSpeed\"=dword:00000001", "\"FontSize\"=dword:00000010",
                              "\"HidePeer\"=dword:00000001", "\"SoundOff\"=dword:00000001", "\"Adapter\"=\"wlan0\""})
        EXPECT_NE(settings.find(value), std::string::npos) << value << " in\n" << settings;
    EXPECT_EQ(ReadBytes(dir / "sounds.txt"), "");

    // Every network reached the saved log, and the log after the load and the merge still holds the
    // networks as they were first seen: the load took the file's records, the merge added no copies.
    const std::map<std::string, std::string> saved = FirstSeen("drive.qdl");
    EXPECT_EQ(saved.size(), kNames.size());
    EXPECT_EQ(FirstSeen("autosave-onexit.qdl"), saved);
    EXPECT_EQ(saved.at("00:1a:2b:00:00:01"), saved.at("02:1a:2b:00:00:04")) << "both seen at the first scan";

    REQUIRE_TOOLS("xmllint", "gpsbabel");
    int status = 0;
    std::string output = RunTool("xmllint --noout '" + Path("drive.kml") + "'", &status);
    EXPECT_EQ(status, 0) << output;
    for (const auto& [format, file] :
         {std::pair{"kml", "drive.kml"}, std::pair{"ozi", "drive.wpt"}, std::pair{"tomtom", "drive.ov2"}}) {
        output = GpsbabelAsCsv(format, Path(file), &status);
        EXPECT_EQ(status, 0) << file << output;
        for (const std::string name : kNames)
            EXPECT_NE(output.find("\"" + name + "\""), std::string::npos) << name << " in " << file << "\n" << output;
        EXPECT_NE(output.find("47.49"), std::string::npos) << "positions of the track in " << file;
    }
    const std::string garmin = ReadBytes(dir / "garmin.csv");
    const std::string kismet = ReadBytes(dir / "kismet.csv");
    EXPECT_TRUE(kismet.starts_with("Network;NetType;ESSID;BSSID;")) << kismet;
    for (const std::string name : kNames) {
        EXPECT_NE(garmin.find(", \"" + name + "\""), std::string::npos) << name << " in\n" << garmin;
        EXPECT_NE(kismet.find(";" + name + ";"), std::string::npos) << name << " in\n" << kismet;
    }
}

} // namespace

TEST_F(Drive, EachNewOpenNetworkChimesOnceUnlessTheSoundIsOff)
{
    // Two open access points, the second from 5 s; a secured pair; an open peer that is hidden; the first
    // network out of range from 3 s to 6 s and back, which is no new network.
    Write("scenario.scn", "adapter wlan0 wireless\n"
                          "network 00:1a:2b:00:00:01 ssid=\"Corner-Open\" channel=6 signal=-48 time=0-3s\n"
                          "network 00:1a:2b:00:00:01 ssid=\"Corner-Open\" channel=6 signal=-48 time=6s-60s\n"
                          "network 00:1a:2b:00:00:02 ssid=\"Home-WPA2\" channel=11 privacy=on ie=rsn signal=-60\n"
                          "network 00:1a:2b:00:00:03 ssid=\"Old-WEP\" channel=1 privacy=on signal=-75\n"
                          "network 02:1a:2b:00:00:04 ssid=\"Open-Peer\" channel=3 mode=adhoc signal=-66\n"
                          "network 00:1a:2b:00:00:05 ssid=\"Late-Open\" channel=9 signal=5s:-70,60s:-70\n");
    struct Case {
        const char* name;
        const char* settings;
        std::string taps;
        const char* sounds;
    };
    const Case cases[] = {
        {"sound on", "\"SoundOff\"=dword:00000000\n\"HidePeer\"=dword:00000001\n", "", "750 157\n5250 157\n"},
        {"sound off by default", "\"HidePeer\"=dword:00000001\n", "", ""},
        // Turned on from the Options page at 2 s: only the networks found after it chime.
        {"turned on at 2 s", "\"HidePeer\"=dword:00000001\n",
         Tap(kOptionsTab) + "wait 100\n" + Tap(kSoundSwitch) + Tap(kScannerTab), "5250 157\n"},
    };
    for (const Case& c : cases) {
        Write("registry.reg", std::string("[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n") + c.settings);
        ASSERT_EQ(Run("wait 2000\n" + c.taps + "wait 6000\nsounds " + Path("sounds.txt") + "\n"), 0)
            << c.name << ReadBytes(dir / "stderr.txt");
        EXPECT_EQ(ReadBytes(dir / "sounds.txt"), c.sounds) << c.name;
    }
}
