// The Scanner page in the running program: four networks of a scenario of the test's own, the list,
// its two labels and its column widths, the pop-up menu, the large view and the history graph, read
// through window dumps and screenshots.

#include "CQuendalRun.h"

#include "netlog/CNetworkLog.h"
#include "platform/base/Gcc12FalsePositives.h"
#include "platform/gfx/CPngCodec.h"
#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// An open access point the adapter is associated with, a WPA2 one, an ad hoc peer, and an open one
// out of range after two seconds.
constexpr const char* kNeighbourhood = "adapter wlan0 wireless\n"
                                       "network 00:1a:2b:3c:4d:01 ssid=\"Cafe\" channel=6 signal=-48\n"
                                       "network 00:1a:2b:3c:4d:02 ssid=\"Secure\" channel=11 privacy=on ie=rsn "
                                       "signal=-70\n"
                                       "network 02:1a:2b:3c:4d:03 ssid=\"Peer\" channel=1 mode=adhoc signal=-60\n"
                                       "network 00:1a:2b:3c:4d:04 ssid=\"Gone\" channel=3 signal=-75 time=0-2s\n"
                                       "associate wlan0 00:1a:2b:3c:4d:01\n";
constexpr const char* kTrack = "quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n";

class ScannerPage : public CQuendalRun {
protected:
    void SetUp() override
    {
        CQuendalRun::SetUp();
        Write("scenario.scn", kNeighbourhood);
        Write("track.trk", kTrack);
    }

    void Settings(const std::string& values)
    {
        Write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n" + values);
    }

    // Where the list stands on the screen after the first scans, read from a run of its own.
    struct ListGeometry {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int header = 0;
        int row = 0;
        // A point in the Name cell of the row.
        std::string RowPoint(int index) const
        {
            return std::to_string(left + 20) + " " + std::to_string(top + header + row * index + row / 2);
        }
    };
    GCC_12_FALSE_POSITIVES_BEGIN
    static ListGeometry GeometryOf(const DumpedWindow& list)
    {
        ListGeometry g;
        std::sscanf(list["rect"].c_str(), "[%d,%d,%d,%d]", &g.left, &g.top, &g.right, &g.bottom);
        g.header = std::stoi("0" + list["header"]);
        g.row = std::stoi("0" + list["row"]);
        return g;
    }
    GCC_12_FALSE_POSITIVES_END
    ListGeometry MeasureList()
    {
        EXPECT_EQ(Run("wait 3000\nwindows " + Path("measure.jsonl") + "\n"), 0) << ReadBytes(dir / "stderr.txt");
        return GeometryOf(Find(Windows("measure.jsonl"), "id", IDC_NETWORK_LIST));
    }

    static int CountPixels(const CSurface& shot, int left, int top, int right, int bottom, uint32_t rgb)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += shot.GetPixel(x, y) == rgb;
        return n;
    }
};

TEST_F(ScannerPage, ListsTheNetworksWithTheirCountsAndTheColumnWidthsOfTheFontSize)
{
    struct Case {
        const char* fontSize;
        const char* columns;
    };
    const Case cases[] = {
        {"0000000c", "[60,40,36,48,42,108,48,48,120,120,96,96]"},
        {"00000012", "[90,54,54,72,63,162,72,72,180,180,144,144]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        Settings(std::string("\"FontSize\"=dword:") + c.fontSize + "\n");
        ASSERT_EQ(Run("wait 3000\nwindows " + Path("run.jsonl") + "\nscreenshot " + Path("run.png") + "\n"), 0)
            << ReadBytes(dir / "stderr.txt");
        const std::vector<DumpedWindow> windows = Windows("run.jsonl");
        const DumpedWindow list = Find(windows, "id", IDC_NETWORK_LIST);
        EXPECT_EQ(list["rows"], "4");
        EXPECT_EQ(list["visible"], "true");
        EXPECT_EQ(list["columns"], c.columns);
        EXPECT_EQ(Find(windows, "id", IDC_ACTIVE_LABEL)["text"], "\"3/4 active\"");
        EXPECT_EQ(Find(windows, "id", IDC_GPS_LABEL)["text"], "\"GPS Sat.: 6/9 (Fix)\"");
        EXPECT_EQ(Find(windows, "id", IDC_HISTORY_GRAPH)["visible"], "false");
    }
    // Only the open network at -48 dBm has a name of pure green: the peer at -60 dBm is paler.
    CSurface shot;
    ASSERT_TRUE(CPngCodec::ReadFile(Path("run.png"), &shot));
    const ListGeometry g = GeometryOf(Find(Windows("run.jsonl"), "id", IDC_NETWORK_LIST));
    const int rowsTop = g.top + g.header;
    EXPECT_GT(CountPixels(shot, g.left, rowsTop, g.right, rowsTop + 4 * g.row, 0x00FF00), 0);
    EXPECT_GT(CountPixels(shot, g.left, rowsTop, g.right, rowsTop + 4 * g.row, 0x3CFF3C), 0);
}

TEST_F(ScannerPage, HideFiltersLeaveOutPeersAndSecuredNetworks)
{
    Settings("\"HidePeer\"=dword:00000001\n\"HideWEP\"=dword:00000001\n");
    ASSERT_EQ(Run("wait 3000\nwindows " + Path("run.jsonl") + "\n"), 0) << ReadBytes(dir / "stderr.txt");
    const std::vector<DumpedWindow> windows = Windows("run.jsonl");
    EXPECT_EQ(Find(windows, "id", IDC_NETWORK_LIST)["rows"], "2");
    EXPECT_EQ(Find(windows, "id", IDC_ACTIVE_LABEL)["text"], "\"1/2 active\"");
}

TEST_F(ScannerPage, AMenuOfTwoItemsLeadsToTheLargeViewAndTheGraphAndATapBackToTheList)
{
    const ListGeometry g = MeasureList();
    const std::string pageMiddle =
        std::to_string((g.left + g.right) / 2) + " " + std::to_string((g.top + g.bottom) / 2);
    ASSERT_EQ(Run("wait 3000\n"
                  "tap " +
                  g.RowPoint(5) + "\nwindows " + Path("empty-space.jsonl") + "\n" + "tap " + g.RowPoint(0) +
                  "\nwindows " + Path("menu.jsonl") + "\n" + "key Down\nkey Return\nwait 800\nwindows " +
                  Path("large.jsonl") + "\nscreenshot " + Path("large.png") + "\n" + "tap " + pageMiddle +
                  "\nwindows " + Path("back.jsonl") + "\nwait 800\nwindows " + Path("refreshed.jsonl") + "\n" + "tap " +
                  g.RowPoint(0) + "\nkey Down\nkey Down\nkey Return\nwait 3000\nwindows " + Path("history.jsonl") +
                  "\nscreenshot " + Path("history.png") + "\n" + "tap " + pageMiddle + "\nwindows " +
                  Path("left-history.jsonl") + "\n"),
              0)
        << ReadBytes(dir / "stderr.txt");

    for (const DumpedWindow& w : Windows("empty-space.jsonl"))
        EXPECT_TRUE(w["items"].empty()) << "a tap on empty list space shows no menu: " << w.line;
    std::string items;
    for (const DumpedWindow& w : Windows("menu.jsonl"))
        items += w["items"];
    EXPECT_NE(items.find("\"text\":\"Maximize\",\"id\":32771"), std::string::npos) << items;
    EXPECT_NE(items.find("\"text\":\"History\",\"id\":32772"), std::string::npos) << items;
    EXPECT_EQ(std::count(items.begin(), items.end(), '{'), 2) << items;

    struct Case {
        const char* dump;
        const char* list;
        const char* graph;
        const char* rows;
    };
    const Case cases[] = {
        {"large.jsonl", "false", "false", "4"},       {"back.jsonl", "true", "false", "0"},
        {"refreshed.jsonl", "true", "false", "4"},    {"history.jsonl", "false", "true", "4"},
        {"left-history.jsonl", "true", "false", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        EXPECT_EQ(Find(windows, "id", IDC_NETWORK_LIST)["visible"], c.list);
        EXPECT_EQ(Find(windows, "id", IDC_HISTORY_GRAPH)["visible"], c.graph);
        EXPECT_EQ(Find(windows, "id", IDC_NETWORK_LIST)["rows"], c.rows);
        EXPECT_EQ(Find(windows, "id", IDC_ACTIVE_LABEL)["visible"], "true") << "the labels stay in every view";
    }

    // The large view: "48" in black digits 100 pixels high; the graph: green and yellow bars.
    CSurface large;
    ASSERT_TRUE(CPngCodec::ReadFile(Path("large.png"), &large));
    EXPECT_GT(CountPixels(large, g.left, g.top + 20, g.right, g.bottom, 0x000000), 1000);
    CSurface history;
    ASSERT_TRUE(CPngCodec::ReadFile(Path("history.png"), &history));
    int bars = 0;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x) {
            const uint32_t p = history.GetPixel(x, y);
            bars += (p & 0xFF) == 0 && (p >> 8 & 0xFF) == 0xFF;
        }
    EXPECT_GT(bars, 20);
}

// A network at -95 dBm still reads on the list's white, and a name that is no UTF-8 keeps every byte:
// in the list, and in the autosave at the end. The Chinese name needs its code page, from the option or
// from the setting.
TEST_F(ScannerPage, AFaintNetworkReadsAndALegacyNameKeepsEveryByteInTheListAndTheAutosave)
{
    Write("scenario.scn", "adapter wlan0 wireless\n"
                          "network 00:1a:2b:3c:4d:01 ssid=\"Caf\\xe9 Corvin\" channel=6 signal=-95\n"
                          "network 00:1a:2b:3c:4d:02 ssid=\"\\xb2\\xe2\\xca\\xd4\" channel=1 signal=-60\n");
    struct Case {
        const char* what;
        std::string settings;
        std::string options;
        std::string chinese;
    };
    const Case cases[] = {
        {"Windows-1252 by default", "", "", "\u00b2\u00e2\u00ca\u00d4"},
        {"GBK from the setting", "\"SsidCodePage\"=\"GBK\"\n", "", "\u6d4b\u8bd5"},
        {"GBK from the option", "\"SsidCodePage\"=\"BIG5\"\n", "--ssid-code-page 936", "\u6d4b\u8bd5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings(c.settings);
        std::filesystem::remove(dir / "autosave-onexit.qdl");
        ASSERT_EQ(Run("wait 3000\nwindows " + Path("run.jsonl") + "\nscreenshot " + Path("run.png") + "\n", c.options),
                  0)
            << ReadBytes(dir / "stderr.txt");
        const std::vector<DumpedWindow> windows = Windows("run.jsonl");
        const std::string cells = Find(windows, "id", IDC_NETWORK_LIST)["cells"];
        EXPECT_NE(cells.find("[\"Caf\u00e9 Corvin\",\"95\""), std::string::npos) << cells;
        EXPECT_NE(cells.find("[\"" + c.chinese + "\",\"60\""), std::string::npos) << cells;

        CNetworkLog& log = theNetworkLog;
        log.Clear();
        ASSERT_EQ(log.LoadFile(Utf8ToWide((dir / "autosave-onexit.qdl").string())).status, LogReadStatus::Read);
        std::vector<std::string> names;
        log.ForEachRecord([&](const CNetworkRecord& r) { names.push_back(WideToUtf8(WStrFromBuffer(r.ssid, 32))); });
        log.Clear();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Caf\u00e9 Corvin", c.chinese}));

        // The name of the open network at -95 dBm is drawn in the palest green, which still reads.
        CSurface shot;
        ASSERT_TRUE(CPngCodec::ReadFile(Path("run.png"), &shot));
        const ListGeometry g = GeometryOf(Find(windows, "id", IDC_NETWORK_LIST));
        const int rowsTop = g.top + g.header;
        EXPECT_GT(CountPixels(shot, g.left, rowsTop, g.left + 60, rowsTop + 2 * g.row, 0xB4FFB4), 3);
    }
}

} // namespace

// A crowded place on the page: two thousand networks in range at once, every one a row and counted in
// range; when they have all gone the driver's list is empty, and that takes every one out of range.
TEST_F(ScannerPage, ThousandsInRangeAreEveryOneARowAndAnEmptyListLeavesThemAllGrey)
{
    std::string crowd = "adapter wlan0 wireless\n";
    for (int i = 0; i < 2000; ++i) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "network 02:00:00:00:%02x:%02x ssid=\"Flat %d\" channel=%d signal=%d time=0-6s\n", i >> 8,
                      i & 0xFF, i, 1 + i % 11, -45 - i % 50);
        crowd += line;
    }
    Write("scenario.scn", crowd);
    ASSERT_EQ(Run("wait 3000\nwindows " + Path("crowd.jsonl") + "\nwait 6000\nwindows " + Path("gone.jsonl") + "\n"), 0)
        << ReadBytes(dir / "stderr.txt");
    const struct {
        const char* dump;
        const char* active;
    } cases[] = {{"crowd.jsonl", "\"2000/2000 active\""}, {"gone.jsonl", "\"0/2000 active\""}};
    for (const auto& c : cases) {
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        EXPECT_EQ(Find(windows, "id", IDC_NETWORK_LIST)["rows"], "2000") << c.dump;
        EXPECT_EQ(Find(windows, "id", IDC_ACTIVE_LABEL)["text"], c.active) << c.dump;
    }
}
