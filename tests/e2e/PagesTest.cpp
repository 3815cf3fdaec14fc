// The Options and Logs pages in the real quendal on the headless screen: taps on their controls, the
// window tree read back, and the settings file and the log files that the run leaves.

#include "CQuendalRun.h"
#include "ScreenPoints.h"

#include "netlog/CNetworkLog.h"
#include "platform/sys/CodePage.h"
#include "tests/netlog/ExternalTool.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A tap on a tab or a button of the main window, with the time the window takes to answer it.
std::string Tapped(ScreenPoint point)
{
    return Tap(point) + "wait 100\n";
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Runs without a wireless adapter and on a fixed position unless a test gives the demo's files.
class Pages : public CQuendalRun {
protected:
    void SetUp() override
    {
        CQuendalRun::SetUp();
        Write("scenario.scn", "adapter eth0 wired\n");
        Write("track.trk", "quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n");
    }

    // The screen rectangles of a page's controls by id, from a first run that only opens the page.
    std::map<int, Rect> ControlsOf(const std::string& tab, int templateId)
    {
        EXPECT_EQ(Run("wait 100\n" + tab + "windows " + Path("layout.jsonl") + "\n"), 0);
        const std::vector<DumpedWindow> windows = Windows("layout.jsonl");
        const std::string page = Find(windows, "template", std::to_string(templateId))["hwnd"];
        std::map<int, Rect> controls;
        for (const DumpedWindow& w : windows)
            if (w["parent"] == page)
                controls[std::stoi(w["id"])] = RectOf(w, "rect");
        return controls;
    }

    // A tap x pixels from the control's left edge, halfway down.
    static std::string TapAt(const Rect& control, int x)
    {
        return "tap " + std::to_string(control[0] + x) + " " + std::to_string((control[1] + control[3]) / 2) +
               "\nwait 100\n";
    }
    static std::string TapCentre(const Rect& control) { return TapAt(control, (control[2] - control[0]) / 2); }

    // The save dialog from the button: the 1-based type, then the path typed and taken. From the name
    // field, Tab goes to OK, Cancel, the folder list and the type list.
    static std::string SaveAs(const Rect& saveButton, int type, const fs::path& path)
    {
        std::string script = TapCentre(saveButton);
        if (type > 1) {
            script += "key Tab\nkey Tab\nkey Tab\nkey Tab\n";
            for (int i = 1; i < type; ++i)
                script += "key Down\n";
            script += "key Tab\n";
        }
        return script + "type " + path.string() + "\nkey Return\nwait 100\n";
    }

    // The data of a value of the settings file, as it stands there.
    std::string Stored(const std::string& name) const
    {
        const std::string file = ReadBytes(dir / "registry.reg");
        const size_t at = file.find(name + "=");
        return at == std::string::npos ? "" : file.substr(at + name.size() + 1, 14);
    }

    std::string Demo(const char* file) const { return (fs::path(QUENDAL_SOURCE_DIR) / "res" / file).string(); }
};

TEST_F(Pages, OptionsShowEachChangeAtOnceAndTheSettingsFileHasThemAfterExit)
{
    std::map<int, Rect> c = ControlsOf(Tapped(kOptionsTab), IDD_OPTIONS);
    for (int id :
         {IDC_ABOUT, IDC_SPEED_SLIDER, IDC_FONT_SLIDER, IDC_HIDE_PEERS, IDC_HIDE_SECURED, IDC_SOUND_OFF, IDC_GPS_OFF})
        ASSERT_EQ(c.count(id), 1u) << id;
    std::string script = std::string("wait 100\nwindows ") + Path("start.jsonl") + "\n" + Tapped(kOptionsTab) +
                         TapAt(c[IDC_SPEED_SLIDER], 75) + "windows " + Path("fastest.jsonl") + "\n" +
                         TapAt(c[IDC_SPEED_SLIDER], 5) + "windows " + Path("slowest.jsonl") + "\n" +
                         TapAt(c[IDC_FONT_SLIDER], 71);
    for (int id : {IDC_HIDE_PEERS, IDC_HIDE_SECURED, IDC_SOUND_OFF, IDC_GPS_OFF})
        script += TapAt(c[id], 8);
    script += "windows " + Path("switches.jsonl") + "\n" + Tapped(kScannerTab) + "wait 1000\nwindows " +
              Path("scanner.jsonl") + "\n" + Tapped(kOptionsTab) + TapCentre(c[IDC_ABOUT]) + "windows " +
              Path("about.jsonl") + "\nkey Return\nwait 100\n";
    ASSERT_EQ(Run(script), 0) << ReadBytes(dir / "stderr.txt");

    EXPECT_EQ(Find(Windows("fastest.jsonl"), "id", IDC_SPEED_TEXT)["text"], Quoted("Fastest"));
    EXPECT_EQ(Find(Windows("slowest.jsonl"), "id", IDC_SPEED_TEXT)["text"], Quoted("Slowest"));
    const std::vector<DumpedWindow> switches = Windows("switches.jsonl");
    const std::pair<int, const char*> captions[] = {{IDC_HIDE_PEERS, "Hide peers"},
                                                    {IDC_HIDE_SECURED, "Hide secure"},
                                                    {IDC_SOUND_OFF, "Open Net. sound on"},
                                                    {IDC_GPS_OFF, "GPS off"}};
    for (const auto& [id, caption] : captions)
        EXPECT_EQ(Find(switches, "id", std::to_string(id))["text"], Quoted(caption)) << id;

    // The list takes the 20-pixel font at its next paint, the GPS status reads "GPS off" at the next refresh.
    const std::vector<DumpedWindow> start = Windows("start.jsonl");
    const std::vector<DumpedWindow> scanner = Windows("scanner.jsonl");
    EXPECT_GT(std::stoi(Find(scanner, "class", Quoted("SysListView32"))["row"]),
              std::stoi(Find(start, "class", Quoted("SysListView32"))["row"]));
    Find(scanner, "text", Quoted("GPS off"));

    const std::vector<DumpedWindow> about = Windows("about.jsonl");
    const DumpedWindow box = Find(about, "class", Quoted("QuendalMessageBox"));
    EXPECT_EQ(box["text"], Quoted("Quendal"));
    const std::string message = box["message"];
    EXPECT_TRUE(message.starts_with("\"Quendal 1.6.2\\u000aWiFi Mapper by the Quendal developers\\u000a")) << message;
    EXPECT_TRUE(message.ends_with(QUENDAL_SOURCE_DIR "/docs\\u000abased on Lurvane 1.5\\u000a\"")) << message;

    EXPECT_EQ(Stored("\"ScanSpeed\""), "dword:00000005");
    EXPECT_EQ(Stored("\"FontSize\""), "dword:00000014");
    EXPECT_EQ(Stored("\"HidePeer\""), "dword:00000001");
    EXPECT_EQ(Stored("\"HideWEP\""), "dword:00000001");
    EXPECT_EQ(Stored("\"SoundOff\""), "dword:00000000");
    EXPECT_EQ(Stored("@"), "dword:00000001");
}

TEST_F(Pages, LogsSaveEveryFormatThroughTheSaveDialogAndLoadOnlyALogFile)
{
    std::map<int, Rect> c = ControlsOf(Tapped(kLogsTab), IDD_LOGS);
    for (int id : {IDC_LOAD, IDC_SAVE_EXPORT, IDC_EXPORT_OPEN, IDC_EXPORT_WEP, IDC_EXPORT_WPA})
        ASSERT_EQ(c.count(id), 1u) << id;
    Write("bad.qdl", std::string("QDL01\x01\x00\x00\x00", 9));
    // Ninety seconds of the demo drive give networks of every security class with positions.
    std::string script =
        std::string("wait 90000\n") + Tapped(kLogsTab) + SaveAs(c[IDC_SAVE_EXPORT], 1, dir / "log.qdl") +
        SaveAs(c[IDC_SAVE_EXPORT], 2, dir / "map.kml") + SaveAs(c[IDC_SAVE_EXPORT], 6, dir / "map.ov2") +
        SaveAs(c[IDC_SAVE_EXPORT], 3, dir / "points.wpt") + SaveAs(c[IDC_SAVE_EXPORT], 5, dir / "kismet.csv") +
        SaveAs(c[IDC_SAVE_EXPORT], 4, dir / "garmin.csv") + SaveAs(c[IDC_SAVE_EXPORT], 5, dir / "same.csv") +
        SaveAs(c[IDC_SAVE_EXPORT], 4, dir / "same.csv") + "key Return\nwait 100\n";
    for (int id : {IDC_EXPORT_OPEN, IDC_EXPORT_WEP, IDC_EXPORT_WPA})
        script += TapAt(c[id], 8);
    // With the scans suspended, what the load leaves in the log is what a save finds: an empty log writes
    // nothing.
    script += SaveAs(c[IDC_SAVE_EXPORT], 2, dir / "none.kml") + Tapped(kSuspend) + TapCentre(c[IDC_LOAD]) + "type " +
              (dir / "bad.qdl").string() + "\nkey Return\nwait 100\n" +
              SaveAs(c[IDC_SAVE_EXPORT], 1, dir / "after.qdl");
    ASSERT_EQ(Run(script, "--wlan sim:'" + Demo("scenario/demo.scn") + "' --gps sim:'" + Demo("track/demo.trk") + "'"),
              0)
        << ReadBytes(dir / "stderr.txt");

    CNetworkLog& log = theNetworkLog;
    log.Clear();
    log.LoadFile(Utf8ToWide((dir / "log.qdl").string()));
    EXPECT_GT(log.RecordCount(), 5u);
    log.Clear();

    EXPECT_TRUE(ReadBytes(dir / "kismet.csv").starts_with("Network;NetType;ESSID;"));
    EXPECT_FALSE(ReadBytes(dir / "garmin.csv").empty());
    EXPECT_FALSE(ReadBytes(dir / "garmin.csv").starts_with("Network;"));
    EXPECT_EQ(ReadBytes(dir / "same.csv"), ReadBytes(dir / "garmin.csv"));
    EXPECT_NE(ReadBytes(dir / "map.kml").find("<Placemark>"), std::string::npos);
    EXPECT_TRUE(ReadBytes(dir / "none.kml").starts_with("<?xml"));
    EXPECT_EQ(ReadBytes(dir / "none.kml").find("<Placemark>"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "after.qdl"));

    REQUIRE_TOOLS("gpsbabel");
    for (auto [format, file] : {std::pair{"kml", "map.kml"}, {"tomtom", "map.ov2"}, {"ozi", "points.wpt"}}) {
        int status = 0;
        const std::string rows = GpsbabelAsCsv(format, (dir / file).string(), &status);
        EXPECT_EQ(status, 0) << file << rows;
        EXPECT_GT(std::count(rows.begin(), rows.end(), '\n'), 5) << file << rows;
    }
}

// A save that writes nothing says why in a message box, in the active language, under the file's path;
// an extension in capitals saves as the lower-case one does.
TEST_F(Pages, ASaveThatWritesNothingSaysWhyInTheActiveLanguage)
{
    REQUIRE_TOOLS("prlimit");
    // Two hundred networks, fifty at a time as a scan holds them: after eight seconds a log of them is
    // 27 009 bytes.
    std::string scenario = "adapter wlan0 wireless\n";
    for (int i = 0; i < 200; ++i) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "network 00:1a:2b:00:00:%02x ssid=\"Net-%d\" channel=6 signal=-60 time=%d-%ds\n", i, i,
                      i / 50 * 2, i / 50 * 2 + 2);
        scenario += line;
    }
    Write("scenario.scn", scenario);
    Write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n\"Language\"=dword:00000006\n");
    std::map<int, Rect> c = ControlsOf(Tapped(kLogsTab), IDD_LOGS);
    ASSERT_EQ(c.count(IDC_SAVE_EXPORT), 1u);
    const std::string told = "windows " + Path("told.jsonl") + "\nkey Return\nwait 100\n";
    struct Case {
        const char* name;
        std::string steps;
        std::string launcher;
        std::string message; // empty: no message box
    };
    const Case cases[] = {
        {"an extension in capitals", SaveAs(c[IDC_SAVE_EXPORT], 1, dir / "DRIVE.KML") + told, "", ""},
        {"an extension the page does not know", SaveAs(c[IDC_SAVE_EXPORT], 2, dir / "drive.txt") + told, "",
         Path("drive.txt") + "\\u000aNicht gespeichert: Der Name muss auf .qdl, .kml, .wpt oder .ov2 enden, oder auf "
                             ".csv mit einem CSV-Typ."},
        // A limit of 16 KiB on every file the program writes stands for a disk that has 16 KiB left: the
        // window dump fits, the log does not.
        {"a full disk", SaveAs(c[IDC_SAVE_EXPORT], 1, dir / "drive.qdl") + told, "prlimit --fsize=16384",
         Path("drive.qdl") + "\\u000aNicht gespeichert: Der Datentr\u00e4ger ist voll."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove(dir / "told.jsonl");
        ASSERT_EQ(Run("wait 9000\n" + Tapped(kLogsTab) + k.steps, "", k.launcher), 0) << ReadBytes(dir / "stderr.txt");
        const std::vector<DumpedWindow> windows = Windows("told.jsonl");
        std::string message;
        for (const DumpedWindow& w : windows)
            if (w["class"] == Quoted("QuendalMessageBox"))
                message = w["message"];
        EXPECT_EQ(message, k.message.empty() ? "" : Quoted(k.message));
    }
    EXPECT_TRUE(ReadBytes(dir / "DRIVE.KML").starts_with("<?xml"));
    EXPECT_FALSE(fs::exists(dir / "drive.txt"));
    EXPECT_FALSE(fs::exists(dir / "drive.qdl"));
}

TEST_F(Pages, ClosingTheProgramOverAnOpenDialogStillSavesTheSettingsAndTheLog)
{
    const Rect about = ControlsOf(Tapped(kOptionsTab), IDD_OPTIONS)[IDC_ABOUT];
    std::map<int, Rect> logs = ControlsOf(Tapped(kLogsTab), IDD_LOGS);
    Write("kept.qdl", "");
    struct Case {
        const char* name;
        std::string steps;
        const char* dialogClass;
    };
    const Case cases[] = {
        {"the About box", Tapped(kOptionsTab) + TapCentre(about), "QuendalMessageBox"},
        {"the open dialog", Tapped(kLogsTab) + TapCentre(logs[IDC_LOAD]), "QuendalFileChooser"},
        {"the overwrite question over the save dialog",
         Tapped(kLogsTab) + TapCentre(logs[IDC_SAVE_EXPORT]) + "type " + Path("kept.qdl") + "\nkey Return\nwait 100\n",
         "QuendalMessageBox"},
    };
    // One network, so that the log has something to autosave.
    Write("scenario.scn", "adapter wlan0 wireless\nnetwork 00:11:22:33:44:55 ssid=\"Cafe\" channel=6 signal=-50\n");
    for (const Case& c : cases) {
        fs::remove(dir / "registry.reg");
        fs::remove(dir / "autosave-onexit.qdl");
        // The script ends with the dialog open: the end of a script closes the program as a signal does.
        ASSERT_EQ(Run("wait 1000\n" + c.steps + "windows " + Path("open.jsonl") + "\n"), 0)
            << c.name << ReadBytes(dir / "stderr.txt");
        EXPECT_EQ(Find(Windows("open.jsonl"), "class", Quoted(c.dialogClass))["visible"], "true") << c.name;
        EXPECT_EQ(Stored("\"ScanSpeed\""), "dword:00000002") << c.name;
        EXPECT_TRUE(fs::exists(dir / "autosave-onexit.qdl")) << c.name;
    }
    EXPECT_EQ(fs::file_size(dir / "kept.qdl"), 0u) << "the file the question was about is not written";
}

} // namespace
