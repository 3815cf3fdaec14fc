/*
 * Checks how CWnd objects route window messages: handlers append to g_log, and the tests compare
 * its exact order. The fixture creates a CDerivedWnd parent and a bare control with id 5, which
 * some tests then subclass with CProbeButton. A notification sent to the parent is offered first
 * to the control's own object, if it has one, and then to the parent's maps from derived to base.
 * Further tests cover the lookup of objects by handle, runtime classes and painting.
 */
#include "platform/framework/CButton.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CResourceException.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the plain window procedure has no object to log into; SetUp clears it for each
// test.
std::vector<std::string> g_log;

// The window procedure a control had before the framework took it over.
LRESULT OriginalControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The one message that leaves a trace, to show whether a subclassed control still reaches this
    // procedure.
    if (message == WM_LBUTTONDOWN)
        g_log.push_back("original down");
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Holds the inherited entries: CDerivedWnd replaces the timer one and leaves the close one to this
// map.
class CBaseWnd : public CWnd {
public:
    void OnTimer(UINT_PTR id) { g_log.push_back("base timer " + std::to_string(id)); }
    void OnClose() { g_log.push_back("base close"); }
    const CMessageMap* GetMessageMap() const override
    {
        // The static map is built on the first call and lives on, so the returned pointer stays
        // valid.
        static const CMessageMap map(CWnd::GetMessageMap(),
                                     {msg::Timer(&CBaseWnd::OnTimer), msg::Close(&CBaseWnd::OnClose)});
        return &map;
    }
};

class CDerivedWnd : public CBaseWnd {
public:
    // Its name differs from OnTimer, so it is the order of the maps that picks it, not C++
    // overriding.
    void OnDerivedTimer(UINT_PTR id) { g_log.push_back("derived timer " + std::to_string(id)); }
    void OnControlClicked() { g_log.push_back("parent command"); }
    // The 7 stored in result becomes the return value of the WM_NOTIFY message, which tells the
    // parent's answer from the control's 3.
    void OnControlNotify(NMHDR* header, LRESULT* result)
    {
        // The notification codes are negative numbers held in an unsigned field; the cast logs
        // NM_CLICK as -2 and NM_DBLCLK as -3.
        g_log.push_back("parent notify " + std::to_string(static_cast<int>(header->code)));
        *result = 7;
    }
    // Leaves its mark on the device context, where the test reads the background colour back. The
    // brush belongs to the system, so no one has to delete it.
    HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT kind)
    {
        g_log.push_back("parent colour " + std::to_string(kind));
        dc->SetBkColor(RGB(1, 2, 3));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    const CMessageMap* GetMessageMap() const override
    {
        // Both click codes share one handler. CProbeButton takes only NM_CLICK for itself, so
        // NM_DBLCLK shows a notification falling through to the parent.
        static const CMessageMap map(CBaseWnd::GetMessageMap(),
                                     {
                                         msg::Timer(&CDerivedWnd::OnDerivedTimer),
                                         msg::Command(5, &CDerivedWnd::OnControlClicked),
                                         msg::Notify(5, NM_CLICK, &CDerivedWnd::OnControlNotify),
                                         msg::Notify(5, NM_DBLCLK, &CDerivedWnd::OnControlNotify),
                                         msg::CtlColor(&CDerivedWnd::OnCtlColor),
                                     });
        return &map;
    }
};

// The second argument links this class to CButton, which gives IsKindOf a chain to follow;
// FromName finds it by the string given here.
const CRuntimeClass kProbeButtonClass("CProbeButton", CButton::ThisClass());

// A control that handles its own click notification and its own colours, and draws itself.
class CProbeButton : public CButton {
public:
    static const CRuntimeClass* ThisClass() { return &kProbeButtonClass; }
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }

    void OnOwnClick(NMHDR*, LRESULT* result)
    {
        g_log.push_back("control notify");
        *result = 3;
    }
    void OnOwnCommand() { g_log.push_back("control command"); }
    // Receives no CWnd, unlike the parent's handler, since the control being coloured is this
    // object.
    HBRUSH OnOwnColour(CDC*, UINT kind)
    {
        g_log.push_back("control colour " + std::to_string(kind));
        return GetSysColorBrush(COLOR_HIGHLIGHT);
    }
    // Ends in the base handler, which passes the message to the control's original procedure;
    // without that call "original down" would not be logged.
    void OnLButtonDown(UINT, POINT at)
    {
        g_log.push_back("control down at " + std::to_string(at.x));
        CWnd::OnLButtonDown(0, at);
    }
    void DrawItem(DRAWITEMSTRUCT* item) override { g_log.push_back("draw item " + std::to_string(item->CtlID)); }
    void PreSubclassWindow() override { g_log.push_back("pre-subclass"); }

    const CMessageMap* GetMessageMap() const override
    {
        // The reflected entries answer messages that were sent to the parent about this control,
        // while LButtonDown answers one sent to the control itself.
        static const CMessageMap map(CButton::GetMessageMap(),
                                     {
                                         msg::ReflectNotify(NM_CLICK, &CProbeButton::OnOwnClick),
                                         msg::ReflectCommand(BN_CLICKED, &CProbeButton::OnOwnCommand),
                                         msg::ReflectCtlColor(&CProbeButton::OnOwnColour),
                                         msg::LButtonDown(&CProbeButton::OnLButtonDown),
                                     });
        return &map;
    }
};

class CWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = u"FrameworkTestWindow";
        RegisterClassW(&cls);
        WNDCLASSW control;
        control.lpfnWndProc = OriginalControlProc;
        control.lpszClassName = u"FrameworkTestControl";
        RegisterClassW(&control);
        ASSERT_TRUE(
            m_parent.CreateEx(0, u"FrameworkTestWindow", u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
        // A raw handle without a CWnd. For a child window the menu argument carries the control's
        // id, here 5.
        m_control = CreateWindowExW(0, u"FrameworkTestControl", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20,
                                    m_parent.m_hWnd, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    }

    void TearDown() override
    {
        // Takes the child control down as well; the loop then discards whatever is still queued.
        m_parent.DestroyWindow();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    LRESULT NotifyParent(UINT code)
    {
        // The header can live on the stack because SendMessage returns only after the handler has
        // finished with it.
        NMHDR header{m_control, 5, code};
        return m_parent.SendMessage(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    }

    CDerivedWnd m_parent;
    HWND m_control = nullptr;
};

TEST_F(CWndTest, TheMostDerivedEntryWinsAndTheBaseMapAnswersTheRest)
{
    m_parent.SendMessage(WM_TIMER, 291);
    m_parent.SendMessage(WM_CLOSE);
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived timer 291", "base close"}));
    EXPECT_TRUE(IsWindow(m_parent.m_hWnd)); // the handled close did not reach the default
}

TEST_F(CWndTest, NotificationsGoToTheParentWhenTheControlHasNoObject)
{
    EXPECT_EQ(NotifyParent(NM_CLICK), 7);
    // The low word carries the control's id and the high word the notification code.
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(m_control));
    HDC hdc = GetDC(m_control);
    // The message tells the handler which kind of control is asking: 6 stands for a static control
    // and 3 for a button.
    m_parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_control));
    EXPECT_EQ(GetBkColor(hdc), RGB(1, 2, 3));
    ReleaseDC(m_control, hdc);
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent notify -2", "parent command", "parent colour 6"}));
}

TEST_F(CWndTest, AControlHandlesItsOwnNotificationsFirstAndTheParentNeverSeesThem)
{
    CProbeButton button;
    ASSERT_TRUE(button.SubclassWindow(m_control));
    // Drops the "pre-subclass" entry that SubclassWindow has just logged.
    g_log.clear();
    EXPECT_EQ(NotifyParent(NM_CLICK), 3);
    EXPECT_EQ(NotifyParent(NM_DBLCLK), 7); // not the control's: the parent's map answers
    m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(m_control));
    HDC hdc = GetDC(m_control);
    LRESULT brush =
        m_parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_control));
    ReleaseDC(m_control, hdc);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_HIGHLIGHT)));
    DRAWITEMSTRUCT item;
    item.CtlID = 5;
    // Names the control whose object is to draw the item; CtlID is the number that DrawItem logs.
    item.hwndItem = m_control;
    EXPECT_EQ(m_parent.SendMessage(WM_DRAWITEM, 5, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(g_log, (std::vector<std::string>{"control notify", "parent notify -3", "control command",
                                               "control colour 3", "draw item 5"}));
}

TEST_F(CWndTest, SubclassingRunsPreSubclassFirstAndKeepsTheOriginalProcedureAsTheDefault)
{
    CProbeButton button;
    EXPECT_TRUE(button.SubclassWindow(m_control));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_control), &button);
    // The window already belongs to button, so a second object is refused, and the log below shows
    // no second "pre-subclass".
    EXPECT_FALSE(CProbeButton().SubclassWindow(m_control));
    SendMessageW(m_control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 3));
    EXPECT_EQ(g_log, (std::vector<std::string>{"pre-subclass", "control down at 12", "original down"}));

    DestroyWindow(m_control);
    EXPECT_EQ(button.m_hWnd, nullptr); // the object lets go when its window is gone
    EXPECT_EQ(CWnd::FromHandle(m_control), nullptr);
}

TEST_F(CWndTest, ATemporaryObjectStandsForAWindowWithoutOneAndGoesWithIt)
{
    CWnd* temporary = CWnd::FromHandle(m_control);
    ASSERT_TRUE(temporary);
    // Asking again gives the same temporary object, yet the permanent lookup still finds nothing
    // for this window.
    EXPECT_EQ(temporary, CWnd::FromHandle(m_control));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_control), nullptr);
    EXPECT_EQ(m_parent.GetDlgItem(5), temporary);
    // The parent has an object of its own, so that one is returned and not a temporary.
    EXPECT_EQ(temporary->GetParent(), &m_parent);
}

TEST_F(CWndTest, RunTimeClassesAreFoundByNameAndCheckedAlongTheirBases)
{
    CProbeButton button;
    CWnd plain;
    struct Case {
        const char* name;
        // A reference keeps the object's real class; a copy would be cut down to CObject.
        const CObject& object;
        const CRuntimeClass* cls;
        bool expected;
    };
    const Case cases[] = {
        {"own class", button, RUNTIME_CLASS(CProbeButton), true},
        {"base class", button, RUNTIME_CLASS(CButton), true},
        {"root", button, RUNTIME_CLASS(CObject), true},
        {"a base is not a derived", plain, RUNTIME_CLASS(CButton), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object.IsKindOf(c.cls), c.expected) << c.name;
    EXPECT_EQ(CRuntimeClass::FromName("CProbeButton"), RUNTIME_CLASS(CProbeButton));
    EXPECT_EQ(CRuntimeClass::FromName("CDialog")->m_pBaseClass, RUNTIME_CLASS(CWnd));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST_F(CWndTest, APaintContextDrawsIntoTheUpdateAndValidatesIt)
{
    class CPainter : public CWnd {
    public:
        void OnPaint()
        {
            // Once constructed, it holds the update rectangle in m_ps. A paint handler without it
            // would leave the area invalid.
            CPaintDC dc(this);
            painted = dc.m_ps.rcPaint;
            dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
        }
        const CMessageMap* GetMessageMap() const override
        {
            static const CMessageMap map(CWnd::GetMessageMap(), {msg::Paint(&CPainter::OnPaint)});
            return &map;
        }
        RECT painted;
    } painter;
    ASSERT_TRUE(
        painter.CreateEx(0, u"FrameworkTestWindow", u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40}, nullptr, 0));
    RECT part{5, 5, 15, 15};
    painter.InvalidateRect(&part, FALSE);
    // Clears whatever creating the window left pending, so that the next call makes part the exact
    // update area. Without this, rcPaint could be the full 40 x 40.
    ValidateRect(painter.m_hWnd, nullptr);
    painter.InvalidateRect(&part, FALSE);
    // Paints at once, before returning, so the results can be checked without a message loop.
    painter.UpdateWindow();
    EXPECT_EQ(painter.painted, part);
    EXPECT_FALSE(GetUpdateRect(painter.m_hWnd, nullptr, FALSE));
    PresentScreen();
    CSurface& screen = CWindowSystem::Instance().Desktop().BackBuffer();
    // The window sits at the screen's origin, so its coordinates are also screen coordinates: (10,
    // 10) lies inside part, while (20, 20) is in the window but outside it.
    EXPECT_EQ(CSurface::ToColorRef(screen.GetPixel(10, 10)), RGB(0, 128, 0));
    EXPECT_NE(CSurface::ToColorRef(screen.GetPixel(20, 20)), RGB(0, 128, 0));
}

TEST_F(CWndTest, TheResourceExceptionIsTheOneTheFrameworkThrows)
{
    EXPECT_THROW(AfxThrowResourceException(), CResourceException);
}

} // namespace
