/*
 * Checks that a coloured dialog hands its background, text colour and brush to its controls, both
 * in its answers to the WM_CTLCOLOR messages and in the pixels painted. The fixture registers a
 * small dialog template, creates the page from it in the frame and then sets the two colours. The
 * tests send the colour messages themselves with a memory canvas as the context, or let the
 * windows paint and read single pixels.
 */
#include "ui/controls/CColoredDlg.h"

#include "ControlsFixture.h"

#include "../../platform/gfx/CMemoryCanvas.h"

#include "platform/sys/Resources.h"

#include <string_view>

namespace {

constexpr int kPage = 910;
constexpr std::string_view kPageText = "dialog 910 0 0 150 120 \"\"\n"
                                       "style WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT\n"
                                       "font 8 \"MS Shell Dlg\"\n"
                                       "control 11 \"STATIC\" \"Label\" 4 4 60 10 WS_VISIBLE | SS_LEFT\n"
                                       "control 12 \"BUTTON\" \"Check\" 4 20 60 10 WS_VISIBLE | BS_AUTOCHECKBOX\n"
                                       "control 13 \"COMBOBOX\" \"\" 4 36 70 60 WS_VISIBLE | CBS_DROPDOWN\n";

class CColoredDlgTest : public ControlsFixture {
protected:
    static constexpr COLORREF kBack = RGB(30, 60, 200);
    static constexpr COLORREF kText = RGB(250, 240, 0);

    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The template must be registered before Create looks it up by its number. Its length is
        // passed along, so no terminator is needed.
        RegisterResource(ResourceType::Dialog, kPage,
                         {reinterpret_cast<const uint8_t*>(kPageText.data()), kPageText.size()});
        ASSERT_TRUE(m_page.Create(kPage, &m_frame));
        m_page.SetBackgroundColor(kBack);
        m_page.SetTextColor(kText);
    }

    // The constructor only receives the template number and the parent; the window comes with
    // Create in SetUp.
    CColoredDlg m_page{kPage, &m_frame};
};

TEST_F(CColoredDlgTest, EveryControlAndTheDialogGetTheSameColoursBrushAndOpaqueMode)
{
    struct Case {
        const char* name;
        UINT message;
        HWND control;
    };
    const Case cases[] = {
        {"static text", WM_CTLCOLORSTATIC, m_page.GetDlgItem(11)->m_hWnd},
        {"check box", WM_CTLCOLORBTN, m_page.GetDlgItem(12)->m_hWnd},
        {"combo box", WM_CTLCOLOREDIT, m_page.GetDlgItem(13)->m_hWnd},
        {"the dialog", WM_CTLCOLORDLG, m_page.m_hWnd},
    };
    HBRUSH brush = nullptr;
    for (const Case& c : cases) {
        // A new canvas for each message keeps colours set by an earlier answer from passing the
        // checks.
        CMemoryCanvas canvas(4, 4);
        // Starting from TRANSPARENT shows that the handler itself sets OPAQUE.
        SetBkMode(canvas.Dc(), TRANSPARENT);
        auto answer = reinterpret_cast<HBRUSH>(
            m_page.SendMessage(c.message, reinterpret_cast<WPARAM>(canvas.Dc()), reinterpret_cast<LPARAM>(c.control)));
        ASSERT_NE(answer, nullptr) << c.name;
        // The first answer becomes the reference, so all four messages must return the same brush
        // and not just equal ones.
        if (!brush)
            brush = answer;
        EXPECT_EQ(answer, brush) << c.name;
        EXPECT_EQ(GetBkColor(canvas.Dc()), kBack) << c.name;
        EXPECT_EQ(GetTextColor(canvas.Dc()), kText) << c.name;
        EXPECT_EQ(GetBkMode(canvas.Dc()), OPAQUE) << c.name;
    }
}

TEST_F(CColoredDlgTest, ANewBackgroundReplacesTheBrushAndShowsAtTheNextRepaint)
{
    CMemoryCanvas canvas(4, 4);
    auto ask = [&] {
        return reinterpret_cast<HBRUSH>(m_page.SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(canvas.Dc()),
                                                           reinterpret_cast<LPARAM>(m_page.m_hWnd)));
    };
    HBRUSH old = ask();
    EXPECT_EQ(PixelOf(m_page.GetDlgItem(11)->m_hWnd, 1, 1), kBack);
    m_page.SetBackgroundColor(RGB(200, 20, 20));
    RECT all{0, 0, 4, 4};
    // FillRect returns 0 for a handle that is no longer valid, so the old brush must not be used
    // after the colour changes.
    EXPECT_EQ(FillRect(canvas.Dc(), &all, old), 0) << "the old brush is deleted";
    EXPECT_NE(ask(), old);
    // Both the page and the label are invalidated, since each is a window with its own pixels to
    // repaint.
    m_page.Invalidate();
    m_page.GetDlgItem(11)->Invalidate();
    EXPECT_EQ(PixelOf(m_page.m_hWnd, 200, 170), RGB(200, 20, 20));
    EXPECT_EQ(PixelOf(m_page.GetDlgItem(11)->m_hWnd, 1, 1), RGB(200, 20, 20));
}

TEST_F(CColoredDlgTest, AComboBoxsOpenListTakesTheDialogsColours)
{
    CWnd* combo = m_page.GetDlgItem(13);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"wlan0"));
    combo->SendMessage(CB_SHOWDROPDOWN, TRUE);
    HWND list = nullptr;
    // The open list is a top-level window, not a child of the page, so it is found as the one that
    // is not the frame.
    for (HWND hwnd : CWindowSystem::Instance().Tree().TopLevel())
        if (hwnd != m_frame.m_hWnd)
            list = hwnd;
    ASSERT_NE(list, nullptr);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(PixelOf(list, client.right - 3, client.bottom - 3), kBack);
}

} // namespace
