// quendal as a user starts it, on the headless screen: a scenario, a track and a script of the test's
// own, the window tree and screenshots read back, and the files the run leaves.

#include "CQuendalRun.h"

#include "platform/gfx/CPngCodec.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoWirelessAdapter = "adapter eth0 wired\n";
constexpr const char* kTrack = "quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n";

class MainWindow : public CQuendalRun {
protected:
    void SetUp() override
    {
        CQuendalRun::SetUp();
        Write("scenario.scn", kNoWirelessAdapter);
        Write("track.trk", kTrack);
    }
};

TEST_F(MainWindow, CoversTheWorkAreaAndMovesItsButtonsWhenTheScreenTurns)
{
    ASSERT_EQ(Run("wait 100\nwindows " + Path("portrait.jsonl") + "\nscreenshot " + Path("portrait.png") +
                  "\nscreen 320x240\nwait 100\nwindows " + Path("landscape.jsonl") + "\n"),
              0)
        << ReadFile(dir / "stderr.txt");
    struct Case {
        const char* dump;
        const char* window;
        const char* exit;
        const char* suspend;
    };
    const Case cases[] = {
        {"portrait.jsonl", "[0,0,240,320]", "[20,199,80,221]", "[160,199,220,221]"},
        {"landscape.jsonl", "[0,0,320,240]", "[244,51,304,73]", "[244,136,304,158]"},
    };
    for (const Case& c : cases) {
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        const DumpedWindow main = Find(windows, "template", "102");
        EXPECT_EQ(main["rect"], c.window) << c.dump;
        EXPECT_EQ(main["visible"], "true") << c.dump;
        EXPECT_EQ(Find(windows, "id", "1000")["rect"], c.exit) << c.dump;
        EXPECT_EQ(Find(windows, "id", "1006")["rect"], c.suspend) << c.dump;
    }

    // The buttons' faces run from the caption colour at the top to light grey at the bottom.
    CSurface shot;
    ASSERT_TRUE(CPngCodec::ReadFile(Path("portrait.png"), &shot));
    for (int x : {50, 190}) {
        const uint32_t top = shot.GetPixel(x, 202);
        const uint32_t bottom = shot.GetPixel(x, 218);
        EXPECT_LT(top & 0xFF0000, bottom & 0xFF0000) << "the red channel grows downwards at x " << x;
        EXPECT_NEAR(static_cast<int>(bottom & 0xFF), 0xC0, 0x14) << "near RGB(200, 200, 200) at the bottom";
    }
}

TEST_F(MainWindow, TheTabsReadScannerLogsOptionsWithScannerShownFirst)
{
    // The tabs' middles on the strip at the top, from left to right.
    ASSERT_EQ(Run("wait 100\nwindows " + Path("first.jsonl") + "\ntap 108 19\nwait 100\nwindows " +
                  Path("second.jsonl") + "\ntap 172 19\nwait 100\nwindows " + Path("third.jsonl") +
                  "\ntap 40 19\nwait 100\nwindows " + Path("back.jsonl") + "\n"),
              0)
        << ReadFile(dir / "stderr.txt");
    struct Case {
        const char* dump;
        const char* shown;
    };
    for (const Case& c : {Case{"first.jsonl", "148"}, Case{"second.jsonl", "150"}, Case{"third.jsonl", "149"},
                          Case{"back.jsonl", "148"}}) {
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        for (const char* page : {"148", "149", "150"})
            EXPECT_EQ(Find(windows, "template", page)["visible"], page == std::string(c.shown) ? "true" : "false")
                << c.dump << " page " << page;
    }
}

// The yellow pixels of the activity icon's area in portrait: the warning triangle.
int TrianglePixels(const CSurface& shot)
{
    int count = 0;
    for (int y = 189; y < 189 + 42; ++y)
        for (int x = 97; x < 97 + 42; ++x) {
            const uint32_t p = shot.GetPixel(x, y);
            count += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) < 0x60;
        }
    return count;
}

TEST_F(MainWindow, WithoutAnAdapterTheWarningTriangleBlinksUntilSuspendedAndAgainOnResume)
{
    // The default scan period is 750 ms: the icon is drawn at 375 ms, erased at 750 ms, drawn at 1125 ms.
    // Suspend at 800 ms stops the blinking with the icon erased (without it, 2700 ms would show it);
    // Resume at 2700 ms starts it again, the first beat, 375 ms later, drawing.
    ASSERT_EQ(Run("wait 400\nscreenshot " + Path("drawn.png") + "\nwait 375\nscreenshot " + Path("erased.png") +
                  "\nwait 25\ntap 190 210\nwait 1900\nscreenshot " + Path("suspended.png") +
                  "\ntap 190 210\nwait 400\nscreenshot " + Path("resumed.png") + "\n"),
              0)
        << ReadFile(dir / "stderr.txt");
    struct Case {
        const char* shot;
        bool drawn;
    };
    for (const Case& c : {Case{"drawn.png", true}, Case{"erased.png", false}, Case{"suspended.png", false},
                          Case{"resumed.png", true}}) {
        CSurface shot;
        ASSERT_TRUE(CPngCodec::ReadFile(Path(c.shot), &shot)) << c.shot;
        if (c.drawn)
            EXPECT_GT(TrianglePixels(shot), 100) << c.shot;
        else
            EXPECT_EQ(TrianglePixels(shot), 0) << c.shot;
    }
    EXPECT_NE(ReadFile(dir / "registry.reg").find("\"Adapter\"=\"\""), std::string::npos)
        << ReadFile(dir / "registry.reg");
}

TEST_F(MainWindow, ExitAndCloseBothSaveTheSettingsKeepingAnUnknownLanguage)
{
    struct Case {
        const char* name;
        const char* end;
    };
    const Case cases[] = {
        {"Exit", "tap 50 210\nwait 1000\n"},
        {"close", "close\n"},
    };
    for (const Case& c : cases) {
        Write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n\"Language\"=dword:0000000e\n");
        EXPECT_EQ(Run("wait 1000\nwindows " + Path("run.jsonl") + "\n" + c.end), 0)
            << c.name << ReadFile(dir / "stderr.txt");
        EXPECT_EQ(Find(Windows("run.jsonl"), "id", "1019")["text"], "\"0/0 active\"") << "English texts";
        const std::string saved = ReadFile(dir / "registry.reg");
        EXPECT_NE(saved.find("\"Language\"=dword:0000000e"), std::string::npos) << c.name << saved;
        EXPECT_NE(saved.find("\"ScanSpeed\"=dword:00000002"), std::string::npos) << c.name << saved;
    }

    Write("afile", "");
    EXPECT_EQ(Run("wait 100\nclose\n", "--registry '" + Path("afile") + "/registry.reg'"), 0);
    EXPECT_NE(ReadFile(dir / "stderr.txt").find("quendal: the settings cannot be saved"), std::string::npos)
        << ReadFile(dir / "stderr.txt");
}

TEST_F(MainWindow, RefusesWhatItCannotRunBeforeAWindowOpens)
{
    Write("bad.scn", "adapter wlan0 wireless\nnetwork 00:11:22:33:44:55 channel=6 signal=-50\n");
    struct Case {
        const char* name;
        std::string options;
        int status;
        std::string told;
    };
    const Case cases[] = {
        {"an unknown option", "--frobnicate", 1, "--frobnicate"},
        {"a bad option value", "--scale 0", 1, "--scale"},
        {"an argument", "extra", 1, "unknown argument 'extra'"},
        {"a bad scenario", "--wlan sim:'" + Path("bad.scn") + "'", 2, Path("bad.scn") + ":2: "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("wait 100\nscreenshot " + Path("never.png") + "\n", c.options), c.status) << c.name;
        EXPECT_NE(ReadFile(dir / "stderr.txt").find(c.told), std::string::npos)
            << c.name << ": " << ReadFile(dir / "stderr.txt");
        EXPECT_FALSE(fs::exists(dir / "never.png")) << c.name;
    }
    EXPECT_EQ(Run("", "--version"), 0);
    EXPECT_EQ(ReadFile(dir / "stdout.txt"), "Quendal 1.6.2\n");
    EXPECT_EQ(Run("", "--help"), 0);
    EXPECT_NE(ReadFile(dir / "stdout.txt").find("usage: quendal"), std::string::npos);
}

} // namespace
