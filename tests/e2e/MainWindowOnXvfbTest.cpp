// quendal in a real SDL window on an X server of its own (Xvfb): a real click on Exit through xdotool,
// and a SIGTERM while the window runs. Both end the run normally, with the settings written. (Both come
// as soon as the window shows, before the first scan, so the log is empty and no autosave is due: the
// headless runs check the autosave.)

#include "CXvfbRun.h"
#include "ScreenPoints.h"

namespace {

namespace fs = std::filesystem;

class MainWindowOnXvfb : public CXvfbRun {};

TEST_F(MainWindowOnXvfb, AClickOnExitEndsTheRunWithTheSettingsWritten)
{
    const pid_t quendal = StartQuendal();
    ASSERT_TRUE(WindowShown());
    // The handheld's work area, 240 x 268, at the window's scale of 2.
    EXPECT_TRUE(WindowSized(480, 536));
    // The Exit button's middle, at the window's scale of 2.
    EXPECT_EQ(Xdotool("search --onlyvisible --name '^Quendal$' mousemove --window %1 " + std::to_string(2 * kExit.x) +
                      " " + std::to_string(2 * kExit.y) + " click 1"),
              0);
    EXPECT_EQ(Wait(quendal), 0);
    EXPECT_TRUE(fs::exists(dir / "registry.reg"));
}

TEST_F(MainWindowOnXvfb, SigtermClosesTheWindowAsTheUserWould)
{
    const pid_t quendal = StartQuendal();
    ASSERT_TRUE(WindowShown());
    // timeout passes the signal on to the program it runs.
    kill(quendal, SIGTERM);
    EXPECT_EQ(Wait(quendal), 0);
    EXPECT_TRUE(fs::exists(dir / "registry.reg"));
}

} // namespace
