#include "ui/scanner/CListCtrlEx.h"

#include "netlog/CNetworkLog.h"
#include "platform/framework/MessageMapEntries.h"
#include "res/bitmaps/BitmapResources.h"
#include "settings/CAppSettings.h"
#include "ui/scanner/ListFontSize.h"
#include "wifi/CWifiLurvane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
const CRuntimeClass kListCtrlExClass("CListCtrlEx", CListCtrl::ThisClass());

constexpr int kNameColumn = 0;
constexpr int kSignalColumn = 1;
constexpr int kSecurityColumn = 4;

constexpr COLORREF kLitBar = RGB(50, 255, 50);
constexpr COLORREF kSeparatorBar = RGB(150, 150, 150);
constexpr COLORREF kUnlitBar = RGB(220, 220, 220);

// The palest a name gets: its faded channels stay 75 below white, so that a network at the edge of
// reception still reads against the list's white. Every signal from -80 dBm down shows this shade.
constexpr int64_t kPalestFade = 180;

// How much paler a name is for its signal: 0 at -50 dBm or stronger, 6 more per dBm below, at most
// kPalestFade.
BYTE Fade(int32_t rssi)
{
    if (rssi >= -50)
        return 0;
    int64_t fade = (-50 - static_cast<int64_t>(rssi)) * 6;
    return static_cast<BYTE>(std::min(fade, kPalestFade));
}

// Columns of the bar graph between two separators: wider steps for the larger fonts.
int SeparatorStep(int fontSize)
{
    if (fontSize < 14)
        return 3;
    return fontSize <= 16 ? 4 : 5;
}

// How many of the n columns of the signal bar graph are lit: all of them stronger than -10 dBm, none
// weaker than -90 dBm, linearly in between, to the nearest column.
int LitColumns(int n, int32_t rssi)
{
    int64_t a = std::llabs(static_cast<int64_t>(rssi));
    if (a < 10)
        return n;
    if (a > 90)
        return 0;
    double t = n - (static_cast<double>(a) - 10) * 0.0125 * n;
    // To the nearest column; a count exactly half-way between two rounds up, so a signal on the
    // boundary shows the stronger bar.
    double whole = 0.0;
    double fraction = std::modf(t, &whole);
    return static_cast<int>(whole) + (fraction >= 0.5 ? 1 : 0);
}

// A device context the custom-draw record lends for one stage.
class CStageDC : public CDC {
public:
    explicit CStageDC(HDC hdc) { Attach(hdc); }
    ~CStageDC() override { Detach(); }
};
} // namespace

const CRuntimeClass* CListCtrlEx::ThisClass()
{
    return &kListCtrlExClass;
}

CListCtrlEx::CListCtrlEx()
{
    m_starSmall.LoadBitmap(IDB_STAR_SMALL);
    m_starMedium.LoadBitmap(IDB_STAR_MEDIUM);
    m_starLarge.LoadBitmap(IDB_STAR_LARGE);
}

CListCtrlEx::~CListCtrlEx() = default;

const CMessageMap* CListCtrlEx::GetMessageMap() const
{
    static const CMessageMap map(CListCtrl::GetMessageMap(),
                                 {
                                     msg::LButtonDown(&CListCtrlEx::OnLButtonDown),
                                     msg::ReflectNotify(kGestureNotification, &CListCtrlEx::OnGesture),
                                     msg::ReflectNotify(NM_CUSTOMDRAW, &CListCtrlEx::OnCustomDraw),
                                 });
    return &map;
}

void CListCtrlEx::OnLButtonDown(UINT flags, POINT point)
{
    // Straight to the list view itself: a tap on a row reaches the page as a plain click, never as the
    // start of a tap-and-hold.
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CListCtrlEx::OnGesture(NMHDR*, LRESULT* result)
{
    *result = 1;
}

void CListCtrlEx::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        // A row that cannot be copied (the log changed since the last refresh) paints with the record
        // of the row before it.
        theNetworkLog.GetRow(static_cast<int>(draw->nmcd.dwItemSpec), &m_row);
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        PaintSubItem(draw);
        break;
    default:
        break;
    }
}

void CListCtrlEx::PaintSubItem(NMLVCUSTOMDRAW* draw)
{
    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (draw->iSubItem == kNameColumn || draw->iSubItem == kSecurityColumn)
        text = SecurityTextColor();
    if (!m_row.active)
        text = GetSysColor(COLOR_GRAYTEXT);

    int32_t stored = 0;
    theSettings.GetInt(FontSize, &stored);
    const int fontSize = ListFontSize(stored);
    CStageDC dc(draw->nmcd.hdc);
    RECT& cell = draw->nmcd.rc;
    if (draw->iSubItem == kNameColumn && RowIsAssociated())
        DrawStar(&dc, &cell, fontSize);
    if (draw->iSubItem == kSignalColumn && m_row.active) {
        DrawSignalBars(&dc, RECT{cell.left, cell.top, cell.left + fontSize + 2, cell.bottom}, fontSize);
        cell.left += fontSize + 2;
    }
    draw->clrText = text;
    draw->clrTextBk = back;
}

COLORREF CListCtrlEx::SecurityTextColor() const
{
    BYTE f = Fade(m_row.rssi);
    switch (m_row.security) {
    case 0:
        return RGB(f, 255, f);
    case 3:
    case 6:
        return RGB(255, f, f);
    default:
        return RGB(f, f, 255);
    }
}

bool CListCtrlEx::RowIsAssociated() const
{
    WString adapter;
    theSettings.GetString(Adapter, &adapter);
    // The buffer stays zero when the adapter is not associated: no address to match, not even a
    // network that broadcasts an all-zero address.
    const BYTE none[6] = {};
    BYTE associated[6] = {};
    theAdapter.GetPreferredMACAddress(adapter.c_str(), associated);
    return std::memcmp(associated, none, sizeof none) != 0 &&
           std::memcmp(associated, m_row.bssid, sizeof associated) == 0;
}

void CListCtrlEx::DrawStar(CDC* dc, RECT* cell, int fontSize)
{
    CBitmapEx* star = &m_starSmall;
    int size = 10;
    if (fontSize >= 17) {
        star = &m_starLarge;
        size = 18;
    } else if (fontSize >= 14) {
        star = &m_starMedium;
        size = 14;
    }
    star->Draw(dc, cell->left, cell->top + (fontSize - size) / 2);
    cell->left += size + 2;
}

void CListCtrlEx::DrawSignalBars(CDC* dc, const RECT& bars, int fontSize) const
{
    int n = bars.right - bars.left - 2;
    CPen lit(PS_SOLID, 1, kLitBar);
    CPen separator(PS_SOLID, 1, kSeparatorBar);
    CPen unlit(PS_SOLID, 1, kUnlitBar);
    int litCount = LitColumns(n, m_row.rssi);
    int step = SeparatorStep(fontSize);
    HGDIOBJ previous = dc->SelectObject(&unlit);
    // Column i is i pixels high, so the columns rise to the right.
    for (int i = 0; i < n; ++i) {
        bool isSeparator = i > 0 && i % step == 0 && i != n - 1;
        dc->SelectObject(isSeparator ? &separator : (i < litCount ? &lit : &unlit));
        int x = bars.left + 1 + i;
        dc->MoveTo(x, bars.bottom - 1);
        dc->LineTo(x, bars.bottom - 1 - i);
    }
    dc->SelectObject(previous);
}
