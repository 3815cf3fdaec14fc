/*
 * Drives the scanner page through real window messages and checks what a user would see: list
 * cells, labels, menus, pixels and the autosave file. A test usually fills the network log, opens
 * the page with OpenPage and calls Refresh, which carries the log's state into whichever view is
 * showing. Taps and menu choices then switch between the list, the large signal view and the
 * history graph. Painting and posted commands wait in the message queue, so Settle has to run
 * before their results are read. The log, settings, GPS state, tick flags and data directory are
 * global, which is why SetUp resets them and TearDown undoes the overrides.
 */
#include "ui/scanner/CScannerDlg.h"

#include "CScannerTestBench.h"
#include "tests/platform/gfx/CMemoryCanvas.h"

#include "gps/CGpsSource.h"
#include "netlog/CAutosave.h"
#include "platform/sys/OleDate.h"
#include "platform/sys/ProgramPath.h"
#include "platform/win/Menu.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/CStringTable.h"
#include "settings/CLanguageStrings.h"
#include "ui/controls/ControlColors.h"
#include "ui/scanner/TicksHeld.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kTabsWidth = 233;

// The page as the main window holds it: a child of a window whose tab control (IDC_MAIN_TABS) gives its width.
class CScannerDlgTest : public CScannerTestBench {
protected:
    // The base comes first because the parent window it prepares has to exist before Child can add
    // the tab control. That control must in turn be there before OpenPage, since the page takes
    // its width from it.
    void SetUp() override
    {
        CScannerTestBench::SetUp();
        RegisterDialogResources();
        ASSERT_TRUE(CStringTable::RegisterBuiltIn());
        theStrings.LoadLanguage(0);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(QUENDAL_BINARY_DIR) / "tests" / "ui" / "scanner" / test->name();
        // The directory carries the test's name and is emptied first, so an autosave file left by
        // an earlier run can't pass for one written now.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        SetDataDirOverride(m_dir.string());
        // These globals outlive a test: a tick left by an earlier one would shift the moment when
        // the next autosave is due.
        lastAutosaveTick = 0;
        ticksHeld = false;
        theGps.current = GPS_POSITION{};
        Child(u"STATIC", u"", 0, RECT{3, 6, 3 + kTabsWidth, 200}, IDC_MAIN_TABS);
    }

    void TearDown() override
    {
        // The page goes before the base closes the driver and clears the log. The menu tracker is
        // replaced as well, because the one set by ChooseFromMenu holds a pointer to this fixture.
        m_page.reset();
        RegisterBuiltInControls(); // the menu tracker a test replaced
        CScannerTestBench::TearDown();
        SetDataDirOverride("");
    }

    void OpenPage()
    {
        m_page = std::make_unique<CScannerDlg>(&m_parentWnd);
        m_page->SetBackgroundColor(GetLightCaptionColor());
        m_page->SetTextColor(RGB(0, 0, 0));
        ASSERT_TRUE(m_page->Create(IDD_SCANNER, &m_parentWnd));
        m_page->ShowWindow(SW_SHOW);
        Settle();
    }

    // Dispatches what is waiting, paints included; a page that kept asking to be painted again would
    // never settle.
    void Settle()
    {
        MSG msg;
        int dispatched = 0;
        // The loop ends when the queue is empty or after 200 messages. Reaching the limit counts
        // as a failure, even if the 200th message happened to be the last.
        while (dispatched < 200 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
            ++dispatched;
        }
        EXPECT_LT(dispatched, 200) << "the page never stops repainting";
    }
    HWND List() const { return GetDlgItem(*m_page, IDC_NETWORK_LIST); }
    HWND Graph() const { return GetDlgItem(*m_page, IDC_HISTORY_GRAPH); }
    WString Label(int id) const { return GetWindowTextString(GetDlgItem(*m_page, id)); }
    int ColumnWidth(int column) const
    {
        return static_cast<int>(SendMessageW(List(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }
    int ItemCount() const { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }

    // The text the page gives for a cell, asked for as the list asks, into a buffer of that capacity.
    WString CellText(int row, int column, int capacity = 260)
    {
        // The extra unit past the stated capacity is a sentinel: if it is no longer '#', the page
        // wrote too far. The '#' filling also shows when the page wrote nothing, as the result
        // would then be a run of '#' and not an empty text.
        std::vector<WCHAR> buffer(static_cast<size_t>(capacity) + 1, u'#');
        NMLVDISPINFOW info;
        info.hdr.hwndFrom = List();
        info.hdr.idFrom = IDC_NETWORK_LIST;
        info.hdr.code = LVN_GETDISPINFOW;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = row;
        info.item.iSubItem = column;
        info.item.pszText = buffer.data();
        info.item.cchTextMax = capacity;
        EXPECT_EQ(SendMessageW(*m_page, WM_NOTIFY, IDC_NETWORK_LIST, reinterpret_cast<LPARAM>(&info)), 0);
        EXPECT_EQ(buffer[static_cast<size_t>(capacity)], u'#') << "nothing is written past the buffer";
        return WStrFromBuffer(buffer.data(), static_cast<size_t>(capacity));
    }

    // A tap in the Name cell of a row; the screen point tapped (the page and its list sit at the
    // screen's origin).
    POINT TapRow(int row)
    {
        // The message reads its arguments from the rectangle it fills: left holds the kind of
        // bounds wanted and top the column, here 0. Ten pixels from the left edge is inside the
        // Name column at each font size, the narrowest being 50 wide.
        RECT cell{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(List(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        const POINT at{cell.left + 10, (cell.top + cell.bottom) / 2};
        Tap(at.x, at.y);
        return at;
    }

    // Replaces the pop-up menu with one that records what it was given and chooses the command (0 for
    // none), as a person tapping an item would.
    struct ShownMenu {
        std::vector<std::pair<UINT, WString>> items;
        bool ticksHeldWhileOpen = false;
        POINT at;
    };
    void ChooseFromMenu(UINT command)
    {
        // The tracker runs while the page is still handling the tap, so ticksHeld is sampled at
        // the moment the menu would be open. Records pile up in m_menus over a test, so its size
        // counts the menus shown.
        SetPopupMenuTracker([this, command](HMENU menu, UINT, POINT at, HWND owner) {
            ShownMenu shown;
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                WCHAR text[64] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                shown.items.emplace_back(GetMenuItemID(menu, i), WString(text));
            }
            shown.ticksHeldWhileOpen = ticksHeld;
            shown.at = at;
            m_menus.push_back(shown);
            if (command)
                PostMessageW(owner, WM_COMMAND, command, 0);
            return TRUE;
        });
    }

    // Expects the page itself to show the signal text 100 pixels high in its middle and the name 20 pixels
    // high across its top, both in the page's colours and drawn as they stand.
    static void ExpectLargeView(HWND page, const char16_t* signal, const char16_t* name)
    {
        RECT client;
        GetClientRect(page, &client);
        CMemoryCanvas expected(client.Width(), client.Height(), GetLightCaptionColor());
        auto draw = [&](const char16_t* text, int height, RECT area) {
            LOGFONTW font;
            font.lfHeight = height;
            font.lfWeight = FW_BOLD;
            std::copy_n(u"Tahoma", 7, font.lfFaceName);
            HFONT made = CreateFontIndirectW(&font);
            HGDIOBJ previous = SelectObject(expected.Dc(), made);
            SetBkColor(expected.Dc(), GetLightCaptionColor());
            // DT_NOPREFIX keeps an ampersand as a character; without it "R&D" would lose it and
            // underline the D. No text colour is set because a device context starts with black,
            // the page's own text colour.
            DrawTextW(expected.Dc(), text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(expected.Dc(), previous);
            DeleteObject(made);
        };
        // Leaving out 20 pixels at the top and at the bottom keeps the digits centred on the whole
        // client area while the name has the top strip to itself.
        draw(signal, 100, RECT{0, 20, client.right, client.bottom - 20});
        draw(name, 20, RECT{0, 0, client.right, 20});
        int differing = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                differing += PixelOf(page, x, y) != expected.At(x, y);
        // The message takes two units from the signal text, so that text must have at least one
        // character before its terminator.
        EXPECT_EQ(differing, 0) << "signal " << std::string(signal, signal + 2);
    }

    std::unique_ptr<CScannerDlg> m_page;
    std::vector<ShownMenu> m_menus;
    std::filesystem::path m_dir;
};

TEST_F(CScannerDlgTest, ColumnsHaveTheirHeadersAndTheWidthsOfTheFontSize)
{
    struct Case {
        int setting;
        std::vector<int> widths;
    };
    // Apart from the signal column, widths are fixed multiples of the font size: the name is 5
    // times as wide, the MAC column 9 times, so size 18 gives 90 and 162. Settings 25 and 5 fall
    // back to 12 and are not clamped: clamping to 20 or 10 would give names 100 or 50 wide.
    const Case cases[] = {
        {12, {60, 40, 36, 48, 42, 108, 48, 48, 120, 120, 96, 96}},
        {25, {60, 40, 36, 48, 42, 108, 48, 48, 120, 120, 96, 96}}, // out of range: 12
        {5, {60, 40, 36, 48, 42, 108, 48, 48, 120, 120, 96, 96}},
        {18, {90, 54, 54, 72, 63, 162, 72, 72, 180, 180, 144, 144}},
        {20, {100, 59, 60, 80, 70, 180, 80, 80, 200, 200, 160, 160}},
        {10, {50, 35, 30, 40, 35, 90, 40, 40, 100, 100, 80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        theSettings.SetInt(FontSize, c.setting);
        OpenPage();
        for (int column = 0; column < 12; ++column)
            EXPECT_EQ(ColumnWidth(column), c.widths[static_cast<size_t>(column)]) << column;
        LOGFONTW font;
        ASSERT_GT(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0)), sizeof font, &font), 0);
        // The name column is five times the font size, so its expected width gives the size really
        // in use: 60 / 5 = 12 for the setting 25.
        const int size = c.widths[0] / 5;
        EXPECT_EQ(font.lfHeight, size);
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        EXPECT_EQ(WString(font.lfFaceName), u"Tahoma");
        m_page.reset();
    }
    const char16_t* headers[] = {u"Name",          u"Sig",          u"Ch",        u"Type",       u"Sec",
                                 u"MAC",           u"Best sig",     u"Worst sig", u"First seen", u"Last seen",
                                 u"Best GPS Lat.", u"Best GPS Lon."};
    OpenPage();
    for (int column = 0; column < 12; ++column) {
        WCHAR text[32] = {};
        LVCOLUMNW info;
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 32;
        SendMessageW(List(), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(WString(text), headers[column]);
    }
    // The signal column is computed in double precision, truncated, at every size.
    const int signalWidths[] = {35, 37, 40, 42, 45, 47, 50, 52, 54, 57, 59};
    for (int size = 10; size <= 20; ++size) {
        // The last case left the setting at 10, so the first pass asks for the size already in
        // use; the later ones each change it. The width is read only after a paint, which is when
        // a new size takes effect.
        m_page->SetListFontSize(size);
        m_page->Invalidate(TRUE);
        Settle();
        EXPECT_EQ(ColumnWidth(1), signalWidths[size - 10]) << size;
    }
}

TEST_F(CScannerDlgTest, ANewFontSizeAppearsAtTheNextPaint)
{
    OpenPage();
    HFONT before = reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0));
    m_page->SetListFontSize(12);
    m_page->Invalidate(TRUE);
    Settle();
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0)), before) << "the same size is kept";

    m_page->SetListFontSize(16);
    // The call only notes the new size: the name column is still 5 * 12 = 60 wide, and becomes 5 *
    // 16 = 80 once the page has painted.
    EXPECT_EQ(ColumnWidth(0), 60);
    m_page->Invalidate(TRUE);
    Settle();
    EXPECT_EQ(ColumnWidth(0), 80);
    LOGFONTW font;
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, 16);
}

TEST_F(CScannerDlgTest, TheListAndTheGraphFillThePageAsWideAsTheTabs)
{
    OpenPage();
    RECT list;
    RECT graph;
    GetWindowRect(List(), &list);
    GetWindowRect(Graph(), &graph);
    EXPECT_EQ(list.Width(), kTabsWidth);
    EXPECT_EQ(list.Height(), 114); // 76 dialog units
    // List and graph share one rectangle, so only their visibility decides which one is seen and
    // tapped. Each change of mode has to hide one when it shows the other.
    EXPECT_EQ(graph, list);
    POINT origin{0, 0};
    ClientToScreen(*m_page, &origin);
    EXPECT_EQ(list.left, origin.x);
    EXPECT_EQ(list.top, origin.y);
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_FALSE(IsWindowVisible(Graph()));
}

TEST_F(CScannerDlgTest, RefreshCountsTheListedAndTheActiveNetworks)
{
    OpenPage();
    m_page->Refresh();
    EXPECT_EQ(Label(IDC_ACTIVE_LABEL), u"0/0 active");
    EXPECT_EQ(ItemCount(), 0);
    // Odd numbers are secured and even ones open; 0, 1 and 2 are active. Names repeat from 10 on
    // (N0, N1), but the addresses differ, so all twelve count as networks.
    for (BYTE i = 0; i < 12; ++i)
        AddNetwork(i, i % 2 ? 6 : 0, -60, i < 3);
    m_page->Refresh();
    EXPECT_EQ(Label(IDC_ACTIVE_LABEL), u"3/12 active");
    EXPECT_EQ(ItemCount(), 12);
    // The hide filters decide what is listed: the six secured networks go.
    theSettings.SetInt(HideWEP, 1);
    m_page->Refresh();
    EXPECT_EQ(Label(IDC_ACTIVE_LABEL), u"2/6 active");
    EXPECT_EQ(ItemCount(), 6);
}

TEST_F(CScannerDlgTest, RefreshShowsTheGpsState)
{
    OpenPage();
    struct Case {
        int gpsOff;
        GPS_FIX_QUALITY fix;
        const char16_t* expected;
    };
    // The first case has a fix and satellites although the GPS is switched off: the setting wins
    // over whatever position data is still there.
    for (const Case& c : {Case{1, 1, u"GPS off"}, Case{0, 0, u"GPS Sat.: 3/8"}, Case{0, 1, u"GPS Sat.: 3/8 (Fix)"}}) {
        theSettings.SetInt(GpsOff, c.gpsOff);
        theGps.current.FixQuality = c.fix;
        theGps.current.dwSatelliteCount = 3;
        theGps.current.dwSatellitesInView = 8;
        m_page->Refresh();
        EXPECT_EQ(Label(IDC_GPS_LABEL), c.expected);
    }
}

TEST_F(CScannerDlgTest, CellTextsOfARecord)
{
    OpenPage();
    CNetworkRecord r;
    const BYTE bssid[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::copy(std::begin(bssid), std::end(bssid), r.bssid);
    // Twelve characters and the terminator.
    std::copy_n(u"Caf\u00e9 & <Bar>", 13, r.ssid);
    r.rssi = -67;
    r.active = true;
    r.channel = 6;
    r.infrastructureMode = 1;
    r.security = 6;
    r.bestRssi = -41;
    r.worstRssi = -90;
    // The third field is the day of the week, so the day of the month comes fourth: 17 May 2008
    // and 31 December 1999. The expected years fit a remainder by 1000 padded to two digits, 8 as
    // "08" and 999 as "999".
    SYSTEMTIME first{2008, 5, 6, 17, 13, 45, 2, 0};
    SYSTEMTIME last{1999, 12, 5, 31, 23, 59, 58, 0};
    ASSERT_TRUE(SystemTimeToVariantTime(&first, &r.firstSeen));
    ASSERT_TRUE(SystemTimeToVariantTime(&last, &r.lastSeen));
    r.latitude = 52.520008;
    r.longitude = -13.404954;
    ASSERT_TRUE(theNetworkLog.InsertRecord(r));
    m_page->Refresh();

    // The signal column drops the minus sign, while the best and worst signal keep theirs.
    const char16_t* expected[] = {u"Caf\u00e9 & <Bar>",
                                  u"67",
                                  u"6",
                                  u"AP",
                                  u"WPA2",
                                  u"00-1a-2b-3c-4d-5e",
                                  u"-41",
                                  u"-90",
                                  u"08/05/17 13:45:02",
                                  u"999/12/31 23:59:58",
                                  u"52.520008",
                                  u"-13.404954"};
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(CellText(0, column), expected[column]) << column;
    EXPECT_EQ(CellText(1, 0), u"") << "a row beyond the display order";
    // A capacity of 6 leaves room for five characters, as the terminator takes the last place.
    EXPECT_EQ(CellText(0, 5, 6), u"00-1a") << "cut to the request's buffer";
}

TEST_F(CScannerDlgTest, CellTextsByValue)
{
    OpenPage();
    struct Case {
        const char* name;
        void (*change)(CNetworkRecord&);
        int column;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"out of range", [](CNetworkRecord& r) { r.active = false; }, 1, u"-----"},
        {"peer", [](CNetworkRecord& r) { r.infrastructureMode = 0; }, 3, u"Peer"},
        {"automatic mode", [](CNetworkRecord& r) { r.infrastructureMode = 2; }, 3, u"?"},
        {"open", [](CNetworkRecord& r) { r.security = 0; }, 4, u"Open"},
        {"security 1", [](CNetworkRecord& r) { r.security = 1; }, 4, u"WEP"},
        {"security 4", [](CNetworkRecord& r) { r.security = 4; }, 4, u"WEP"},
        {"WPA", [](CNetworkRecord& r) { r.security = 3; }, 4, u"WPA"},
        {"a 5 GHz channel as people know it", [](CNetworkRecord& r) { r.channel = 554; }, 2, u"36"},
        {"a date that names no time", [](CNetworkRecord& r) { r.firstSeen = std::nan(""); }, 8, u"-1/-1/-1 -1:-1:-1"},
        {"a strong signal", [](CNetworkRecord& r) { r.rssi = -5; }, 1, u"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theNetworkLog.Clear();
        // Each case changes one field of an active access point at -67 dBm. The log is cleared
        // first so that this record is the only one and must be row 0.
        CNetworkRecord r;
        r.active = true;
        r.infrastructureMode = 1;
        r.rssi = -67;
        c.change(r);
        ASSERT_TRUE(theNetworkLog.InsertRecord(r));
        m_page->Refresh();
        EXPECT_EQ(CellText(0, c.column), c.expected);
    }
}

TEST_F(CScannerDlgTest, ATapOnARowOffersExactlyMaximizeAndHistoryWhileTicksAreHeld)
{
    AddNetwork(1, 0, -50, true);
    OpenPage();
    m_page->Refresh();
    // Command 0 closes the menu without a choice, so the page has to stay in list mode and release
    // the ticks by itself.
    ChooseFromMenu(0);
    const POINT tapped = TapRow(0);
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_EQ(m_menus[0].at.x, tapped.x) << "the menu opens at the tap";
    EXPECT_EQ(m_menus[0].at.y, tapped.y);
    const std::vector<std::pair<UINT, WString>> items{{ID_NETWORK_MAXIMIZE, u"Maximize"},
                                                      {ID_NETWORK_HISTORY, u"History"}};
    EXPECT_EQ(m_menus[0].items, items);
    EXPECT_TRUE(m_menus[0].ticksHeldWhileOpen);
    EXPECT_FALSE(ticksHeld);
    EXPECT_EQ(m_page->GetMode(), CScannerDlg::ModeList);

    RECT list;
    GetClientRect(List(), &list);
    // With a single network only the top row is filled, so a point near the lower right corner
    // lies below it.
    Tap(list.right - 30, list.bottom - 20);
    EXPECT_EQ(m_menus.size(), 1u) << "a tap on empty list space shows no menu";
}

TEST_F(CScannerDlgTest, MaximizeShowsTheSignalInLargeDigitsUnderTheName)
{
    const CNetworkRecord shown = AddNetwork(7, 6, -67, true, u"R&D");
    AddNetwork(8, 0, -50, true);
    OpenPage();
    m_page->Refresh();
    ChooseFromMenu(ID_NETWORK_MAXIMIZE);
    // With two networks in the log the row depends on the sort order, so it is looked up by id.
    // This has to follow Refresh, because the tap goes to the rows as the list shows them then.
    TapRow(RowOf(shown.id));
    Settle();
    EXPECT_EQ(m_page->GetMode(), CScannerDlg::ModeLarge);
    EXPECT_FALSE(IsWindowVisible(List()));
    EXPECT_FALSE(IsWindowVisible(Graph()));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(*m_page, IDC_ACTIVE_LABEL))) << "the labels stay";
    ExpectLargeView(*m_page, u"67", u"R&D");

    // Out of range the digits read "--"; once the record is gone the name goes too.
    theNetworkLog.Clear();
    // The copy keeps the id and the address, so the page takes it for the network it is following,
    // now out of range.
    CNetworkRecord gone = shown;
    gone.active = false;
    ASSERT_TRUE(theNetworkLog.InsertRecord(gone));
    m_page->Refresh();
    Settle();
    ExpectLargeView(*m_page, u"--", u"R&D");
    theNetworkLog.Clear();
    m_page->Refresh();
    Settle();
    ExpectLargeView(*m_page, u"--", u"");

    // A tap anywhere goes back to the list, empty until the next refresh.
    AddNetwork(8, 0, -50, true);
    RECT client;
    GetClientRect(*m_page, &client);
    Tap(client.right / 2, client.bottom / 2);
    EXPECT_EQ(m_page->GetMode(), CScannerDlg::ModeList);
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_EQ(ItemCount(), 0);
    m_page->Refresh();
    EXPECT_EQ(ItemCount(), 1);
}

TEST_F(CScannerDlgTest, HistoryAddsOneSamplePerRefreshAndATapOnTheGraphLeavesIt)
{
    const CNetworkRecord followed = AddNetwork(7, 6, -40, true);
    OpenPage();
    m_page->Refresh();
    ChooseFromMenu(ID_NETWORK_HISTORY);
    TapRow(0);
    Settle();
    EXPECT_EQ(m_page->GetMode(), CScannerDlg::ModeHistory);
    EXPECT_FALSE(IsWindowVisible(List()));
    ASSERT_TRUE(IsWindowVisible(Graph()));

    RECT graph;
    GetClientRect(Graph(), &graph);
    // These are the graph's own margins, 25 pixels below the plot and 10 to its right; the newest
    // bar starts 3 columns before the plot's right edge. A bar of any height reaches the bottom
    // row, so one pixel there tells whether it was drawn.
    const int plotBottom = graph.bottom - 25;
    const int newest = graph.right - 10 - 3;
    const COLORREF back = GetLightCaptionColor();
    // The first sample only starts the trace; each refresh then adds exactly one bar.
    EXPECT_EQ(PixelOf(Graph(), newest, plotBottom), back);
    m_page->Refresh();
    Settle();
    EXPECT_NE(PixelOf(Graph(), newest, plotBottom), back);
    EXPECT_EQ(PixelOf(Graph(), newest - 2, plotBottom), back) << "one sample, not one per paint";

    // Out of range, samples are -100 dBm: the bar sinks to one red pixel on the bottom row.
    theNetworkLog.Clear();
    CNetworkRecord gone = followed;
    gone.active = false;
    ASSERT_TRUE(theNetworkLog.InsertRecord(gone));
    // Each sample halves the distance to -100 dBm. From about 70 it takes seven halvings to get
    // below one row and nine for the last trace of green to vanish, so 60 leave plenty to spare.
    for (int i = 0; i < 60; ++i) {
        m_page->Refresh();
        Settle();
    }
    EXPECT_EQ(PixelOf(Graph(), newest, plotBottom), RGB(255, 0, 0));
    EXPECT_NE(PixelOf(Graph(), newest, plotBottom - 1), RGB(255, 0, 0));

    RECT onScreen;
    GetWindowRect(Graph(), &onScreen);
    Tap(onScreen.left + 60, onScreen.top + 40);
    EXPECT_EQ(m_page->GetMode(), CScannerDlg::ModeList);
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_FALSE(IsWindowVisible(Graph())) << "the list is no longer under the graph";
    EXPECT_EQ(ItemCount(), 0);
}

TEST_F(CScannerDlgTest, ReturnToListFromAnyModeEmptiesTheList)
{
    AddNetwork(7, 6, -40, true);
    OpenPage();
    // The two menu commands each lead out of list mode, which the assertion below confirms; 0
    // chooses nothing, so ReturnToList is also tried from the list itself.
    for (UINT command : {0u, 32771u, 32772u}) {
        SCOPED_TRACE(command);
        // Needed in each round: the previous ReturnToList emptied the list, and TapRow needs a row
        // to hit.
        m_page->Refresh();
        if (command) {
            ChooseFromMenu(command);
            TapRow(0);
            Settle();
            ASSERT_NE(m_page->GetMode(), CScannerDlg::ModeList);
        }
        m_page->ReturnToList();
        Settle();
        EXPECT_EQ(m_page->GetMode(), CScannerDlg::ModeList);
        EXPECT_TRUE(IsWindowVisible(List()));
        EXPECT_FALSE(IsWindowVisible(Graph()));
        EXPECT_EQ(ItemCount(), 0);
    }
}

TEST_F(CScannerDlgTest, RefreshRunsTheTimedAutosaveAtMostOnceAMinute)
{
    AddNetwork(1, 0, -50, true);
    OpenPage();
    const std::filesystem::path saved = m_dir / "autosave-timed.qdl";
    auto refreshSaves = [&] {
        // Removing the file first means that finding it afterwards can only be the work of this
        // one refresh.
        std::filesystem::remove(saved);
        m_page->Refresh();
        return std::filesystem::exists(saved);
    };
    m_clock.Advance(30000);
    EXPECT_FALSE(refreshSaves()) << "the machine has run for less than a minute";
    // The waits add up to 60001 ms, just past the minute, counted from a last autosave at tick 0.
    // The second pair does the same from the save just made: 59000 is too early, 60001 is enough.
    m_clock.Advance(30001);
    EXPECT_TRUE(refreshSaves());
    m_clock.Advance(59000);
    EXPECT_FALSE(refreshSaves());
    m_clock.Advance(1001);
    EXPECT_TRUE(refreshSaves());
}

} // namespace
