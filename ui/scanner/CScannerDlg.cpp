/*
 * Shows the network log as a list and offers two full-page views of one network. Refresh rebuilds
 * the log's display order and sets the row count, and the list then asks OnGetDispInfo for its
 * cells, which CellText makes from the record of that row. A tap keeps the network's id in
 * m_selectedId, and the menu commands set m_mode. OnPaint turns that mode into what is seen: it
 * shows the list, shows the graph or draws the digits. It also adds the graph's samples, so in
 * history mode the trace moves once per paint.
 */
#include "ui/scanner/CScannerDlg.h"

#include "gps/CGpsSource.h"
#include "netlog/CAutosave.h"
#include "netlog/CNetworkLog.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/OleDate.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/StringSlots.h"
#include "settings/CAppSettings.h"
#include "settings/CLanguageStrings.h"
#include "ui/controls/ControlColors.h"
#include "ui/scanner/ListFontSize.h"
#include "ui/scanner/TicksHeld.h"
#include "wifi/WifiChannel.h"

#include <cstdio>
#include <cstdlib>

namespace {
const CRuntimeClass kScannerDlgClass("CScannerDlg", CColoredDlg::ThisClass());

constexpr int kColumnCount = 12;
constexpr int kSignalColumn = 1;

struct ColumnSpec {
    int headerSlot;
    int initialWidth;
    int widthPerTenth; // the width is font size x 0.1 x this (not used by the signal column)
};
// The index in this table is the column number in the list and the case number in CellText, so a
// column is moved or added in both places together.
constexpr ColumnSpec kColumns[kColumnCount] = {
    {SLOT_COLUMN_NAME, 50, 50},        {SLOT_COLUMN_SIGNAL, 35, 0},         {SLOT_COLUMN_CHANNEL, 30, 30},
    {SLOT_COLUMN_TYPE, 40, 40},        {SLOT_COLUMN_SECURITY, 30, 35},      {SLOT_COLUMN_MAC, 80, 90},
    {SLOT_COLUMN_BEST_SIGNAL, 40, 40}, {SLOT_COLUMN_WORST_SIGNAL, 40, 40},  {SLOT_COLUMN_FIRST_SEEN, 100, 100},
    {SLOT_COLUMN_LAST_SEEN, 100, 100}, {SLOT_COLUMN_BEST_LATITUDE, 80, 80}, {SLOT_COLUMN_BEST_LONGITUDE, 80, 80},
};

// Widths in double precision, truncated, as the list was always laid out: the signal column is 54 at
// font size 18 and 59 at 20.
int ColumnWidth(int column, int fontSize)
{
    // The rounded 1/14 leaves the product just under 45 at size 18, so the cast gives 54 where 18
    // * 35 / 14 + 10 would give 55. Another order of operations can change the width by a pixel.
    if (column == kSignalColumn)
        return static_cast<int>(fontSize * (1.0 / 14.0) * 35 + 10);
    // At font size 12 the name column gets 12 x 0.1 x 50 = 60 pixels.
    return static_cast<int>(fontSize * 0.1 * kColumns[column].widthPerTenth);
}

WString Ascii(const char* format, auto... values)
{
    char text[64];
    // Output longer than 63 characters is cut, and the text is terminated either way.
    std::snprintf(text, sizeof text, format, values...);
    return WStrFromAscii(text);
}

// Day and time of an OLE date, the year modulo 1000 (2008 reads 08); -1 in every field for a date
// that names no time.
WString DateText(double date)
{
    SYSTEMTIME st;
    if (!VariantTimeToSystemTime(date, &st))
        return Ascii("%02d/%02d/%02d %02d:%02d:%02d", -1, -1, -1, -1, -1, -1);
    // %02d sets a least width, not a greatest one: 2008 gives 08, but 2108 would give 108.
    return Ascii("%02d/%02d/%02d %02d:%02d:%02d", st.wYear % 1000, st.wMonth, st.wDay, st.wHour, st.wMinute,
                 st.wSecond);
}

WString TypeText(uint32_t infrastructureMode)
{
    switch (infrastructureMode) {
    case 0:
        return theStrings.GetText(SLOT_PEER);
    case 1:
        return theStrings.GetText(SLOT_ACCESS_POINT);
    default:
        return u"?";
    }
}

WString SecurityText(uint32_t security)
{
    // Every value without a case of its own reads as WEP, so a new kind of security needs a case
    // here.
    switch (security) {
    case 0:
        return theStrings.GetText(SLOT_OPEN);
    case 3:
        return u"WPA";
    case 6:
        return u"WPA2";
    default:
        return u"WEP";
    }
}

WString CellText(const CNetworkRecord& r, int column)
{
    switch (column) {
    case 0:
        return WStrFromBuffer(r.ssid, RECORD_SSID_UNITS);
    case 1:
        // The sign is dropped, so -67 shows as 67, while the best and worst columns keep theirs.
        // Widening first gives even the lowest 32-bit value an absolute value.
        return r.active ? Ascii("%lld", std::llabs(static_cast<long long>(r.rssi))) : WString(u"-----");
    case 2:
        return WStrFromAscii(ChannelText(r.channel));
    case 3:
        return TypeText(r.infrastructureMode);
    case 4:
        return SecurityText(r.security);
    case 5:
        return Ascii("%02x-%02x-%02x-%02x-%02x-%02x", r.bssid[0], r.bssid[1], r.bssid[2], r.bssid[3], r.bssid[4],
                     r.bssid[5]);
    case 6:
        return Ascii("%d", r.bestRssi);
    case 7:
        return Ascii("%d", r.worstRssi);
    case 8:
        return DateText(r.firstSeen);
    case 9:
        return DateText(r.lastSeen);
    case 10:
        return Ascii("%f", r.latitude);
    case 11:
        return Ascii("%f", r.longitude);
    default:
        return WString();
    }
}

int32_t Setting(int index)
{
    // Starts at 0, so a setting for which GetInt stores nothing reads as 0.
    int32_t value = 0;
    theSettings.GetInt(index, &value);
    return value;
}

void MakeBoldTahoma(CFont* font, int height)
{
    // A positive height asks for the height of the character cell, internal leading included; a
    // negative one would ask for the character height alone.
    font->CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
}
} // namespace

const CRuntimeClass* CScannerDlg::ThisClass()
{
    return &kScannerDlgClass;
}

CScannerDlg::CScannerDlg(CWnd* parent) : CColoredDlg(IDD_SCANNER, parent)
{
}

CScannerDlg::~CScannerDlg() = default;

const CMessageMap* CScannerDlg::GetMessageMap() const
{
    // Built at the first call and then shared by all instances. Messages without an entry here go
    // on to the base class's map.
    static const CMessageMap map(CColoredDlg::GetMessageMap(),
                                 {
                                     msg::Paint(&CScannerDlg::OnPaint),
                                     msg::Command(ID_NETWORK_MAXIMIZE, &CScannerDlg::OnGoLarge),
                                     msg::Command(ID_NETWORK_HISTORY, &CScannerDlg::OnHistory),
                                     msg::LButtonDown(&CScannerDlg::OnLButtonDown),
                                     msg::Notify(IDC_NETWORK_LIST, LVN_GETDISPINFOW, &CScannerDlg::OnGetDispInfo),
                                     msg::Notify(IDC_NETWORK_LIST, NM_CLICK, &CScannerDlg::OnListClick),
                                 });
    return &map;
}

void CScannerDlg::DoDataExchange(CDataExchange* dx)
{
    CColoredDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_NETWORK_LIST, m_list);
    DDX_Control(dx, IDC_HISTORY_GRAPH, m_graph);
    DDX_Text(dx, IDC_ACTIVE_LABEL, m_activeText);
    DDX_Text(dx, IDC_GPS_LABEL, m_gpsText);
}

BOOL CScannerDlg::OnInitDialog()
{
    // Comes first because its data exchange attaches m_list and m_graph to their windows, which
    // the calls below need.
    CColoredDlg::OnInitDialog();
    InsertColumns();
    FitToTabControl();

    // ListFontSize gives 10 to 20 and m_fontSize starts at 0, so this first call always counts as
    // a change and the first paint sets the font.
    SetListFontSize(ListFontSize(Setting(FontSize)));

    m_graph.ShowWindow(SW_HIDE);
    // The lower limit equals the -100 that OnPaint adds for an inactive network, so such a sample
    // sits at the bottom of the plot.
    m_graph.SetValueRange(-100.0, 0.0, 1);
    m_graph.SetUnitsLabel(u"dBm");
    m_graph.SetBackgroundColor(GetLightCaptionColor());
    m_graph.SetFrameColor(RGB(0, 0, 0));
    UpdateData(FALSE);
    return TRUE;
}

void CScannerDlg::InsertColumns()
{
    for (int column = 0; column < kColumnCount; ++column)
        m_list.InsertColumn(column, theStrings.GetText(kColumns[column].headerSlot), LVCFMT_LEFT,
                            kColumns[column].initialWidth);
}

// The list and the graph fill the page: as wide as the main window's tabs, as high as the list stands.
void CScannerDlg::FitToTabControl()
{
    CWnd* mainWindow = GetParent();
    CWnd* tabs = mainWindow ? mainWindow->GetDlgItem(IDC_MAIN_TABS) : nullptr;
    // Without a parent or its tabs, both controls keep the place and size the template gave them.
    if (!tabs)
        return;
    RECT tabsRect;
    RECT listRect;
    // Both rectangles are in screen coordinates, but only their width and height are used, so no
    // conversion is needed.
    tabs->GetWindowRect(&tabsRect);
    m_list.GetWindowRect(&listRect);
    m_list.MoveWindow(0, 0, tabsRect.Width(), listRect.Height());
    m_graph.MoveWindow(0, 0, tabsRect.Width(), listRect.Height());
}

void CScannerDlg::Refresh()
{
    int rowCount = 0;
    int activeCount = 0;
    // Runs before SetItemCount, because the list asks for its rows by their place in this new
    // order.
    theNetworkLog.RebuildDisplayOrder(&rowCount, &activeCount);
    m_list.SetItemCount(rowCount);
    // With 3 of 10 networks active the label begins with "3/10 ".
    m_activeText = Ascii("%d/%d ", activeCount, rowCount) + theStrings.GetText(SLOT_ACTIVE);
    if (Setting(GpsOff) != 0) {
        m_gpsText = theStrings.GetText(SLOT_GPS_OFF);
    } else {
        const GPS_POSITION& gps = theGps.current;
        const char* format = gps.FixQuality != 0 ? ": %u/%u (Fix)" : ": %u/%u";
        m_gpsText = theStrings.GetText(SLOT_GPS_SATELLITES) + Ascii(format, static_cast<unsigned>(gps.dwSatelliteCount),
                                                                    static_cast<unsigned>(gps.dwSatellitesInView));
    }
    UpdateData(FALSE);
    // In the two full-page views the repaint is what brings new data: OnPaint redraws the digits
    // or adds the next sample to the graph.
    if (m_mode != ModeList)
        Invalidate(TRUE);
    CAutosave::SaveTimedIfDue(theNetworkLog);
}

void CScannerDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    // Only text is supplied. It goes into the control's own buffer, which must exist and have room
    // for at least one character.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    CNetworkRecord record;
    // A row the log does not have gives an empty cell, so the buffer is still filled with valid
    // text.
    WString text = theNetworkLog.GetRow(item.iItem, &record) ? CellText(record, item.iSubItem) : WString();
    WStrCopy(item.pszText, static_cast<size_t>(item.cchTextMax), text);
}

void CScannerDlg::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    // The index is -1 for a tap that hits no row.
    if (click->iItem == -1)
        return;
    ShowNetworkMenu(click->iItem, click->ptAction);
}

void CScannerDlg::ShowNetworkMenu(int row, POINT inList)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_NETWORK_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The items are replaced by position to put in the text of the current language; the command
    // ids must match those in the message map.
    popup->ModifyMenu(0, MF_BYPOSITION | MF_STRING, ID_NETWORK_MAXIMIZE, theStrings.GetText(SLOT_MAXIMIZE).c_str());
    popup->ModifyMenu(1, MF_BYPOSITION | MF_STRING, ID_NETWORK_HISTORY, theStrings.GetText(SLOT_HISTORY).c_str());

    CNetworkRecord record;
    // The id is kept and not the row, because each Refresh can put the network in another row.
    if (theNetworkLog.GetRow(row, &record))
        m_selectedId = record.id;

    // The list sits at the page's origin, so its point is the page's point.
    POINT at = inList;
    ClientToScreen(&at);
    // The menu's loop keeps dispatching timer messages: the scan tick must not refresh under it.
    ticksHeld = true;
    // Returns once the menu has closed. The choice arrives as a command message, which the map
    // sends to OnGoLarge or OnHistory.
    popup->TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
    ticksHeld = false;
}

void CScannerDlg::OnGoLarge()
{
    // The mode is set before the children are hidden, since uncovering the page causes the paint
    // that draws the digits.
    m_mode = ModeLarge;
    m_list.ShowWindow(SW_HIDE);
    m_graph.ShowWindow(SW_HIDE);
    UpdateData(FALSE);
}

void CScannerDlg::OnHistory()
{
    m_mode = ModeHistory;
    m_list.ShowWindow(SW_HIDE);
    // Empties the trace, so samples of a network viewed earlier do not run into this one. OnPaint
    // shows the graph.
    m_graph.Rebuild();
    UpdateData(FALSE);
}

void CScannerDlg::ReturnToList()
{
    m_mode = ModeList;
    m_list.DeleteAllItems();
    // The graph lies over the list: it goes, or the list would stay hidden under it.
    m_graph.ShowWindow(SW_HIDE);
    m_list.ShowWindow(SW_SHOW);
    UpdateData(FALSE);
}

void CScannerDlg::OnLButtonDown(UINT flags, POINT point)
{
    if (m_mode != ModeList)
        ReturnToList();
    CColoredDlg::OnLButtonDown(flags, point);
}

void CScannerDlg::SetListFontSize(int size)
{
    if (size == m_fontSize)
        return;
    // Only marks the font as out of date; ApplyListFont does the work at the next paint. An
    // unchanged size returns above and keeps the font.
    m_fontReady = false;
    m_fontSize = size;
}

void CScannerDlg::ApplyListFont()
{
    if (m_fontReady)
        return;
    for (int column = 0; column < kColumnCount; ++column)
        m_list.SetColumnWidth(column, ColumnWidth(column, m_fontSize));
    // The list uses the font without owning it, so it has to let go of the old one before that is
    // deleted.
    m_list.SendMessage(WM_SETFONT, 0, FALSE);
    m_listFont.DeleteObject();
    MakeBoldTahoma(&m_listFont, m_fontSize);
    m_list.SetFont(&m_listFont, TRUE);
    m_fontReady = true;
}

void CScannerDlg::OnPaint()
{
    CColoredDlg::OnPaint();
    m_list.ShowWindow(SW_HIDE);
    m_graph.ShowWindow(SW_HIDE);
    ApplyListFont();
    switch (m_mode) {
    case ModeList:
        m_list.ShowWindow(SW_SHOW);
        break;
    case ModeHistory: {
        CNetworkRecord record;
        // The network is looked up by id at each paint. If the log no longer has it, no sample is
        // added and the trace stands still.
        if (theNetworkLog.GetById(m_selectedId, &record))
            m_graph.AddSample(record.active ? static_cast<double>(record.rssi) : -100.0);
        m_graph.ShowWindow(SW_SHOW);
        break;
    }
    default:
        DrawLargeView();
        break;
    }
}

void CScannerDlg::DrawLargeView()
{
    CClientDC dc(this);
    CFont digits;
    MakeBoldTahoma(&digits, 100);
    // The earlier font is kept and selected again below, because a font must not be deleted while
    // a context holds it, and both fonts go before dc does.
    HGDIOBJ previous = dc.SelectObject(&digits);

    CNetworkRecord record;
    bool found = theNetworkLog.GetById(m_selectedId, &record);
    WString signal =
        found && record.active ? Ascii("%lld", std::llabs(static_cast<long long>(record.rssi))) : WString(u"--");
    // The page's own colouring sets the colours and the opaque background.
    SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd));
    RECT client;
    GetClientRect(&client);
    // The top 20 pixels are left for the name. Taking the same off the bottom keeps the digits
    // centred on the page.
    RECT area{client.left, client.top + 20, client.right, client.bottom - 20};
    dc.DrawText(signal, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(previous);

    CFont name;
    MakeBoldTahoma(&name, 20);
    previous = dc.SelectObject(&name);
    area = RECT{client.left, client.top, client.right, client.top + 20};
    // A name is what anyone nearby broadcasts: it is drawn as it stands, an '&' included.
    dc.DrawText(found ? WStrFromBuffer(record.ssid, RECORD_SSID_UNITS) : WString(), &area,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(previous);
}
