/*
 * Checks the window tree, painting, pen routing and screen changes against a test screen whose
 * input is queued by hand. The windows made here share ProbeProc, which records what it gets in
 * g_seen and acts on the g_behaviour entry for its handle. A test makes windows, sets their
 * behaviour, queues input or invalidates areas, then calls Pump to dispatch the messages and
 * present the result before it reads the records or pixels. Behaviour has to be set before the
 * Pump that paints, while messages sent directly, such as those of destruction, are recorded
 * without one.
 */
#include "CTestScreen.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Filled for a WM_PAINT that gets painted, and left empty for the rest.
    RECT paintRect;
};

// What a probe window does besides recording what it receives.
struct Behaviour {
    COLORREF fill = CLR_INVALID; // painted over the whole update rectangle
    bool transparent = false;    // WM_NCHITTEST answers HTTRANSPARENT
    bool ignoresPaint = false;   // answers WM_PAINT without painting
    std::function<void(HWND)> onPaint;
};

std::vector<Seen> g_seen;
std::map<HWND, Behaviour> g_behaviour;

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handle seen for the first time gets the default behaviour, even during creation, before a
    // test can set one. The reference stays good when this function is re-entered for other
    // windows, as inserting into a std::map moves no entries.
    Behaviour& behaviour = g_behaviour[hwnd];
    Seen seen{hwnd, message, wParam, lParam, RECT{}};
    if (message == WM_PAINT) {
        // Returning without BeginPaint leaves the update area unvalidated, which is the case the
        // loop has to cope with.
        if (behaviour.ignoresPaint) {
            g_seen.push_back(seen);
            return 0;
        }
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        // Recorded after BeginPaint, which fills rcPaint and sends WM_ERASEBKGND, so an erase
        // stands before its paint in g_seen.
        seen.paintRect = paint.rcPaint;
        g_seen.push_back(seen);
        if (behaviour.fill != CLR_INVALID) {
            HBRUSH brush = CreateSolidBrush(behaviour.fill);
            FillRect(hdc, &paint.rcPaint, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &paint);
        // Called after EndPaint, so whatever it invalidates counts as new and is not swallowed by
        // this paint.
        if (behaviour.onPaint)
            behaviour.onPaint(hwnd);
        return 0;
    }
    if (message == WM_NCHITTEST && behaviour.transparent)
        return HTTRANSPARENT;
    // Hit tests and text queries are left out, as they would upset the tests that compare the
    // whole list.
    if (message != WM_NCHITTEST && message != WM_GETTEXT && message != WM_GETTEXTLENGTH)
        g_seen.push_back(seen);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPlatformClock(&m_clock);
        AttachScreen(&m_screen);
        g_seen.clear();
        g_behaviour.clear();
        for (auto [name, style] : {std::pair{u"Probe", 0u}, std::pair{u"DoubleProbe", CS_DBLCLKS}}) {
            WNDCLASSW cls;
            cls.style = style;
            cls.lpfnWndProc = ProbeProc;
            // A system colour index plus one stands for that colour's brush; the one keeps index 0
            // apart from a null brush.
            cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            cls.lpszClassName = name;
            RegisterClassW(&cls);
        }
    }

    void TearDown() override
    {
        std::vector<HWND> windows = CWindowSystem::Instance().Tree().TopLevel();
        for (HWND hwnd : windows)
            DestroyWindow(hwnd);
        ReleaseCapture();
        // The lookup may hold the handle of a window that is now gone.
        SetMainWindowLookup(nullptr);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // m_screen and m_clock are members and die after TearDown, so the platform must let go of
        // them first.
        AttachScreen(nullptr);
        SetPlatformClock(nullptr);
    }

    // r gives edges, which become the position and size CreateWindowExW takes; for a child they
    // count from the parent's client area. The menu argument carries the id of a child window.
    HWND Make(const WCHAR* cls, DWORD style, RECT r, HWND parent = nullptr, int id = 0)
    {
        return CreateWindowExW(0, cls, u"", style, r.left, r.top, r.Width(), r.Height(), parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    HWND Top(RECT r) { return Make(u"Probe", WS_POPUP | WS_VISIBLE, r); }
    HWND Child(HWND parent, RECT r, int id = 0, const WCHAR* cls = u"Probe")
    {
        return Make(cls, WS_CHILD | WS_VISIBLE, r, parent, id);
    }

    // Dispatches everything waiting, then shows the screen.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        PresentScreen();
    }

    std::vector<Seen> SeenOf(UINT message) const
    {
        std::vector<Seen> out;
        for (const Seen& s : g_seen)
            if (s.message == message)
                out.push_back(s);
        return out;
    }

    COLORREF Shown(int x, int y) { return CSurface::ToColorRef(m_screen.BackBuffer().GetPixel(x, y)); }

    CVirtualClock m_clock{SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}};
    CTestScreen m_screen{SIZE{240, 320}};
};

TEST_F(WindowTest, CoordinatesFollowTheTreeAndTheFrame)
{
    HWND top = Top(RECT{10, 20, 210, 300});
    HWND bordered = Make(u"Probe", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 6, 105, 106}, top, 7);
    HWND inner = Child(bordered, RECT{3, 4, 13, 14}, 8);

    POINT p{0, 0};
    ClientToScreen(inner, &p);
    // inner's origin is (19, 31), with the one-pixel border of its parent counted once per axis.
    // Seen from top at (10, 20) that is (9, 11), and adding (1, 1) gives the (10, 12) below.
    EXPECT_EQ(p, (POINT{10 + 5 + 1 + 3, 20 + 6 + 1 + 4}));
    ScreenToClient(top, &p);
    EXPECT_EQ(p, (POINT{9, 11}));
    POINT q{1, 1};
    MapWindowPoints(inner, top, &q, 1);
    EXPECT_EQ(q, (POINT{10, 12}));

    RECT rect;
    GetClientRect(bordered, &rect);
    // The border takes a pixel from each side: 100 - 2 = 98.
    EXPECT_EQ(rect, (RECT{0, 0, 98, 98}));
    GetWindowRect(bordered, &rect);
    EXPECT_EQ(rect, (RECT{15, 26, 115, 126}));
    EXPECT_EQ(GetDlgItem(top, 7), bordered);
    // inner is a grandchild of top, and GetDlgItem looks at direct children.
    EXPECT_EQ(GetDlgItem(top, 8), nullptr);
    EXPECT_EQ(GetDlgCtrlID(inner), 8);
    EXPECT_EQ(GetParent(inner), bordered);
    EXPECT_TRUE(IsChild(top, inner));
}

TEST_F(WindowTest, PopUpsHaveOwnersAndGoBeforeThemOnDestruction)
{
    HWND owner = Top(RECT{0, 0, 100, 100});
    HWND popup = Make(u"Probe", WS_POPUP, RECT{0, 0, 10, 10}, owner);
    HWND child = Child(owner, RECT{0, 0, 10, 10});
    EXPECT_EQ(GetParent(popup), owner);
    g_seen.clear();
    DestroyWindow(owner);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : g_seen)
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY)
            order.emplace_back(s.hwnd, s.message);
    // The owned pop-up is gone completely before its owner starts. Within a tree WM_DESTROY goes
    // from parent to child and WM_NCDESTROY comes back up, so a child still exists while its
    // parent handles WM_DESTROY.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{popup, WM_DESTROY},
                                                         {popup, WM_NCDESTROY},
                                                         {owner, WM_DESTROY},
                                                         {child, WM_DESTROY},
                                                         {child, WM_NCDESTROY},
                                                         {owner, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(owner) || IsWindow(popup) || IsWindow(child));
    EXPECT_FALSE(ShowWindow(owner, SW_SHOW));
}

TEST_F(WindowTest, ZOrderDecidesWhatIsShownAndWhatIsTapped)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    HWND low = Child(top, RECT{0, 0, 100, 100}, 1);
    HWND high = Child(top, RECT{50, 50, 150, 150}, 2);
    g_behaviour[low].fill = RGB(255, 0, 0);
    g_behaviour[high].fill = RGB(0, 0, 255);
    Pump();
    // (75, 75) lies in both children, and the one made last starts on top.
    EXPECT_EQ(Shown(75, 75), RGB(0, 0, 255));
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), high);

    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE. What changes is the order, and
    // the part of low that comes to light must be repainted without an explicit invalidation.
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    EXPECT_EQ(Shown(75, 75), RGB(255, 0, 0));
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), low);
    EXPECT_EQ(GetWindow(top, GW_CHILD), low);
    // GW_CHILD gives the topmost child, and GW_HWNDNEXT goes down the order.
    EXPECT_EQ(GetWindow(low, GW_HWNDNEXT), high);
}

TEST_F(WindowTest, InvalidationsGatherIntoOnePaintThatErasesWithTheClassBrush)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    Pump();
    g_seen.clear();
    RECT a{10, 10, 20, 20};
    RECT b{30, 40, 50, 60};
    InvalidateRect(top, &a, FALSE);
    // One TRUE among the gathered calls is enough for an erase.
    InvalidateRect(top, &b, TRUE);
    Pump();
    std::vector<UINT> order;
    for (const Seen& s : g_seen)
        order.push_back(s.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT})); // the erase runs inside BeginPaint
    ASSERT_EQ(SeenOf(WM_PAINT).size(), 1u);
    // The box around both areas: least left and top, greatest right and bottom.
    EXPECT_EQ(SeenOf(WM_PAINT)[0].paintRect, (RECT{10, 10, 50, 60}));
    EXPECT_EQ(Shown(15, 15), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(WindowTest, ParentsPaintBeforeChildrenAndAWindowThatIgnoresPaintDoesNotStallTheLoop)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    HWND child = Child(top, RECT{0, 0, 50, 50});
    g_behaviour[top].ignoresPaint = true;
    Pump();
    std::vector<HWND> painted;
    for (const Seen& s : SeenOf(WM_PAINT))
        painted.push_back(s.hwnd);
    // Pump runs until nothing is waiting, so it would not return if the unvalidated area kept
    // bringing WM_PAINT. top has to appear once, and its child still gets its turn.
    EXPECT_EQ(painted, (std::vector<HWND>{top, child}));
}

TEST_F(WindowTest, HidingAChildRepaintsWhatItUncoveredWithoutAPaintLoop)
{
    HWND page = Top(RECT{0, 0, 200, 200});
    HWND list = Child(page, RECT{0, 0, 100, 100});
    Pump();
    g_seen.clear();
    ShowWindow(list, SW_HIDE);
    Pump();
    ASSERT_EQ(SeenOf(WM_PAINT).size(), 1u);
    EXPECT_EQ(SeenOf(WM_PAINT)[0].paintRect, (RECT{0, 0, 100, 100}));

    // A page that hides and shows its list on every paint, as the Scanner page does.
    g_behaviour[page].onPaint = [list](HWND) {
        // After this pair the page is covered by the list. If the hide left an update area on the
        // page, its paint would bring on the next one and Pump would not end.
        ShowWindow(list, SW_HIDE);
        ShowWindow(list, SW_SHOW);
    };
    g_seen.clear();
    InvalidateRect(page, nullptr, TRUE);
    Pump();
    EXPECT_EQ(SeenOf(WM_PAINT).size(), 2u); // the page once, then the list it showed
}

TEST_F(WindowTest, PenInputGoesToTheWindowUnderThePenInClientCoordinates)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    HWND button = Child(top, RECT{20, 30, 80, 60}, 1);
    HWND label = Child(top, RECT{100, 100, 150, 110}, 2);
    HWND disabled = Child(top, RECT{0, 200, 50, 250}, 3);
    g_behaviour[label].transparent = true;
    EnableWindow(disabled, FALSE);
    Pump();
    g_seen.clear();

    struct Case {
        const char* name;
        POINT at;
        HWND expected; // null: nobody
        POINT client;
    };
    const Case cases[] = {
        {"a child", {25, 40}, button, {5, 10}},
        {"the parent beside it", {90, 40}, top, {90, 40}},
        {"a transparent label passes it to its parent", {110, 105}, top, {110, 105}},
        {"a disabled window takes nothing", {10, 210}, nullptr, {}},
    };
    for (const Case& c : cases) {
        g_seen.clear();
        m_screen.Queue(ScreenEventType::PenDown, c.at.x, c.at.y);
        Pump();
        std::vector<Seen> downs = SeenOf(WM_LBUTTONDOWN);
        // Neither the disabled window nor its parent may get the tap.
        if (!c.expected) {
            EXPECT_TRUE(downs.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(downs.size(), 1u) << c.name;
        EXPECT_EQ(downs[0].hwnd, c.expected) << c.name;
        EXPECT_EQ(downs[0].wParam, MK_LBUTTON) << c.name;
        // lParam holds the point in the receiver's client area: (25, 40) minus the button's origin
        // (20, 30) is (5, 10).
        EXPECT_EQ((POINT{GET_X_LPARAM(downs[0].lParam), GET_Y_LPARAM(downs[0].lParam)}), c.client) << c.name;
    }
}

TEST_F(WindowTest, CaptureKeepsThePenWithOneWindowUntilReleased)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    HWND slider = Child(top, RECT{20, 20, 100, 50});
    SetCapture(slider);
    m_screen.Queue(ScreenEventType::PenMove, 200, 300);
    m_screen.Queue(ScreenEventType::PenUp, 200, 300);
    Pump();
    std::vector<Seen> ups = SeenOf(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, slider);
    // 200 - 20 = 180: captured input keeps the window's own coordinates, even far beyond its width
    // of 80.
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 180);
    EXPECT_EQ(SeenOf(WM_MOUSEMOVE).at(0).hwnd, slider);

    ReleaseCapture();
    // Counted without a Pump, since the notice is sent during ReleaseCapture.
    EXPECT_EQ(SeenOf(WM_CAPTURECHANGED).size(), 1u);
    g_seen.clear();
    m_screen.Queue(ScreenEventType::PenUp, 200, 300);
    Pump();
    EXPECT_EQ(SeenOf(WM_LBUTTONUP).at(0).hwnd, top);
}

TEST_F(WindowTest, ADoubleTapIsADoubleClickOnlyForClassesThatAskForIt)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    HWND plain = Child(top, RECT{0, 0, 100, 100});
    HWND doubling = Child(top, RECT{100, 0, 200, 100}, 0, u"DoubleProbe");
    m_screen.Queue(ScreenEventType::PenDouble, 50, 50);
    m_screen.Queue(ScreenEventType::PenDouble, 150, 50);
    Pump();
    // Without CS_DBLCLKS the double tap arrives as an ordinary press, so the tap is not lost.
    ASSERT_EQ(SeenOf(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(SeenOf(WM_LBUTTONDOWN)[0].hwnd, plain);
    ASSERT_EQ(SeenOf(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(SeenOf(WM_LBUTTONDBLCLK)[0].hwnd, doubling);
}

TEST_F(WindowTest, TurningTheScreenChangesMetricsAndTellsTheTopLevelWindows)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, (RECT{0, 0, 240, 320}));
    m_screen.Turn(SIZE{320, 240});
    Pump();
    std::vector<Seen> changes = SeenOf(WM_SETTINGCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].hwnd, top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work, (RECT{0, 0, 320, 240}));
}

TEST_F(WindowTest, ClosingTheScreenClosesTheMainWindow)
{
    HWND top = Top(RECT{0, 0, 240, 320});
    SetMainWindowLookup([top] { return top; });
    // The screen's close event goes to the window the lookup names, as a WM_CLOSE message.
    m_screen.Queue(ScreenEventType::Close);
    Pump();
    EXPECT_FALSE(IsWindow(top)); // WM_CLOSE's default destroys it
    ASSERT_EQ(SeenOf(WM_CLOSE).size(), 1u);
}

TEST_F(WindowTest, StylesAndTextsReadBackAsSet)
{
    HWND top = Make(u"Probe", WS_POPUP | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 100, 100});
    LONG_PTR style = GetWindowLongPtrW(top, GWL_STYLE);
    SetWindowLongPtrW(top, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VSCROLL));
    EXPECT_FALSE(GetWindowLongPtrW(top, GWL_STYLE) & WS_VSCROLL);
    // Both notices are sent during SetWindowLongPtrW, so no Pump is needed, and creating the
    // window must not have caused one.
    ASSERT_EQ(SeenOf(WM_STYLECHANGED).size(), 1u);
    EXPECT_EQ(SeenOf(WM_STYLECHANGING).size(), 1u);

    SetWindowTextW(top, u"Quendal");
    EXPECT_EQ(GetWindowTextString(top), u"Quendal");
    WCHAR buffer[4];
    // Four characters hold three letters and the terminating null, which the result leaves out.
    EXPECT_EQ(GetWindowTextW(top, buffer, 4), 3);
    EXPECT_EQ(WString(buffer), u"Que");
    EXPECT_EQ(GetWindowTextString(reinterpret_cast<HWND>(0x7FFFFF)), u"");
}

} // namespace
