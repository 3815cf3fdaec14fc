/*
 * Opens a CPlatformScreen from sets of options and checks the screen it gives, the clock it
 * installs and the way it reports bad options. With the headless display, Open puts a virtual
 * clock in place of the platform's, and destroying the object brings the real one back. A refused
 * Open leaves an error text and a Failure that tells a bad option from a bad file.
 */
#include "platform/display/CPlatformScreen.h"

#include "platform/sys/Clock.h"

#include "tests/platform/display/CScratchDirTest.h"

#include <gtest/gtest.h>

namespace {

using CPlatformScreenTest = CScratchDirTest;

TEST_F(CPlatformScreenTest, HeadlessRunsTheScriptOnAVirtualClockFromTheGivenStart)
{
    PlatformOptions options;
    options.display = "headless";
    options.screenWidth = 320;
    options.screenHeight = 240;
    options.clock = "2023-12-31 23:59:58";
    // x 300 lies inside a 320-pixel width but outside a 240-pixel one, so the script parses only
    // if the size options reach the parser.
    options.script = Write("run.script", "wait 3000\ntap 300 200\n");
    {
        // Lives in a block of its own so that it is destroyed before the last check.
        CPlatformScreen platform;
        std::string error;
        ASSERT_TRUE(platform.Open(options, &error)) << error;
        ASSERT_NE(platform.Headless(), nullptr);
        EXPECT_EQ(platform.Screen().Size(), (SIZE{320, 240}));
        EXPECT_TRUE(PlatformClock().IsVirtual());

        ScreenEvent event;
        // The 3000 ms wait fits in the timeout and takes the clock from 23:59:58 to 00:00:01 in
        // the new year.
        ASSERT_TRUE(platform.Screen().NextEvent(5000, &event));
        EXPECT_EQ(event.type, ScreenEventType::PenDown);
        SYSTEMTIME now;
        GetLocalTime(&now);
        EXPECT_EQ(now.wYear, 2024);
        EXPECT_EQ(now.wSecond, 1);
    }
    EXPECT_FALSE(PlatformClock().IsVirtual()) << "the real clock is back once the screen is gone";
}

TEST_F(CPlatformScreenTest, ExplainsWhatIsWrongWithTheOptions)
{
    struct Case {
        const char* name;
        PlatformOptions options;
        std::string error;
        CPlatformScreen::Failure failure;
    };
    std::string bad = Write("bad.script", "tap 1 1\ntap 240 1\n");
    std::string missing = PathOf("missing.script");
    auto headless = [](std::string script, std::string clock) {
        PlatformOptions o;
        o.display = "headless";
        o.script = std::move(script);
        o.clock = std::move(clock);
        return o;
    };
    // Leaves display at its default, which these rows expect to be the SDL screen.
    auto sdl = [](std::string script, std::string clock) {
        PlatformOptions o;
        o.script = std::move(script);
        o.clock = std::move(clock);
        return o;
    };
    using F = CPlatformScreen::Failure;
    const Case cases[] = {
        {"bad script line", headless(bad, ""), bad + ":2: x 240 is outside the 240x268 screen", F::File},
        {"missing script", headless(missing, ""), missing + ": No such file or directory", F::File},
        {"bad clock", headless("", "2024-02-30 10:00:00"),
         "--clock takes YYYY-MM-DD HH:MM:SS, not '2024-02-30 10:00:00'", F::Option},
        {"script on the sdl screen", sdl(bad, ""), "--script needs --display headless", F::Option},
        {"clock on the sdl screen", sdl("", "2024-01-01 10:00:00"), "--clock needs --display headless", F::Option},
    };
    for (const Case& c : cases) {
        CPlatformScreen platform;
        std::string error;
        EXPECT_FALSE(platform.Open(c.options, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(platform.LastFailure(), c.failure) << c.name;
        // Checked while platform still exists: a failed Open must itself leave the real clock in
        // place.
        EXPECT_FALSE(PlatformClock().IsVirtual()) << c.name;
    }
}

} // namespace
