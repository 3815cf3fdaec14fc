/*
 * Opens modal message boxes owned by the bench's parent window and checks which button ID each one
 * returns. The call does not return until the box is answered, so every test queues its input
 * first, as steps that run while the box is open, and then reads the result. The input is key
 * presses, pen taps at a place looked up in the live window tree, or a request to end the whole
 * program.
 */
#include "CControlTestBench.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/controls/MessageBox.h"

namespace {

class CMessageBoxTest : public CControlTestBench {
protected:
    int Show(UINT type, std::vector<std::function<void()>> steps)
    {
        // The steps must be queued before the call, since MessageBoxW holds this thread until the
        // box is answered and nothing after it could supply the input.
        ScheduleSteps(std::move(steps));
        return MessageBoxW(m_parent, u"Quendal 1.6.2\nWiFi Mapper by Quendal\nquendal.example\nbased on Lurvane 1.5\n",
                           u"Quendal", type);
    }

    // The screen centre of the box's button with this text.
    static POINT ButtonCentre(const WCHAR* text)
    {
        // The box is a top-level window and its buttons are direct children, so one level below
        // each top-level window is enough. The first child with the text wins.
        for (HWND top : CWindowSystem::Instance().Tree().TopLevel())
            for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetWindowTextString(child) == text) {
                    RECT r;
                    GetWindowRect(child, &r);
                    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                }
        return POINT{-1, -1};
    }
};

TEST_F(CMessageBoxTest, KeysAnswerWithTheButtonTheyStandFor)
{
    struct Case {
        const char* name;
        UINT type;
        std::vector<UINT> keys;
        int result;
    };
    // Yes has the focus at first, so Right then Return gives IDNO, while MB_DEFBUTTON2 gives IDNO
    // with Return alone. Escape takes the refusing button, or OK where that is the only one.
    const Case cases[] = {
        {"Return on OK", MB_OK | MB_ICONINFORMATION, {VK_RETURN}, IDOK},
        {"Escape on OK alone", MB_OK, {VK_ESCAPE}, IDOK},
        {"Escape on Yes and No", MB_YESNO | MB_ICONWARNING, {VK_ESCAPE}, IDNO},
        {"Return on Yes and No", MB_YESNO, {VK_RETURN}, IDYES},
        {"Return presses the focused button", MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
        {"Tab moves on", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {"second default button", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
    };
    for (const Case& c : cases) {
        std::vector<std::function<void()>> steps;
        for (UINT key : c.keys)
            steps.push_back([key] { Key(key); });
        EXPECT_EQ(Show(c.type, steps), c.result) << c.name;
    }
}

// Closing the program while a box is open (the window's close button, a signal, the end of a script)
// answers the box as Escape would; the main window's close could not end the box's own loop. A main
// window that destroys itself on its close takes the box it owns with it: the box then answers Cancel.
TEST_F(CMessageBoxTest, ClosingTheProgramAnswersAnOpenBoxAsEscape)
{
    WNDCLASSW cls;
    cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Swallowing WM_CLOSE keeps the window alive, as DefWindowProcW would destroy it.
        return message == WM_CLOSE ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
    };
    cls.lpszClassName = u"MessageBoxTestMain";
    RegisterClassW(&cls);
    const HWND keepsItself =
        CreateWindowExW(0, u"MessageBoxTestMain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        HWND main;
        int result;
    };
    // The m_parent case has to come last: it destroys the window that owns the box in both cases.
    for (const Case& c : {Case{"a main window that ends its run", keepsItself, IDNO},
                          Case{"an owner that destroys itself", m_parent, IDCANCEL}}) {
        CWindowSystem::Instance().SetMainWindowLookup([main = c.main] { return main; });
        EXPECT_EQ(Show(MB_YESNO | MB_ICONWARNING, {[] { RequestQuitFromSignal(); }}), c.result) << c.name;
    }
    // The window system is shared, so the lookup is cleared before its window goes; the class can
    // be unregistered only once no window uses it.
    CWindowSystem::Instance().SetMainWindowLookup(nullptr);
    DestroyWindow(keepsItself);
    UnregisterClassW(u"MessageBoxTestMain", nullptr);
}

TEST_F(CMessageBoxTest, TapOnAButtonAnswersAndTheOwnerIsDisabledMeanwhile)
{
    // Starts as true, so the check below also fails if the step did not run.
    bool ownerEnabled = true;
    int result = Show(MB_YESNO | MB_ICONQUESTION, {[&] {
                          ownerEnabled = IsWindowEnabled(m_parent);
                          // The button exists only while the box is open, so its place is looked
                          // up inside the step.
                          POINT yes = ButtonCentre(u"Yes");
                          Pen(ScreenEventType::PenDown, yes.x, yes.y);
                          Pen(ScreenEventType::PenUp, yes.x, yes.y);
                      }});
    EXPECT_EQ(result, IDYES);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(m_parent));
}

} // namespace
