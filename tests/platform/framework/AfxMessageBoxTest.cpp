/*
 * Opens the modal AfxMessageBox with a step queued beforehand that finds the box, records what it
 * shows and presses Return. The test does this once with an application object and once without,
 * then compares the records.
 */
#include "../win/controls/CControlTestBench.h"

#include "platform/base/VirtualKeys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/win/controls/CMessageBox.h"

#include <optional>

namespace {

class AfxMessageBoxTest : public CControlTestBench {
protected:
    struct Shown {
        WString caption;
        WString text;
        bool mainEnabled = true;
    };

    // Shows the application's message box and notes what it showed before Return closes it.
    int ShowAndNote(WStringView text, Shown* shown)
    {
        // AfxMessageBox returns only when the box has closed, so the step has to be queued before
        // the call.
        ScheduleSteps({[shown] {
            HWND box = nullptr;
            for (HWND top : CWindowSystem::Instance().Tree().TopLevel())
                if (dynamic_cast<CMessageBox*>(CControlWindow::FromHandle(top)))
                    box = top;
            ASSERT_TRUE(box);
            shown->caption = GetWindowTextString(box);
            shown->text = dynamic_cast<CMessageBox*>(CControlWindow::FromHandle(box))->Text();
            shown->mainEnabled = IsWindowEnabled(s_main);
            Key(VK_RETURN);
        }});
        return AfxMessageBox(text, MB_ICONINFORMATION | MB_OK);
    }

    // Static, so the step can read it although it captures only shown.
    static inline HWND s_main = nullptr;
};

TEST_F(AfxMessageBoxTest, TheMessageBoxIsCaptionedWithTheApplicationsNameOverTheMainWindow)
{
    s_main = m_parent;
    CWnd main;
    ASSERT_TRUE(main.Attach(m_parent));
    struct Case {
        const char* name;
        bool withApp;
        const WCHAR* caption;
        bool mainEnabled;
    };
    for (const Case& c : {Case{"an application", true, u"Quendal", false}, Case{"none", false, u"", true}}) {
        // Lives for one pass of the loop, so the second case runs without an application object.
        std::optional<CWinApp> app;
        if (c.withApp) {
            app.emplace(u"Quendal");
            app->m_pMainWnd = &main;
        }
        Shown shown;
        EXPECT_EQ(ShowAndNote(u"line one\nline two\n", &shown), IDOK) << c.name;
        EXPECT_EQ(shown.caption, c.caption) << c.name;
        EXPECT_EQ(shown.text, u"line one\nline two\n") << c.name;
        EXPECT_EQ(shown.mainEnabled, c.mainEnabled) << c.name;
        EXPECT_TRUE(IsWindowEnabled(m_parent)) << c.name;
    }
    // The window came from the base fixture, so the wrapper gives the handle back.
    main.Detach();
}

} // namespace
