/*
 * Drives the options page as a user would and checks what it shows, what it stores in theSettings
 * and what it reports to its host. A test sets theSettings first and then calls Open, because the
 * page takes its starting state from them as it opens. Taps then go to the controls by screen
 * position, and their effect is read back from the control's text and pixels, the stored numbers,
 * m_host or the count of open GPS devices. The bench puts the settings back to their defaults
 * before each test, so no test relies on values left by another.
 */
#include "CPageTestBench.h"

#include "platform/framework/CWinApp.h"
#include "platform/win/controls/CMessageBox.h"
#include "platform/win/controls/Controls.h"
#include "res/dialogs/ControlIds.h"
#include "ui/pages/COptionsDlg.h"

#include <memory>

namespace {

// Owns the page under test. The helpers that look at a control go through m_page, so Open has to
// come before them; Stored reads theSettings alone and works without a page.
class COptionsDlgTest : public CPageTestBench {
protected:
    // The page goes first, while m_host is still attached to the window the page was created in;
    // the base detaches the host afterwards.
    void TearDown() override
    {
        m_page.reset();
        CPageTestBench::TearDown();
    }

    void Open()
    {
        // The new page is constructed before the assignment destroys an old one. Tests that open
        // several pages therefore reset m_page in between, so that two never exist together.
        m_page = std::make_unique<COptionsDlg>(&m_host);
        OpenPage(*m_page, IDD_OPTIONS);
    }

    static int32_t Stored(int index)
    {
        int32_t value = 0;
        theSettings.GetInt(index, &value);
        return value;
    }

    // The result is in screen coordinates, which is what Tap needs, not relative to the page.
    RECT ScreenRect(int id) const
    {
        RECT rect;
        GetWindowRect(::GetDlgItem(m_page->m_hWnd, id), &rect);
        return rect;
    }

    // A tap at x pixels from the control's left edge, halfway down.
    void TapControl(int id, int x)
    {
        RECT rect = ScreenRect(id);
        Tap(rect.left + x, (rect.top + rect.bottom) / 2);
    }

    WString Text(int id) const { return GetWindowTextString(::GetDlgItem(m_page->m_hWnd, id)); }

    // Whether the check box shows the 16 x 16 bitmap at its left edge, centred in its height: every
    // pixel that is not black (the images' transparent colour) is on the screen as in the bitmap.
    bool ShowsImage(int id, int bitmapId) const
    {
        HWND control = ::GetDlgItem(m_page->m_hWnd, id);
        RECT client;
        GetClientRect(control, &client);
        // In a control 20 pixels high the image takes rows 2 to 17.
        const LONG top = (client.Height() - 16) / 2;
        // A tap may leave the control's repaint pending. Painting it now makes the pixels read
        // below show the current state.
        UpdateWindow(control);
        HBITMAP image = LoadBitmapResource(static_cast<UINT>(bitmapId));
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, image);
        HDC screen = GetDC(control);
        int drawn = 0;
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                COLORREF pixel = GetPixel(memory, x, y);
                if (pixel == RGB(0, 0, 0))
                    continue;
                ++drawn;
                wrong += GetPixel(screen, x, top + y) != pixel;
            }
        ReleaseDC(control, screen);
        // The bitmap has to leave the device context before DeleteObject, which fails on a bitmap
        // that is still selected.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(image);
        // Requiring drawn > 0 keeps a bitmap with nothing but black pixels from counting as shown
        // when nothing was compared.
        return drawn > 0 && wrong == 0;
    }

    std::unique_ptr<COptionsDlg> m_page;
};

// The speed runs from 1 to 5 and falls back to 2 outside that range. The font size has two rules:
// 0 to 9 is raised to 10, while a negative size or one above 20 becomes 12. A stored 9 thus shows
// as 10 and a stored -3 as 12, yet both stay stored as they were.
TEST_F(COptionsDlgTest, OpeningShowsStoredValuesOutsideTheRangesAsDefaultsAndKeepsThemStored)
{
    struct Case {
        const char* name;
        int32_t scanSpeed;
        int32_t fontSize;
        UINT speedShown;
        const WCHAR* word;
        UINT sizeShown;
    };
    const Case cases[] = {
        {"the defaults", 2, 12, 2, u"Fast", 12},        {"the ends", 5, 20, 5, u"Slowest", 20},
        {"speed 0, font 0 to 9", 0, 9, 2, u"Fast", 10}, {"negative values", -1, -3, 2, u"Fast", 12},
        {"above the ranges", 6, 21, 2, u"Fast", 12},
    };
    for (const Case& c : cases) {
        theSettings.SetInt(ScanSpeed, c.scanSpeed);
        theSettings.SetInt(FontSize, c.fontSize);
        Open();
        EXPECT_EQ(m_page->m_speedSlider.GetPos(), c.speedShown) << c.name;
        EXPECT_EQ(Text(IDC_SPEED_TEXT), c.word) << c.name;
        EXPECT_EQ(m_page->m_fontSlider.GetPos(), c.sizeShown) << c.name;
        EXPECT_EQ(Stored(ScanSpeed), c.scanSpeed) << c.name;
        EXPECT_EQ(Stored(FontSize), c.fontSize) << c.name;
        m_page.reset();
    }
}

TEST_F(COptionsDlgTest, TheLabelsSlidersAndAdapterListAreLaidOut)
{
    Open();
    EXPECT_EQ(Text(IDC_ADAPTER_LABEL), u"Use adapter:");
    EXPECT_EQ(Text(IDC_SPEED_LABEL), u"Scan speed:");
    EXPECT_EQ(Text(IDC_FONT_LABEL), u"List font size:");
    for (int id : {IDC_SPEED_SLIDER, IDC_FONT_SLIDER}) {
        RECT rect = ScreenRect(id);
        EXPECT_EQ(rect.Width(), 80) << id;
        EXPECT_EQ(rect.Height(), 30) << id;
    }
    // The template's top-left corners: 57,23 and 57,40 dialog units.
    EXPECT_EQ(ScreenRect(IDC_SPEED_SLIDER).left, 86);
    // The expected corners fit base units of 6 by 12 pixels: 57 * 6 / 4 = 85.5 gives 86, 23 * 12 /
    // 8 = 34.5 gives 35, and 40 * 12 / 8 is 60.
    EXPECT_EQ(ScreenRect(IDC_SPEED_SLIDER).top, 35);
    EXPECT_EQ(ScreenRect(IDC_FONT_SLIDER).top, 60);

    // The adapter list's height is six item heights, the field's included, so that its drop-down list
    // shows several adapters and not the single row that the template's height leaves.
    for (const WCHAR* name : {u"wlan0", u"wlan1", u"wlan2", u"wlan3", u"wlan4", u"wlan5", u"wlan6", u"wlan7"})
        m_page->m_adapterCombo.AddString(name);
    TapControl(IDC_ADAPTER_COMBO, 10);
    HWND list = nullptr;
    // The drop-down list is a top-level window of its own, not a child of the page. It is
    // recognised by its empty caption together with the LBS_COMBOBOX style.
    for (HWND top : CWindowSystem::Instance().Tree().TopLevel())
        if (GetWindowTextString(top).empty() && (GetWindowLongPtrW(top, GWL_STYLE) & LBS_COMBOBOX))
            list = top;
    ASSERT_TRUE(list);
    RECT dropped;
    GetWindowRect(list, &dropped);
    const int item = m_page->m_adapterCombo.GetItemHeight(0);
    // The field takes its share of the six item heights, so the list itself must stay below six.
    EXPECT_GE(dropped.Height(), 4 * item);
    EXPECT_LT(dropped.Height(), 6 * item);
}

// The slider runs against its numbers: a tap 75 pixels into its 80 stores 1, the fastest, and one
// at 5 pixels stores 5.
TEST_F(COptionsDlgTest, TheSpeedSlidersRightEndIsFastestAndItsLeftEndSlowest)
{
    Open();
    TapControl(IDC_SPEED_SLIDER, 75);
    EXPECT_EQ(Stored(ScanSpeed), 1);
    EXPECT_EQ(Text(IDC_SPEED_TEXT), u"Fastest");
    TapControl(IDC_SPEED_SLIDER, 5);
    EXPECT_EQ(Stored(ScanSpeed), 5);
    EXPECT_EQ(Text(IDC_SPEED_TEXT), u"Slowest");
}

TEST_F(COptionsDlgTest, TheFontSliderStoresTheSizeTellsTheScannerPageAndShowsABoldSample)
{
    Open();
    // The sample's area in the page's own coordinates. Whatever differs there from the page's
    // background colour counts as ink.
    const RECT sample{175, 67, 200, 92};
    TapControl(IDC_FONT_SLIDER, 15);
    RECT small = InkBounds(m_page->m_hWnd, sample, GetLightCaptionColor());
    TapControl(IDC_FONT_SLIDER, 71);
    RECT large = InkBounds(m_page->m_hWnd, sample, GetLightCaptionColor());
    EXPECT_EQ(Stored(FontSize), 20);
    // The host hears of each tap's size twice, hence two entries of 10 and two of 20.
    EXPECT_EQ(m_host.fontSizes, (std::vector<int>{10, 10, 20, 20}));
    EXPECT_GT(small.Height(), 0);
    EXPECT_GT(large.Height(), small.Height());
    EXPECT_GT(large.Width(), small.Width());
}

// The four switches share one page and are tapped twice each, from 0 to 1 and back, so a case
// leaves its setting as it found it.
TEST_F(COptionsDlgTest, EachSwitchShowsTheStateInForceStoresItInMemoryAndTellsWhomItConcerns)
{
    struct Case {
        int id;
        int setting;
        const WCHAR* up;
        const WCHAR* down;
        int upImage;
        int downImage;
        int returnsToList;
    };
    const Case cases[] = {
        {IDC_HIDE_PEERS, HidePeer, u"Show peers", u"Hide peers", IDB_PEERS_SHOWN, IDB_PEERS_HIDDEN, 1},
        {IDC_HIDE_SECURED, HideWEP, u"Show secure", u"Hide secure", IDB_SECURE_SHOWN, IDB_SECURE_HIDDEN, 1},
        {IDC_SOUND_OFF, SoundOff, u"Open Net. sound on", u"Open Net. sound off", IDB_SOUND_ON, IDB_SOUND_OFF, 0},
        {IDC_GPS_OFF, GpsOff, u"GPS on", u"GPS off", IDB_GPS_ON, IDB_GPS_OFF, 0},
    };
    // The loop expects each switch to start in its up state, which is a stored 0.
    theSettings.SetInt(SoundOff, 0);
    Open();
    for (const Case& c : cases) {
        m_host.returnsToList = 0;
        EXPECT_EQ(Text(c.id), c.up) << c.id;
        EXPECT_TRUE(ShowsImage(c.id, c.upImage)) << c.id;
        TapControl(c.id, 8);
        EXPECT_EQ(Text(c.id), c.down) << c.id;
        EXPECT_TRUE(ShowsImage(c.id, c.downImage)) << c.id;
        EXPECT_FALSE(ShowsImage(c.id, c.upImage)) << c.id;
        EXPECT_EQ(Stored(c.setting), 1) << c.id;
        TapControl(c.id, 8);
        EXPECT_EQ(Text(c.id), c.up) << c.id;
        EXPECT_EQ(Stored(c.setting), 0) << c.id;
        // The peers and secured switches send the scanner back to its list on both taps, giving 2;
        // the sound and GPS switches give 0.
        EXPECT_EQ(m_host.returnsToList, 2 * c.returnsToList) << c.id;
    }
    // The settings are saved at the end of the run, not by the page.
    EXPECT_FALSE(PlatformRegistry().KeyExists(u"Software\\Quendal"));
}

// s_openDevices rises when a backend is constructed and falls when it is destroyed, so it tells
// whether the page holds the device at that moment. Starting from GPS on it goes 1, 0, 0; starting
// from GPS off it goes 0, 1, 0, the last step being the page's own destruction.
TEST_F(COptionsDlgTest, ThePageHoldsTheGpsDeviceAndGpsOffClosesItAtOnce)
{
    struct Case {
        const char* name;
        int32_t gpsOff;
        int openAtStart;
    };
    for (const Case& c : {Case{"GPS on", 0, 1}, Case{"GPS off", 1, 0}}) {
        theSettings.SetInt(GpsOff, c.gpsOff);
        Open();
        EXPECT_EQ(s_openDevices, c.openAtStart) << c.name;
        EXPECT_EQ(Text(IDC_GPS_OFF), c.gpsOff ? u"GPS off" : u"GPS on") << c.name;
        TapControl(IDC_GPS_OFF, 8);
        EXPECT_EQ(s_openDevices, 1 - c.openAtStart) << c.name;
        EXPECT_EQ(Stored(GpsOff), 1 - c.gpsOff) << c.name;
        m_page.reset();
        EXPECT_EQ(s_openDevices, 0) << c.name;
    }
}

TEST_F(COptionsDlgTest, TheAboutBoxShowsFourLinesUnderTheProgramsName)
{
    CWinApp app(u"Quendal");
    Open();
    WString caption;
    WString text;
    // The steps are scheduled before the tap because the box is modal: they run while TapControl
    // is still waiting, which also keeps the captured locals alive. Return then closes the box and
    // lets the tap finish.
    ScheduleSteps({[&] {
        for (HWND top : CWindowSystem::Instance().Tree().TopLevel())
            if (auto* box = dynamic_cast<CMessageBox*>(CControlWindow::FromHandle(top))) {
                caption = GetWindowTextString(top);
                text = box->Text();
            }
        Key(VK_RETURN);
    }});
    TapControl(IDC_ABOUT, 8);
    EXPECT_EQ(caption, u"Quendal");
    // A program of the build tree has its documentation in the source tree.
    EXPECT_EQ(text, u"Quendal 1.6.2\nWiFi Mapper by the Quendal developers\n" + Utf8ToWide(QUENDAL_SOURCE_DIR "/docs") +
                        u"\nbased on Lurvane 1.5\n");
}

TEST_F(COptionsDlgTest, TheAdapterListsSelectionChangeGoesOnToTheHost)
{
    Open();
    // Commands recorded while the page opened would spoil the count of one below.
    m_commands.clear();
    m_page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADAPTER_COMBO, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(m_page->m_adapterCombo.m_hWnd));
    ASSERT_EQ(m_commands.size(), 1u);
    EXPECT_EQ(m_commands[0].id, IDC_ADAPTER_COMBO);
    EXPECT_EQ(m_commands[0].code, UINT(CBN_SELCHANGE));
}

} // namespace
