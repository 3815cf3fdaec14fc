// The SDL screen in a real X server: Xvfb started for the test, input sent with xdotool, and the
// window's pixels read back from the server.

#include "platform/display/CSdlScreen.h"

#include "platform/base/VirtualKeys.h"
#include "tests/RequiredTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// SDL keeps its session-bus connection (for the screensaver) for the life of the process, so what
// libdbus allocated for it is still held at exit; the sanitizer builds would call it a leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

// Runs a program to its end with stdin and stderr closed off; its exit status, and its output in output.
int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 2);
        dup2(out[1], 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An X server of the test's own, on the first free display; Xvfb names the display once it accepts
// connections, so nothing has to wait for it by the clock.
class CXvfb {
public:
    ~CXvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Start()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x640x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty())
            return false;
        m_display = ":" + number;
        return true;
    }

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

class CSdlScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOLS("Xvfb", "xdotool");
        ASSERT_TRUE(m_server.Start());
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Plain X11 drawing, without OpenGL: each frame is in the server before Present returns, so a
        // read-back sees it.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        std::string error;
        ASSERT_TRUE(m_screen.Open(SIZE{100, 80}, 2, &error)) << error;
        std::string found;
        ASSERT_EQ(RunProgram({"xdotool", "search", "--name", "^Quendal$"}, &found), 0);
        m_window = found.substr(0, found.find('\n'));
        m_x = XOpenDisplay(m_server.Display().c_str());
        ASSERT_NE(m_x, nullptr);
    }

    void TearDown() override
    {
        if (m_x)
            XCloseDisplay(m_x);
    }

    void Xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(RunProgram(args), 0);
    }

    // The screen's events until one of type last, bounded so that a missing event fails the test.
    std::vector<ScreenEvent> EventsUntil(ScreenEventType last)
    {
        std::vector<ScreenEvent> events;
        ScreenEvent event;
        for (int i = 0; i < 200; ++i) {
            if (!m_screen.NextEvent(2000, &event))
                break;
            events.push_back(event);
            if (event.type == last)
                break;
        }
        return events;
    }

    unsigned long WindowPixel(int x, int y)
    {
        Window window = std::stoul(m_window);
        XImage* image = XGetImage(m_x, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0xDEADBEEF;
        unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    SIZE WindowSize()
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_x, std::stoul(m_window), &attributes);
        return SIZE{attributes.width, attributes.height};
    }

    CXvfb m_server;
    CSdlScreen m_screen;
    std::string m_window;
    Display* m_x = nullptr;
};

TEST_F(CSdlScreenTest, ShowsThePresentedBufferAtTheScale)
{
    EXPECT_EQ(WindowSize(), (SIZE{200, 160}));
    m_screen.BackBuffer().Resize(100, 80, 0x0000FF);
    m_screen.BackBuffer().SetPixel(10, 20, 0xFF0000);
    m_screen.Present(m_screen.BackBuffer().Bounds());
    EXPECT_EQ(WindowPixel(20, 40), 0xFF0000u);
    EXPECT_EQ(WindowPixel(21, 41), 0xFF0000u) << "one screen pixel is a 2x2 block";
    EXPECT_EQ(WindowPixel(19, 41), 0x0000FFu);
    EXPECT_EQ(WindowPixel(22, 40), 0x0000FFu);
    EXPECT_EQ(WindowPixel(199, 159), 0x0000FFu);
}

TEST_F(CSdlScreenTest, TheMouseIsThePenInScreenPixels)
{
    Xdotool({"mousemove", "--window", m_window, "21", "41", "mousedown", "1", "mousemove", "--window", m_window, "61",
             "83", "mouseup", "1", "mousemove", "--window", m_window, "5", "5"});
    std::vector<ScreenEvent> events = EventsUntil(ScreenEventType::PenUp);
    ASSERT_GE(events.size(), 3u) << "a move before the press is no pen event";
    EXPECT_EQ(events.front().type, ScreenEventType::PenDown);
    EXPECT_EQ(events.front().x, 10);
    EXPECT_EQ(events.front().y, 20);
    const ScreenEvent& move = events[events.size() - 2];
    EXPECT_EQ(move.type, ScreenEventType::PenMove);
    EXPECT_EQ(move.x, 30);
    EXPECT_EQ(move.y, 41);
    EXPECT_EQ(events.back().type, ScreenEventType::PenUp);
    EXPECT_EQ(events.back().x, 30);
    EXPECT_EQ(events.back().y, 41);

    ScreenEvent event;
    EXPECT_FALSE(m_screen.NextEvent(0, &event)) << "no pen moves once it is up";
}

TEST_F(CSdlScreenTest, AQuickSecondClickIsADoubleTap)
{
    Xdotool({"mousemove", "--window", m_window, "41", "41", "click", "--repeat", "2", "--delay", "40", "1"});
    std::vector<ScreenEventType> types;
    for (int click = 0; click < 2; ++click) {
        std::vector<ScreenEvent> events = EventsUntil(ScreenEventType::PenUp);
        ASSERT_FALSE(events.empty());
        types.push_back(events.front().type);
        types.push_back(events.back().type);
    }
    EXPECT_EQ(types[0], ScreenEventType::PenDown);
    EXPECT_EQ(types[1], ScreenEventType::PenUp);
    EXPECT_EQ(types[2], ScreenEventType::PenDouble);
    EXPECT_EQ(types[3], ScreenEventType::PenUp);
}

TEST_F(CSdlScreenTest, KeysTextAndTheTurnKey)
{
    Xdotool({"windowfocus", "--sync", m_window});
    Xdotool({"key", "--clearmodifiers", "Escape", "a", "ctrl+r"});
    std::vector<ScreenEvent> events = EventsUntil(ScreenEventType::Resize);
    std::vector<ScreenEvent> keys;
    for (const ScreenEvent& e : events) {
        if (e.type != ScreenEventType::Key || e.key != VK_CONTROL)
            keys.push_back(e);
    }
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].type, ScreenEventType::Key);
    EXPECT_EQ(keys[0].key, VK_ESCAPE);
    EXPECT_EQ(keys[1].type, ScreenEventType::Key);
    EXPECT_EQ(keys[1].key, static_cast<uint32_t>('A'));
    EXPECT_EQ(keys[2].type, ScreenEventType::Text);
    EXPECT_EQ(keys[2].text, u"a");
    EXPECT_EQ(keys[3].type, ScreenEventType::Resize);
    EXPECT_EQ(keys[3].x, 80);
    EXPECT_EQ(keys[3].y, 100);
    EXPECT_EQ(m_screen.Size(), (SIZE{80, 100}));
    EXPECT_EQ(m_screen.BackBuffer().Width(), 80);
    XSync(m_x, False);
    EXPECT_EQ(WindowSize(), (SIZE{160, 200}));
}

} // namespace
