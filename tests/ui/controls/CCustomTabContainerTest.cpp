/*
 * Drives a real tab container window inside the test frame: the fixture creates the window,
 * attaches the object and then sets its styles, and the tests add pages that are children of the
 * same frame. Taps are given in the frame's coordinates, so they add the container's corner (4, 6)
 * to tab rectangles, which count from the container itself. Results are read from the page order,
 * from the visibility of the pages and from the codes the frame recorded.
 */
#include "ui/controls/CCustomTabContainer.h"

#include "ControlsFixture.h"
#include "res/dialogs/ControlIds.h"

#include <memory>

namespace {

class CCustomTabContainerTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_container = std::make_unique<CCustomTabContainer>();
        HWND hwnd = Child(u"CCustomTabCtrl", u"", 0, RECT{4, 6, 236, 206}, IDC_MAIN_TABS);
        ASSERT_TRUE(m_container->SubclassWindow(hwnd));
        // The window starts with style 0 and gets its styles only once the object is attached and
        // receives its messages.
        m_container->ModifyStyle(0, WS_VISIBLE | TABS_TOP | TABS_PAGEAREA | TABS_AUTOHIDEBUTTONS, 0);
    }

    // A page as the main window makes one: a window of the container's parent.
    CWnd* NewPage(DWORD style = WS_CHILD)
    {
        auto* page = new CWnd;
        EXPECT_TRUE(page->CreateEx(0, u"ControlTestParent", u"", style, RECT{0, 0, 10, 10}, &m_frame, 0));
        return page;
    }

    std::unique_ptr<CCustomTabContainer> m_container;
};

TEST_F(CCustomTabContainerTest, PagesGoOverThePageAreaAndTheFirstStaysSelected)
{
    CWnd* scanner = NewPage(WS_POPUP | WS_CAPTION);
    CWnd* options = NewPage();
    CWnd* logs = NewPage();
    EXPECT_EQ(m_container->AddPage(0, u"Scanner", scanner), 0);
    EXPECT_EQ(m_container->AddPage(1, u"Options", options), 1);
    // Inserting at 1 again pushes Options to 2, so labels and pages must move together.
    EXPECT_EQ(m_container->AddPage(1, u"Logs", logs), 1);
    EXPECT_EQ(m_container->GetItem(1)->strLabel, u"Logs");
    EXPECT_EQ(m_container->GetPage(1), logs);
    EXPECT_EQ(m_container->GetPage(2), options);
    EXPECT_EQ(m_container->GetCurSel(), 0);
    // The page came as a captioned popup; WS_CHILD alone may be left of these three bits.
    EXPECT_EQ(scanner->GetStyle() & (WS_POPUP | WS_CAPTION | WS_CHILD), WS_CHILD);

    RECT place;
    scanner->GetWindowRect(&place);
    m_frame.ScreenToClient(&place);
    // The strip takes the top 25 pixels, so the page begins at 6 + 25 = 31 and fills the rest.
    EXPECT_EQ(place, (RECT{4, 6 + 25, 236, 206}));
    EXPECT_TRUE(scanner->IsWindowVisible());
    EXPECT_FALSE(logs->IsWindowVisible());
}

TEST_F(CCustomTabContainerTest, ATapOnATabShowsItsPageAndTheContainerKeepsTheNotifications)
{
    CWnd* scanner = NewPage();
    CWnd* logs = NewPage();
    m_container->AddPage(0, u"Scanner", scanner);
    m_container->AddPage(1, u"Logs", logs);
    const RECT& tab = m_container->GetItem(1)->rcTab;
    Tap(4 + tab.left + 5, 6 + 12);
    EXPECT_EQ(m_container->GetCurSel(), 1);
    EXPECT_TRUE(logs->IsWindowVisible());
    EXPECT_FALSE(scanner->IsWindowVisible());
    EXPECT_TRUE(m_notifyCodes.empty()) << "handled by the container itself";

    Tap(4 + tab.left + 5, 6 + 12);
    EXPECT_TRUE(logs->IsWindowVisible()) << "the selected tab again keeps its page";
}

TEST_F(CCustomTabContainerTest, AnEmptyTitleReadsNoTitle)
{
    m_container->AddPage(0, u"", NewPage());
    EXPECT_EQ(m_container->GetItem(0)->strLabel, u"<No title>");
}

TEST_F(CCustomTabContainerTest, ARefusedTabAddsNoPage)
{
    m_container->AddPage(0, u"Scanner", NewPage());
    // This page stays owned by the test, because a refused page is not taken over by the
    // container.
    std::unique_ptr<CWnd> page(NewPage());
    EXPECT_EQ(m_container->AddPage(1, WString(30, u'x'), page.get()), TAB_ERR_LABELTOOLONG);
    EXPECT_EQ(m_container->AddPage(5, u"Logs", page.get()), TAB_ERR_BADINDEX);
    EXPECT_EQ(m_container->GetPageCount(), 1);
    EXPECT_EQ(m_container->GetItemCount(), 1);
}

TEST_F(CCustomTabContainerTest, WithoutPagesThePageAreaShowsTheStripColour)
{
    TabColors colors;
    m_container->GetColors(&colors);
    colors.crStripBack = RGB(0, 90, 160);
    m_container->SetColors(&colors, false);
    m_container->ShowSelectedPage();
    HDC hdc = GetDC(*m_container);
    // Row 100 lies well below the 25-pixel strip, within the page area.
    EXPECT_EQ(GetPixel(hdc, 100, 100), colors.crStripBack);
    ReleaseDC(*m_container, hdc);
}

TEST_F(CCustomTabContainerTest, TheCloseButtonDeletesTheSelectedTabAndItsPage)
{
    m_container->ModifyStyle(0, TABS_CLOSEBUTTON, 0);
    CWnd* scanner = NewPage();
    CWnd* logs = NewPage();
    m_container->AddPage(0, u"Scanner", scanner);
    m_container->AddPage(1, u"Logs", logs);
    // The handle is copied before the tap, since the page object must not be used once its tab is
    // closed.
    HWND scannerWindow = *scanner;
    Tap(4 + 5, 6 + 12);
    EXPECT_EQ(m_container->GetItemCount(), 1);
    EXPECT_EQ(m_container->GetPageCount(), 1);
    EXPECT_EQ(m_container->GetPage(0), logs);
    EXPECT_FALSE(IsWindow(scannerWindow));
    EXPECT_TRUE(logs->IsWindowVisible());
}

} // namespace
