// quendal as a user starts it, on the headless screen: a scenario, a track and a script of the test's
// own, the window tree and screenshots read back, and the files the run leaves.

#include "CQuendalRun.h"
#include "ScreenPoints.h"

#include "platform/gfx/CPngCodec.h"
#include "tests/RequiredTools.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
                  "\nscreen 320x188\nwait 100\nwindows " + Path("landscape.jsonl") + "\n"),
              0)
        << ReadBytes(dir / "stderr.txt");
    struct Case {
        const char* dump;
        const char* window;
        const char* exit;
        const char* suspend;
    };
    const Case cases[] = {
        {"portrait.jsonl", "[0,0,240,268]", "[20,199,80,221]", "[160,199,220,221]"},
        {"landscape.jsonl", "[0,0,320,188]", "[244,51,304,73]", "[244,136,304,158]"},
    };
    for (const Case& c : cases) {
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        const DumpedWindow main = Find(windows, "template", IDD_MAIN);
        EXPECT_EQ(main["rect"], c.window) << c.dump;
        EXPECT_EQ(main["visible"], "true") << c.dump;
        EXPECT_EQ(Find(windows, "id", IDC_EXIT)["rect"], c.exit) << c.dump;
        EXPECT_EQ(Find(windows, "id", IDC_SUSPEND)["rect"], c.suspend) << c.dump;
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
    ASSERT_EQ(Run("wait 100\nwindows " + Path("first.jsonl") + "\n" + Tap(kLogsTab) + "wait 100\nwindows " +
                  Path("second.jsonl") + "\n" + Tap(kOptionsTab) + "wait 100\nwindows " + Path("third.jsonl") + "\n" +
                  Tap(kScannerTab) + "wait 100\nwindows " + Path("back.jsonl") + "\n"),
              0)
        << ReadBytes(dir / "stderr.txt");
    struct Case {
        const char* dump;
        int shown;
    };
    for (const Case& c : {Case{"first.jsonl", IDD_SCANNER}, Case{"second.jsonl", IDD_LOGS},
                          Case{"third.jsonl", IDD_OPTIONS}, Case{"back.jsonl", IDD_SCANNER}}) {
        const std::vector<DumpedWindow> windows = Windows(c.dump);
        for (int page : {IDD_SCANNER, IDD_OPTIONS, IDD_LOGS})
            EXPECT_EQ(Find(windows, "template", page)["visible"], page == c.shown ? "true" : "false")
                << c.dump << " page " << page;
    }
}

constexpr const char* kOneAdapter = "adapter wlan0 wireless\n"
                                    "network 00:11:22:33:44:55 ssid=\"Cafe\" channel=6 signal=-50\n";

// The pixels of the activity icon's area in portrait that have the colour the predicate looks for.
template <class Colour> int IconPixels(const CSurface& shot, Colour colour)
{
    int count = 0;
    for (int y = 189; y < 189 + 42; ++y)
        for (int x = 97; x < 97 + 42; ++x) {
            const uint32_t p = shot.GetPixel(x, y);
            count += colour(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
        }
    return count;
}

TEST_F(MainWindow, TheActivityIconBlinksUntilSuspendedAndAgainOnResume)
{
    struct Case {
        const char* name;
        const char* scenario;
        bool (*iconColour)(uint32_t r, uint32_t g, uint32_t b);
        const char* adapterSetting;
    };
    const Case cases[] = {
        {"the warning triangle without an adapter", kNoWirelessAdapter,
         [](uint32_t r, uint32_t g, uint32_t b) { return r > 0xC0 && g > 0xA0 && b < 0x60; }, "\"Adapter\"=\"\""},
        {"the antenna's red tip with one", kOneAdapter,
         [](uint32_t r, uint32_t g, uint32_t b) { return r > 0xC0 && g < 0x60 && b < 0x60; }, "\"Adapter\"=\"wlan0\""},
    };
    // The default scan period is 750 ms: the icon is drawn at 375 ms, erased at 750 ms, drawn at 1125 ms.
    // Suspend at 800 ms stops the blinking with the icon erased (without it, 2700 ms would show it);
    // Resume at 2700 ms starts it again, the first beat, 375 ms later, drawing.
    const std::string script = "wait 400\nscreenshot " + Path("drawn.png") + "\nwait 375\nscreenshot " +
                               Path("erased.png") + "\nwait 25\n" + Tap(kSuspend) + "wait 1900\nscreenshot " +
                               Path("suspended.png") + "\n" + Tap(kSuspend) + "wait 400\nscreenshot " +
                               Path("resumed.png") + "\n";
    for (const Case& c : cases) {
        Write("scenario.scn", c.scenario);
        ASSERT_EQ(Run(script), 0) << c.name << ReadBytes(dir / "stderr.txt");
        for (const auto& [shot, drawn] : {std::pair{"drawn.png", true}, std::pair{"erased.png", false},
                                          std::pair{"suspended.png", false}, std::pair{"resumed.png", true}}) {
            CSurface picture;
            ASSERT_TRUE(CPngCodec::ReadFile(Path(shot), &picture)) << shot;
            const int pixels = IconPixels(picture, c.iconColour);
            if (drawn)
                EXPECT_GT(pixels, 5) << c.name << ": " << shot;
            else
                EXPECT_EQ(pixels, 0) << c.name << ": " << shot;
        }
        EXPECT_NE(ReadBytes(dir / "registry.reg").find(c.adapterSetting), std::string::npos)
            << c.name << ReadBytes(dir / "registry.reg");
    }
}

TEST_F(MainWindow, TheAlphabeticallyFirstWirelessAdapterIsChosenAndTheListChoosesAnother)
{
    Write("scenario.scn", "adapter WLAN2 wireless\nadapter eth0 wired\nadapter ABC1 wireless\n");
    struct Case {
        const char* name;
        std::string script;
        const char* adapter;
    };
    const Case cases[] = {
        {"whatever was stored", "wait 100\n", "\"Adapter\"=\"ABC1\""},
        // The Options tab, the adapter box, then its second item, WLAN2.
        {"chosen in the list",
         Tap(kOptionsTab) + "wait 100\n" + Tap(kAdapterBox) + "wait 100\n" + Tap(kSecondAdapter) + "wait 100\n",
         "\"Adapter\"=\"WLAN2\""},
    };
    for (const Case& c : cases) {
        Write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n\"Adapter\"=\"WLAN2\"\n");
        ASSERT_EQ(Run(c.script), 0) << c.name << ReadBytes(dir / "stderr.txt");
        EXPECT_NE(ReadBytes(dir / "registry.reg").find(c.adapter), std::string::npos)
            << c.name << ReadBytes(dir / "registry.reg");
    }
}

TEST_F(MainWindow, ExitAndCloseBothSaveTheSettingsThenTheAutosaveKeepingAnUnknownLanguage)
{
    Write("scenario.scn", kOneAdapter);
    struct Case {
        const char* name;
        std::string end;
    };
    const Case cases[] = {
        {"Exit", Tap(kExit) + "wait 1000\n"},
        {"close", "close\n"},
    };
    for (const Case& c : cases) {
        Write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n\"Language\"=dword:0000000e\n");
        fs::remove(dir / "autosave-onexit.qdl");
        EXPECT_EQ(Run("wait 1000\nwindows " + Path("run.jsonl") + "\n" + c.end), 0)
            << c.name << ReadBytes(dir / "stderr.txt");
        EXPECT_EQ(Find(Windows("run.jsonl"), "id", IDC_ACTIVE_LABEL)["text"], "\"1/1 active\"") << "English texts";
        const std::string saved = ReadBytes(dir / "registry.reg");
        EXPECT_NE(saved.find("\"Language\"=dword:0000000e"), std::string::npos) << c.name << saved;
        EXPECT_NE(saved.find("\"ScanSpeed\"=dword:00000002"), std::string::npos) << c.name << saved;
        EXPECT_TRUE(fs::exists(dir / "autosave-onexit.qdl")) << c.name;
    }

    // With nowhere to write either, stderr tells both failures in the order of the saves.
    Write("afile", "");
    EXPECT_EQ(
        Run("wait 1000\nclose\n", "--registry '" + Path("afile") + "/registry.reg' --data-dir '" + Path("afile") + "'"),
        0);
    const std::string told = ReadBytes(dir / "stderr.txt");
    const size_t settings = told.find("quendal: the settings cannot be saved");
    const size_t autosave = told.find("quendal: the autosave " + Path("afile") + "/autosave-onexit.qdl cannot");
    ASSERT_NE(settings, std::string::npos) << told;
    ASSERT_NE(autosave, std::string::npos) << told;
    EXPECT_LT(settings, autosave) << told;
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
        EXPECT_NE(ReadBytes(dir / "stderr.txt").find(c.told), std::string::npos)
            << c.name << ": " << ReadBytes(dir / "stderr.txt");
        EXPECT_FALSE(fs::exists(dir / "never.png")) << c.name;
    }
    // No desktop and no framebuffer: SDL could only draw off the screen, which is no window at all. The
    // program's one line is all that is said, also where XDG_RUNTIME_DIR is not set (root over ssh).
    const int status =
        std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " +
                     std::string(QUENDAL_BINARY_DIR) + "/app/quendal --wlan sim:'" + Path("scenario.scn") +
                     "' --gps none --registry '" + Path("registry.reg") + "' 2> '" + Path("stderr.txt") + "'")
                        .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
    const std::string told = ReadBytes(dir / "stderr.txt");
    EXPECT_TRUE(told.starts_with("quendal: no display") && told.find('\n') == told.size() - 1) << told;

    EXPECT_EQ(Run("", "--version"), 0);
    EXPECT_EQ(ReadBytes(dir / "stdout.txt"), "Quendal 1.6.2\n");
    EXPECT_EQ(Run("", "--help"), 0);
    EXPECT_NE(ReadBytes(dir / "stdout.txt").find("usage: quendal"), std::string::npos);
}

// A script is outside text: its files are checked with it, before the run starts, and its errors quote
// what it holds inert. A window dump or a sound list once replaced a FIFO or a device node (here one like
// /dev/full) with a file, and a bad command sent its escape sequences to the terminal as they were.
TEST_F(MainWindow, RefusesAScriptThatWouldWriteOverNoFileOrHoldsEscapes)
{
    const std::string fifo = Path("fifo");
    const std::string device = Path("full");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Making a device node takes CAP_MKNOD, which CI has and a developer's own account may not.
    REQUIRE_MACHINE(::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0,
                    "a device node cannot be made here: " << std::strerror(errno));
    struct Case {
        std::string script;
        std::string told;
    };
    for (const Case& c : {
             Case{"wait 100\nwindows " + fifo + "\n", "run.script:2: '" + fifo + "': not a regular file"},
             Case{"sounds " + device + "\n", "run.script:1: '" + device + "': not a regular file"},
             Case{"screenshot " + Path("shots") + "\n", "screenshot takes the name of a .png file"},
             Case{"\x1b]0;owned\x07 1 2\n", "run.script:1: unknown command '\\x1B]0;owned\\x07'"},
             Case{"key \x1b[2J\n", "run.script:1: unknown key '\\x1B[2J'"},
             Case{"tap 1 \xc2\x9b"
                  "31m\n",
                  "run.script:1: y must be a whole number of pixels, not '\\u009B31m'"},
         }) {
        EXPECT_EQ(Run(c.script), 2) << c.told;
        const std::string told = ReadBytes(dir / "stderr.txt");
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_EQ(told.find('\x1b'), std::string::npos) << told;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_FALSE(fs::exists(dir / "registry.reg")) << "a refused script runs nothing";
}

} // namespace
