/*
 * Drives a headless screen from short scripts and checks the events, the virtual clock, the pixels
 * shown and the files written. The fixture installs its own clock as the platform clock, so the
 * expected ticks are exact. MakeScreen parses a script and hands it to the screen; a test then
 * pulls events with NextEvent, which runs commands that yield no event on its way to the next one.
 * Presented pixels are read back through Shown, failed writes through WriteFailures.
 */
#include "platform/display/CHeadlessScreen.h"

#include "platform/base/VirtualKeys.h"
#include "platform/gfx/CPngCodec.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Sound.h"
#include "platform/win/Window.h"
#include "platform/win/controls/BuiltInControls.h"

#include "tests/platform/display/CScratchDirTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr SIZE kPortrait{240, 320};

// For a Resize, x and y carry the new width and height.
struct Expected {
    ScreenEventType type;
    int x = 0;
    int y = 0;
};

class CHeadlessScreenTest : public CScratchDirTest {
protected:
    // The tick count starts at 1000, so the ticks expected below are 1000 plus the time passed.
    CHeadlessScreenTest() : m_clock(SYSTEMTIME{2024, 5, 0, 17, 9, 30, 0, 0}, 1000) { SetPlatformClock(&m_clock); }
    // The platform clock is taken back here, before m_clock is destroyed, so no pointer to a dead
    // clock stays installed.
    ~CHeadlessScreenTest() override { SetPlatformClock(nullptr); }

    CHeadlessScreen MakeScreen(const std::string& text)
    {
        CInputScript script;
        std::string error;
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // function has to return a screen.
        EXPECT_TRUE(script.Parse(text, "test.script", kPortrait, &error)) << error;
        return CHeadlessScreen(kPortrait, std::move(script));
    }

    // The events up to and including the first Close, each taken with a long timeout.
    static std::vector<ScreenEvent> AllEvents(CHeadlessScreen& screen)
    {
        std::vector<ScreenEvent> events;
        ScreenEvent event;
        // A finished script goes on giving Close, so without the break the loop would run to its
        // bound of 100.
        while (events.size() < 100 && screen.NextEvent(60000, &event)) {
            events.push_back(event);
            if (event.type == ScreenEventType::Close)
                break;
        }
        return events;
    }

    CVirtualClock m_clock;
};

TEST_F(CHeadlessScreenTest, TurnsEachCommandIntoItsEvents)
{
    using T = ScreenEventType;
    struct Case {
        const char* script;
        std::vector<Expected> events;
    };
    // The final Close is left out of the rows. In the fifth row the tap after close is never
    // delivered, and an empty script closes at once.
    const Case cases[] = {
        {"tap 5 6", {{T::PenDown, 5, 6}, {T::PenUp, 5, 6}}},
        {"down 1 2\nmove 3 4\nup 5 6", {{T::PenDown, 1, 2}, {T::PenMove, 3, 4}, {T::PenUp, 5, 6}}},
        {"dbltap 7 8", {{T::PenDown, 7, 8}, {T::PenUp, 7, 8}, {T::PenDouble, 7, 8}, {T::PenUp, 7, 8}}},
        {"screen 320x240", {{T::Resize, 320, 240}}},
        {"close\ntap 1 1", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CHeadlessScreen screen = MakeScreen(c.script);
        std::vector<ScreenEvent> events = AllEvents(screen);
        // One more for the Close. The count is asserted because the loop below indexes events by
        // the expected rows.
        ASSERT_EQ(events.size(), c.events.size() + 1) << c.script;
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(events[i].type, c.events[i].type) << c.script << " #" << i;
            EXPECT_EQ(events[i].x, c.events[i].x) << c.script << " #" << i;
            EXPECT_EQ(events[i].y, c.events[i].y) << c.script << " #" << i;
        }
        EXPECT_EQ(events.back().type, T::Close) << c.script;
    }
}

TEST_F(CHeadlessScreenTest, DeliversKeysAndText)
{
    CHeadlessScreen screen = MakeScreen("key Escape\ntype héllo");
    ScreenEvent event;
    ASSERT_TRUE(screen.NextEvent(0, &event));
    EXPECT_EQ(event.type, ScreenEventType::Key);
    EXPECT_EQ(event.key, VK_ESCAPE);
    ASSERT_TRUE(screen.NextEvent(0, &event));
    EXPECT_EQ(event.type, ScreenEventType::Text);
    EXPECT_EQ(event.text, u"héllo");
}

TEST_F(CHeadlessScreenTest, AWaitLongerThanTheTimeoutLetsTheTimeoutPass)
{
    CHeadlessScreen screen = MakeScreen("wait 250\ntap 5 6\nwait 30\nwait 30\nkey A");
    ScreenEvent event;
    // The 250 ms wait is used up in parts: 100 to tick 1100, 100 to 1200, then 50 of the third
    // call's 100, which returns the pen press at 1250.
    EXPECT_FALSE(screen.NextEvent(100, &event));
    EXPECT_EQ(GetTickCount(), 1100u);
    EXPECT_FALSE(screen.NextEvent(100, &event));
    EXPECT_EQ(GetTickCount(), 1200u);
    ASSERT_TRUE(screen.NextEvent(100, &event)) << "50 ms were left of the wait";
    EXPECT_EQ(event.type, ScreenEventType::PenDown);
    EXPECT_EQ(GetTickCount(), 1250u) << "the clock stops where the wait ends";
    ASSERT_TRUE(screen.NextEvent(0, &event));
    EXPECT_EQ(event.type, ScreenEventType::PenUp);
    EXPECT_EQ(GetTickCount(), 1250u) << "a tap takes no time";

    // 30 + 30 makes 60 ms from tick 1250: 50 go here, the zero timeout takes none, and a timeout
    // of exactly the remaining 10 is enough to reach the key.
    EXPECT_FALSE(screen.NextEvent(50, &event)) << "two waits in a row add up";
    EXPECT_EQ(GetTickCount(), 1300u);
    EXPECT_FALSE(screen.NextEvent(0, &event));
    ASSERT_TRUE(screen.NextEvent(10, &event));
    EXPECT_EQ(event.type, ScreenEventType::Key);
    EXPECT_EQ(GetTickCount(), 1310u);

    ASSERT_TRUE(screen.NextEvent(1000, &event));
    EXPECT_EQ(event.type, ScreenEventType::Close);
    ASSERT_TRUE(screen.NextEvent(1000, &event)) << "the end of the script keeps asking to close";
    EXPECT_EQ(event.type, ScreenEventType::Close);
    EXPECT_EQ(GetTickCount(), 1310u);
}

TEST_F(CHeadlessScreenTest, ATurnResizesTheBuffers)
{
    CHeadlessScreen screen = MakeScreen("screen 320x240");
    ScreenEvent event;
    ASSERT_TRUE(screen.NextEvent(0, &event));
    EXPECT_EQ(screen.Size(), (SIZE{320, 240}));
    EXPECT_EQ(screen.BackBuffer().Width(), 320);
    EXPECT_EQ(screen.BackBuffer().Height(), 240);
    EXPECT_EQ(screen.Shown().Width(), 320);
}

TEST_F(CHeadlessScreenTest, ShowsOnlyWhatWasPresented)
{
    CHeadlessScreen screen = MakeScreen("");
    screen.BackBuffer().Resize(240, 320, 0x00FF00);
    // Right and bottom are exclusive, so this area ends at pixel (29, 39).
    screen.Present(RECT{10, 20, 30, 40});
    screen.Present(RECT{230, 310, 300, 400});
    EXPECT_EQ(screen.Shown().GetPixel(10, 20), 0x00FF00u);
    EXPECT_EQ(screen.Shown().GetPixel(29, 39), 0x00FF00u);
    EXPECT_EQ(screen.Shown().GetPixel(30, 39), 0u);
    EXPECT_EQ(screen.Shown().GetPixel(9, 20), 0u);
    EXPECT_EQ(screen.Shown().GetPixel(239, 319), 0x00FF00u) << "an area past the edge is cut to the screen";
}

TEST_F(CHeadlessScreenTest, TakesAScreenshotOfWhatWasShownWhenTheScriptGetsThere)
{
    std::string path = PathOf("after-tap.png");
    CHeadlessScreen screen = MakeScreen("tap 1 1\nwait 100\nscreenshot " + path + "\nkey A");
    ScreenEvent event;
    ASSERT_TRUE(screen.NextEvent(0, &event));
    ASSERT_TRUE(screen.NextEvent(0, &event));
    // The first two calls took the tap's press and release; this one stops at the wait with no
    // time to spend, so the screenshot behind it is not reached.
    EXPECT_FALSE(screen.NextEvent(0, &event));
    EXPECT_FALSE(std::filesystem::exists(path)) << "not before the events above it were handled";

    screen.BackBuffer().SetPixel(3, 4, 0x123456);
    screen.Present(screen.BackBuffer().Bounds());
    screen.BackBuffer().SetPixel(5, 5, 0xFFFFFF);
    ASSERT_TRUE(screen.NextEvent(1000, &event));
    EXPECT_EQ(event.type, ScreenEventType::Key);

    CSurface shot;
    ASSERT_TRUE(CPngCodec::ReadFile(path, &shot));
    EXPECT_EQ(shot.Width(), 240);
    EXPECT_EQ(shot.Height(), 320);
    EXPECT_EQ(shot.GetPixel(3, 4), 0x123456u);
    EXPECT_EQ(shot.GetPixel(5, 5), 0u) << "painted but never presented";
    EXPECT_TRUE(screen.WriteFailures().empty());
}

TEST_F(CHeadlessScreenTest, ReportsAScreenshotThatCannotBeWrittenAndGoesOn)
{
    std::string path = PathOf("no-such-folder/shot.png");
    CHeadlessScreen screen = MakeScreen("screenshot " + path + "\ntap 2 3");
    ScreenEvent event;
    // A screenshot gives no event, so this one call tries the write, notes the failure and goes on
    // to the tap.
    ASSERT_TRUE(screen.NextEvent(0, &event));
    EXPECT_EQ(event.type, ScreenEventType::PenDown);
    ASSERT_EQ(screen.WriteFailures().size(), 1u);
    EXPECT_EQ(screen.WriteFailures()[0],
              "test.script:1: cannot write screenshot " + path + ": No such file or directory");
}

TEST_F(CHeadlessScreenTest, WritesTheSoundsPlayedAndTheWindowTreeWhereTheScriptSays)
{
    const uint8_t wave[] = {'R', 'I', 'F', 'F'};
    RegisterResource(ResourceType::Wave, 157, wave);
    RegisterResource(ResourceType::Wave, 158, wave);
    CHeadlessScreen screen =
        MakeScreen("wait 40\nsounds " + PathOf("sounds.txt") + "\nwindows " + PathOf("windows.jsonl") + "\ntap 1 1");
    // Set before the first sound so that it is recorded, and cleared below before screen, a local,
    // goes away.
    SetSoundOutput(&screen.Sound());
    RegisterBuiltInControls();
    PlaySoundW(157, nullptr, SND_RESOURCE | SND_ASYNC);
    m_clock.Advance(2);
    PlaySoundW(158, nullptr, SND_RESOURCE | SND_ASYNC);
    HWND window = CreateWindowExW(0, u"STATIC", u"shown", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ScreenEvent event;
    // One call passes the 40 ms wait, runs both write commands and returns the tap's press. The
    // window must live until then to appear in the tree.
    ASSERT_TRUE(screen.NextEvent(60000, &event));
    SetSoundOutput(nullptr);
    DestroyWindow(window);
    // A line holds tick and resource number; the sounds keep the ticks they were played at, not
    // the later tick of the write.
    EXPECT_EQ(ReadBytes(PathOf("sounds.txt")), "1000 157\n1002 158\n");
    EXPECT_NE(ReadBytes(PathOf("windows.jsonl")).find("\"text\":\"shown\""), std::string::npos);
    EXPECT_TRUE(screen.WriteFailures().empty());
}

TEST_F(CHeadlessScreenTest, RecordsSoundsWithTheirTick)
{
    CHeadlessScreen screen = MakeScreen("");
    m_clock.Advance(42);
    const uint8_t wave[] = {'R', 'I', 'F', 'F'};
    screen.Sound().Play(wave);
    ASSERT_EQ(screen.RecordedSound().Sounds().size(), 1u);
    EXPECT_EQ(screen.RecordedSound().Sounds()[0].tick, 1042u);
    EXPECT_EQ(screen.RecordedSound().Sounds()[0].wave.size(), 4u);
}

} // namespace
