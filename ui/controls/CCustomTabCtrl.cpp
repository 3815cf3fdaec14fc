/*
 * Lays out, paints and runs a strip of labelled tabs with optional scroll and close buttons. A
 * change of tabs, style or size goes through RecalcLayout, which measures the labels, lines the
 * tabs up from 0 and shifts them so that the first visible one follows the buttons; HitTest and
 * OnPaint then read the stored rectangles. A tap goes from HitTest to PressAt, which scrolls or
 * selects, and Notify tells the parent. A button's state is 0 when it is not shown, 1 when shown
 * and 3 while pressed; layout, painting and the repeat timer share these states.
 */
#include "ui/controls/CCustomTabCtrl.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/CommCtrl.h"
#include "ui/controls/ControlWindowClass.h"
#include "ui/controls/OffscreenSurface.h"

#include <algorithm>
#include <new>

namespace {
const CRuntimeClass kTabCtrlClass("CCustomTabCtrl", CWnd::ThisClass());

constexpr UINT_PTR kRepeatTimer = 1;
// The timer looks every 100 ms, but a held button steps again only once 500 ms have passed since
// its last step.
constexpr UINT kRepeatCheckMs = 100;
constexpr DWORD kRepeatStepMs = 500;

// Six glyphs of 8 x 7 side by side: first, previous, next, last, close, unused. A 0 bit is ink.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphFirst = 0;
constexpr int kGlyphPrevious = 1;
constexpr int kGlyphNext = 2;
constexpr int kGlyphLast = 3;
constexpr int kGlyphClose = 4;
// With the unused sixth column a row takes 6 bytes, which meets CreateBitmap's rule that rows fill
// whole 16-bit words; five bytes would not.
constexpr BYTE kGlyphBits[kGlyphHeight][6] = {
    {0xbd, 0xfb, 0xdf, 0xbd, 0x3c, 0x00}, {0xb9, 0xf3, 0xcf, 0x9d, 0x99, 0x00}, {0xb1, 0xe3, 0xc7, 0x8d, 0xc3, 0x00},
    {0xa3, 0xc7, 0xe3, 0xc5, 0xe7, 0x00}, {0xb1, 0xe3, 0xc7, 0x8d, 0xc3, 0x00}, {0xb9, 0xf3, 0xcf, 0x9d, 0x99, 0x00},
    {0xbd, 0xfb, 0xdf, 0xbd, 0x3c, 0x00},
};

int GlyphOf(int hit)
{
    switch (hit) {
    case TABHIT_FIRST:
        return kGlyphFirst;
    case TABHIT_PREVIOUS:
        return kGlyphPrevious;
    case TABHIT_NEXT:
        return kGlyphNext;
    case TABHIT_LAST:
        return kGlyphLast;
    default:
        return kGlyphClose;
    }
}

// A positive height asks for the height of the character cell, not of the characters alone.
bool MakeFont(CFont& font, int height, LONG weight)
{
    return font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_CHARACTER_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
}
} // namespace

const CRuntimeClass* CCustomTabCtrl::ThisClass()
{
    return &kTabCtrlClass;
}

CCustomTabCtrl::CCustomTabCtrl()
    : m_colors{GetSysColor(COLOR_WINDOW),   GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_WINDOW),
               GetSysColor(COLOR_BTNTEXT),  GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNTEXT),
               GetSysColor(COLOR_BTNSHADOW)}
{
    // One side over 320 is enough: a 240 x 320 screen gets the 25 pixel strip, a 480 x 640 screen
    // the 50 pixel one.
    bool large = GetSystemMetrics(SM_CXSCREEN) > 320 || GetSystemMetrics(SM_CYSCREEN) > 320;
    m_nStripHeight = large ? 50 : 25;
    int fontHeight = large ? 24 : 12;
    // If either font fails, both are made again at the small size, so that normal and bold text
    // keep the same height.
    if (!MakeFont(m_fontNormal, fontHeight, FW_NORMAL) || !MakeFont(m_fontBold, fontHeight, FW_BOLD)) {
        MakeFont(m_fontNormal, 12, FW_NORMAL);
        MakeFont(m_fontBold, 12, FW_BOLD);
    }
    m_bmpGlyphs.CreateBitmap(6 * kGlyphWidth, kGlyphHeight, 1, 1, kGlyphBits);
    // A system colour serves as a class brush when its index plus one is passed in place of a
    // handle.
    EnsureControlClass(u"CCustomTabCtrl", LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

CCustomTabCtrl::~CCustomTabCtrl()
{
    m_items.clear();
    // The surface bitmap must leave the device context before it can be deleted.
    if (m_hOldBitmap)
        m_dcMem.SelectObject(m_hOldBitmap);
}

const CMessageMap* CCustomTabCtrl::GetMessageMap() const
{
    static const CMessageMap map(CWnd::GetMessageMap(), {
                                                            msg::LButtonDown(&CCustomTabCtrl::OnLButtonDown),
                                                            msg::LButtonUp(&CCustomTabCtrl::OnLButtonUp),
                                                            msg::Paint(&CCustomTabCtrl::OnPaint),
                                                            msg::EraseBkgnd(&CCustomTabCtrl::OnEraseBkgnd),
                                                            msg::Size(&CCustomTabCtrl::OnSize),
                                                            msg::LButtonDblClk(&CCustomTabCtrl::OnLButtonDblClk),
                                                            msg::Timer(&CCustomTabCtrl::OnTimer),
                                                            msg::Message(TCM_ADJUSTRECT, &CCustomTabCtrl::OnAdjustRect),
                                                        });
    return &map;
}

void CCustomTabCtrl::PreSubclassWindow()
{
    // The base method is called because this class's own ModifyStyle would also change the tab
    // style bits and repaint.
    CWnd::ModifyStyle(0, WS_CLIPCHILDREN);
    RecalcLayout(Fill, 0);
}

// An nIndex equal to the count appends. A selected tab at or after nIndex keeps its selection by
// moving up one: with tab 2 selected, an insertion at 1 makes it tab 3. With nothing selected the
// new tab is not selected either; that is left to the caller.
int CCustomTabCtrl::InsertItem(int nIndex, WStringView strLabel, DWORD dwData)
{
    if (nIndex < 0 || nIndex > GetItemCount())
        return TAB_ERR_BADINDEX;
    if (strLabel.size() > kMaxTabLabel)
        return TAB_ERR_LABELTOOLONG;
    std::unique_ptr<TabItem> item(new (std::nothrow) TabItem);
    if (!item)
        return TAB_ERR_NOMEMORY;
    item->strLabel = WString(strLabel);
    item->dwData = dwData;
    m_items.insert(m_items.begin() + nIndex, std::move(item));
    if (m_nSelected >= nIndex)
        ++m_nSelected;
    RecalcLayout(Fill, 0);
    Invalidate();
    return nIndex;
}

// Deleting the selected tab selects the one that takes its place, or the new last one: of four
// tabs, deleting selected tab 2 selects the former tab 3, and deleting selected tab 3 selects tab
// 2. Deleting an earlier tab only moves the index down. No TABN_SELCHANGE is sent, so the caller
// has to act on the new selection itself.
int CCustomTabCtrl::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return TAB_ERR_BADINDEX;
    m_items.erase(m_items.begin() + nIndex);
    if (m_items.empty()) {
        m_nSelected = -1;
    } else if (nIndex == m_nSelected) {
        m_nSelected = std::min(nIndex, GetItemCount() - 1);
        m_items[static_cast<size_t>(m_nSelected)]->bSelected = 1;
    } else if (nIndex < m_nSelected) {
        --m_nSelected;
    }
    RecalcLayout(Fill, 0);
    Invalidate();
    return 0;
}

int CCustomTabCtrl::SetCurSel(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return TAB_ERR_BADINDEX;
    Select(nIndex);
    // Starting from the selected tab makes it visible; Fill then brings back earlier tabs while
    // there is room to the right. As with DeleteItem, the parent is not notified.
    m_nFirstVisible = nIndex;
    RecalcLayout(Fill, 0);
    Invalidate();
    return 0;
}

const TabItem* CCustomTabCtrl::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
}

void CCustomTabCtrl::SetColors(const TabColors* p, bool bRedraw)
{
    // A null p keeps the colours, so the call can serve just to repaint.
    if (p)
        m_colors = *p;
    if (bRedraw)
        Invalidate();
}

void CCustomTabCtrl::GetColors(TabColors* p) const
{
    if (p)
        *p = m_colors;
}

BOOL CCustomTabCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    // Highlights belong to this style: they are cleared when it goes, and when it comes the
    // selected tab is the first to be highlighted.
    if (dwRemove & TABS_MULTIHIGHLIGHT)
        for (auto& item : m_items)
            item->bHighlighted = 0;
    if ((dwAdd & TABS_MULTIHIGHLIGHT) && m_nSelected >= 0)
        m_items[static_cast<size_t>(m_nSelected)]->bHighlighted = 1;
    // TABS_VERTICALBITS are taken out whatever the caller passes, since the layout knows only a
    // strip at the top or the bottom.
    CWnd::ModifyStyle(dwRemove | TABS_VERTICALBITS, dwAdd & ~TABS_VERTICALBITS, nFlags);
    RecalcLayout(Fill, 0);
    Invalidate();
    return TRUE;
}

// The index must be valid; SetCurSel checks it and PressAt takes it from HitTest. The tab's flag
// and m_nSelected change together, because painting reads both. Layout, repaint and notification
// are left to the caller.
void CCustomTabCtrl::Select(int nIndex)
{
    if (m_nSelected >= 0 && m_nSelected < GetItemCount())
        m_items[static_cast<size_t>(m_nSelected)]->bSelected = 0;
    m_nSelected = nIndex;
    m_items[static_cast<size_t>(nIndex)]->bSelected = 1;
}

// The strip is a band of the client area with TABS_PAGEAREA, at the top with TABS_TOP and at the bottom
// otherwise; without TABS_PAGEAREA it is the whole client area, opening downwards.
RECT CCustomTabCtrl::StripRect() const
{
    RECT rc;
    GetClientRect(&rc);
    if (!Has(TABS_PAGEAREA))
        return rc;
    // With a strip height of 25 and a client height of 100 the strip is 0 to 25 or 75 to 100. In a
    // client area lower than the strip the limits cut it to the client area.
    if (Has(TABS_TOP))
        rc.bottom = std::min(rc.bottom, rc.top + m_nStripHeight);
    else
        rc.top = std::max(rc.top, rc.bottom - m_nStripHeight);
    return rc;
}

bool CCustomTabCtrl::IsBottomStrip() const
{
    return Has(TABS_PAGEAREA) && !Has(TABS_TOP);
}

// The room the layout keeps free for the shown buttons.
int CCustomTabCtrl::ButtonAreaWidth() const
{
    // The scroll buttons come in pairs: the state of the previous button stands for next too, and
    // that of first for last.
    const int n = (m_nPrevState ? 2 : 0) + (m_nFirstState ? 2 : 0) + (m_nCloseState ? 1 : 0);
    // A strip 25 high with previous, next and close gives 22 * 3 + 3 = 69.
    return n == 0 ? 0 : (StripRect().Height() - 3) * n + 3;
}

void CCustomTabCtrl::MeasureTabs()
{
    m_widths.assign(m_items.size(), 0);
    CDC measure;
    if (measure.CreateCompatibleDC(nullptr)) {
        // Selected and highlighted tabs are painted bold. Measuring in bold keeps a tab's width
        // the same whether it is selected or not.
        HGDIOBJ old = measure.SelectObject(&m_fontBold);
        for (size_t i = 0; i < m_items.size(); ++i) {
            RECT rc;
            if (measure.DrawText(m_items[i]->strLabel, &rc, DT_CALCRECT))
                m_widths[i] = rc.Width();
        }
        measure.SelectObject(old);
    }
    // With fixed width each tab takes the width of the widest label.
    if (Has(TABS_FIXEDWIDTH) && !m_widths.empty())
        std::fill(m_widths.begin(), m_widths.end(), *std::max_element(m_widths.begin(), m_widths.end()));
    ArrangeTabs();
}

// The tabs side by side from x 0, each as wide as the strip is high plus its label plus 4.
void CCustomTabCtrl::ArrangeTabs()
{
    const RECT strip = StripRect();
    const int h = strip.Height();
    int x = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int w = m_widths[i];
        TabItem& item = *m_items[i];
        // With h 25 and a label 40 wide, the first tab spans 0 to 69 and its label 12 to 56; the
        // next tab starts at 69. The widths come from MeasureTabs, which must have run since the
        // last change of the tabs.
        item.rcTab = RECT{x, strip.top, x + h + w + 4, strip.bottom};
        item.rcLabel = RECT{x + h / 2, strip.top, x + h / 2 + w + 4, strip.bottom - 1};
        x = item.rcTab.right;
    }
}

// Shifts the tabs so that the first visible one starts at offset, and marks them: 0 for those
// scrolled away, 1 for the one just before the first visible, 3 for the rest, even past the right
// end. With widths 69, 59 and 80, first 2 and offset 46, the shift becomes 46 - 69 - 59 = -82, and
// the third tab moves from 128 to 46. The rectangles change in place, so ArrangeTabs has to run
// before each call.
void CCustomTabCtrl::PlaceTabs(int offset)
{
    const int first = m_nFirstVisible;
    for (int i = 0; i < GetItemCount(); ++i) {
        TabItem& item = *m_items[static_cast<size_t>(i)];
        if (i < first - 1) {
            item.nVisibility = 0;
            offset -= item.rcTab.Width();
            item.rcLabel = RECT{};
        } else if (i == first - 1) {
            item.nVisibility = 1;
            offset -= item.rcTab.Width();
            item.rcTab = RECT{};
            item.rcLabel = RECT{};
        } else {
            item.nVisibility = 3;
            item.rcTab.Offset(offset, 0);
            item.rcLabel.Offset(offset, 0);
        }
    }
}

void CCustomTabCtrl::Remeasure(int offset)
{
    ArrangeTabs();
    PlaceTabs(offset);
}

// The last tab is never before the first visible one, so after PlaceTabs this is its real position
// on the strip; before it, it is the width of all tabs together.
int CCustomTabCtrl::LastRight() const
{
    return m_items.empty() ? 0 : m_items.back()->rcTab.right;
}

// Works out which buttons are shown, then where the tabs stand, and last what nAction scrolls.
// Only m_nFirstVisible carries the scroll position from one call to the next; the rectangles are
// built anew.
void CCustomTabCtrl::RecalcLayout(int nAction, int nIndex)
{
    const RECT strip = StripRect();
    const int h = strip.Height();
    const int W = strip.Width();
    const int last = GetItemCount() - 1;
    m_nFirstVisible = std::clamp(m_nFirstVisible, 0, std::max(last, 0));

    int closeSlot = 0;
    if (Has(TABS_CLOSEBUTTON)) {
        closeSlot = h;
        // A state that is not 0 is kept, here and below, so a button held down stays pressed
        // through a new layout.
        m_nCloseState = m_nCloseState ? m_nCloseState : 1;
    } else {
        m_nCloseState = 0;
    }
    MeasureTabs();

    // Nothing is shifted yet, so LastRight is the full width of the tabs. If they fit beside the
    // close button the scroll buttons go, the scroll position returns to 0 and nAction has no
    // effect.
    if (Has(TABS_AUTOHIDEBUTTONS) && (GetItemCount() < 2 || LastRight() <= W - closeSlot)) {
        m_nPrevState = m_nNextState = m_nFirstState = m_nLastState = 0;
        m_nFirstVisible = 0;
        PlaceTabs(Has(TABS_BUTTONSRIGHT) ? 0 : closeSlot);
        return;
    }
    m_nPrevState = m_nPrevState ? m_nPrevState : 1;
    m_nNextState = m_nNextState ? m_nNextState : 1;
    if (Has(TABS_FOURBUTTONS)) {
        m_nFirstState = m_nFirstState ? m_nFirstState : 1;
        m_nLastState = m_nLastState ? m_nLastState : 1;
    } else {
        m_nFirstState = m_nLastState = 0;
    }
    if (m_items.empty())
        return;
    const int area = ButtonAreaWidth();
    const int offset = Has(TABS_BUTTONSRIGHT) ? 0 : area;
    // In a strip 240 wide and 25 high, previous and next take 47: with the buttons on the left the
    // tabs run from 47 to 240, with the buttons on the right from 0 to 193.
    const int R = W - (Has(TABS_BUTTONSRIGHT) ? area : 0);

    PlaceTabs(offset);
    switch (nAction) {
    case ScrollLeft:
        if (m_nFirstVisible > 0) {
            --m_nFirstVisible;
            Remeasure(offset);
        }
        break;
    case ScrollRight:
        // Scrolling on stops once the last tab ends within the room, so no needless gap opens
        // after it.
        if (LastRight() > R && m_nFirstVisible != last) {
            ++m_nFirstVisible;
            Remeasure(offset);
        }
        break;
    case BringIntoView: {
        if (nIndex < 0 || nIndex > last)
            break;
        const TabItem& item = *m_items[static_cast<size_t>(nIndex)];
        // The tab stands directly before the first visible one, so a single step back shows it.
        if (item.nVisibility == 1) {
            --m_nFirstVisible;
            Remeasure(offset);
            break;
        }
        // The item is a reference, so its rectangle is fresh after each Remeasure. The loop ends
        // when the tab's right edge fits or the tab has reached the left end, as happens with one
        // wider than the room.
        while (m_nFirstVisible < nIndex && item.nVisibility == 3 && item.rcTab.right > R && item.rcTab.left > offset) {
            ++m_nFirstVisible;
            Remeasure(offset);
        }
        break;
    }
    case Last:
        m_nFirstVisible = last;
        Remeasure(offset);
        [[fallthrough]];
    case Fill:
        // Steps back one tab at a time while there is room, and undoes the step that goes too far.
        // With four tabs of 69, offset 47 and R 240, starting at tab 3: the last tab ends at 116,
        // then 185, then 254, so the first visible tab becomes 2.
        while (LastRight() < R) {
            if (--m_nFirstVisible < 0) {
                m_nFirstVisible = 0;
                Remeasure(offset);
                break;
            }
            Remeasure(offset);
            if (LastRight() >= R) {
                ++m_nFirstVisible;
                Remeasure(offset);
                break;
            }
        }
        break;
    case First:
        m_nFirstVisible = 0;
        Remeasure(offset);
        break;
    default:
        Remeasure(offset);
        break;
    }
}

// Gives a reference so that PressAt can mark the button as pressed; a hit that is not a scroll
// button gives the close button's state.
int& CCustomTabCtrl::State(int hit)
{
    switch (hit) {
    case TABHIT_FIRST:
        return m_nFirstState;
    case TABHIT_PREVIOUS:
        return m_nPrevState;
    case TABHIT_NEXT:
        return m_nNextState;
    case TABHIT_LAST:
        return m_nLastState;
    default:
        return m_nCloseState;
    }
}

// The shown buttons from left to right. A button takes taps from hitLeft to hitRight and is drawn from
// paintLeft to paintRight; k is the strip's height less 2, c the close button's width when it comes first.
std::vector<CCustomTabCtrl::ButtonRect> CCustomTabCtrl::Buttons(bool forPainting) const
{
    struct Span {
        int hit;
        int hitLeft;
        int hitRight;
        int paintLeft;
        int paintRight;
    };
    const RECT strip = StripRect();
    const int h = strip.Height();
    const int k = h - 2;
    const bool right = Has(TABS_BUTTONSRIGHT);
    const int c = m_nCloseState && !right ? k : 0;
    std::vector<Span> spans;
    if (m_nCloseState && !right)
        spans.push_back({TABHIT_CLOSE, 0, k + 1, 1, k + 1});
    if (m_nFirstState) {
        // With h 25 and the close button first, k and c are 23: first takes taps from 23 to 47,
        // previous to 70, next to 94 and last to 118, the full ButtonAreaPaintWidth. The close
        // button's span reaches 24, so column 23 is in two spans; HitTest takes the earlier in the
        // list.
        spans.push_back({TABHIT_FIRST, c, c + k + 1, c + 1, c + k + 1});
        spans.push_back({TABHIT_PREVIOUS, c + k + 1, c + 2 * k + 1, c + k + 1, c + 2 * k + 1});
        spans.push_back({TABHIT_NEXT, c + 2 * k + 1, c + 3 * k + 2, c + 2 * k + 1, c + 3 * k + 2});
        spans.push_back({TABHIT_LAST, c + 3 * k + 2, c + 4 * k + 3, c + 3 * k + 2, c + 4 * k + 2});
    } else if (m_nPrevState) {
        spans.push_back({TABHIT_PREVIOUS, c, c + k + 1, c + 1, c + k + 1});
        spans.push_back({TABHIT_NEXT, c + k + 1, c + 2 * k + 3, c + k + 1, c + 2 * k + 2});
    }
    int shift = 0;
    if (right) {
        // The same order at the strip's right end, the close button last.
        const int end = spans.empty() ? 0 : spans.back().hitRight;
        if (m_nCloseState)
            spans.push_back({TABHIT_CLOSE, end, end + k + 1, end + 1, end + k + 1});
        // In a strip 240 wide and 25 high, previous and next paint 49 pixels, so they move by 191
        // and the taps for next end at 240.
        shift = strip.right - ButtonAreaPaintWidth();
    }
    const int top = forPainting && !IsBottomStrip() ? strip.top + 1 : strip.top;
    std::vector<ButtonRect> buttons;
    for (const Span& span : spans) {
        RECT rect{forPainting ? span.paintLeft : span.hitLeft, top, forPainting ? span.paintRight : span.hitRight,
                  strip.bottom};
        rect.Offset(shift, 0);
        buttons.push_back({span.hit, rect});
    }
    return buttons;
}

// The drawn button area is a pixel per button wider than the room the layout keeps free, so it covers
// the left edge of the first visible tab.
int CCustomTabCtrl::ButtonAreaPaintWidth() const
{
    const int n = (m_nCloseState ? 1 : 0) + (m_nPrevState ? 2 : 0) + (m_nFirstState ? 2 : 0);
    return n == 0 ? 0 : (StripRect().Height() - 2) * n + 3;
}

// Buttons are tried before tabs because tabs may reach under them. PressAt tells a tab from
// everything else by a result of 0 or more, so the TABHIT codes must stay negative.
int CCustomTabCtrl::HitTest(int x, int y) const
{
    const POINT p{x, y};
    for (const ButtonRect& button : Buttons(false))
        if (button.rect.Contains(p))
            return button.hit;
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabItem& item = *m_items[static_cast<size_t>(i)];
        if (item.nVisibility != 0 && item.rcTab.Contains(p))
            return i;
    }
    return TABHIT_NOWHERE;
}

LRESULT CCustomTabCtrl::Notify(UINT code, int nItem, POINT ptHit)
{
    TabNotify record;
    return Notify(code, nItem, ptHit, &record);
}

// SendMessage returns only after the parent has handled the notification, so the record may live
// on the caller's stack, and what the parent writes into it can be read afterwards, as OfferLabel
// does. For a button or a miss the label fields are not filled in.
LRESULT CCustomTabCtrl::Notify(UINT code, int nItem, POINT ptHit, TabNotify* record)
{
    record->hdr.hwndFrom = m_hWnd;
    record->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record->hdr.code = code;
    record->nItem = nItem;
    record->ptHit = ptHit;
    if (const TabItem* item = GetItem(nItem)) {
        WStrCopy(record->szLabel, kMaxTabLabel + 1, item->strLabel);
        record->dwData = item->dwData;
        record->rcLabel = item->rcLabel;
        record->bSelected = item->bSelected;
        record->bHighlighted = item->bHighlighted;
    }
    HWND parent = ::GetParent(m_hWnd);
    return parent ? ::SendMessage(parent, WM_NOTIFY, record->hdr.idFrom, reinterpret_cast<LPARAM>(record)) : 0;
}

void CCustomTabCtrl::RunButton(int hit)
{
    switch (hit) {
    case TABHIT_FIRST:
        RecalcLayout(First, 0);
        break;
    case TABHIT_PREVIOUS:
        RecalcLayout(ScrollLeft, 0);
        break;
    case TABHIT_NEXT:
        RecalcLayout(ScrollRight, 0);
        break;
    case TABHIT_LAST:
        RecalcLayout(Last, 0);
        break;
    // The close button does nothing by itself: NM_CLICK with TABHIT_CLOSE lets the receiver delete
    // the tab, as CCustomTabContainer does.
    default:
        break;
    }
}

void CCustomTabCtrl::Highlight(int nIndex)
{
    TabItem& item = *m_items[static_cast<size_t>(nIndex)];
    item.bHighlighted = !item.bHighlighted;
    // PressAt clears this mark on all tabs first, so after a press it stands only on the tab just
    // toggled.
    item.bHighlightChanged = 1;
}

// What a pen-down and the first tap of a double tap do once the hit is known.
void CCustomTabCtrl::PressAt(UINT flags, int hit)
{
    // With the capture the lift arrives here even outside the control, so a pressed button is
    // always let go by OnLButtonUp.
    SetCapture();
    for (auto& item : m_items)
        item->bHighlightChanged = 0;
    if (hit == TABHIT_CLOSE) {
        m_nCloseState = 3;
        // Refresh lays the tabs out without moving the scroll position.
        RecalcLayout(Refresh, 0);
        Invalidate();
    } else if (hit >= TABHIT_LAST && hit <= TABHIT_FIRST) {
        // The range test above needs the codes of the four scroll buttons to be consecutive, from
        // TABHIT_LAST up to TABHIT_FIRST.
        State(hit) = 3;
        RunButton(hit);
        Invalidate();
        // The first step has just run; counting from now puts the next one at least 500 ms later.
        m_dwLastRepeat = GetTickCount();
        SetTimer(kRepeatTimer, kRepeatCheckMs);
    } else if (hit >= 0) {
        // A tap with the control key toggles the highlight and leaves the selection alone, without
        // TABN_SELCHANGE. The selected tab is left out, so it cannot lose its highlight this way;
        // it goes on to the plain selection below.
        if (Has(TABS_MULTIHIGHLIGHT) && (flags & MK_CONTROL) && hit != m_nSelected) {
            Highlight(hit);
            Invalidate();
            return;
        }
        const int previous = m_nSelected;
        Select(hit);
        if (Has(TABS_MULTIHIGHLIGHT))
            m_items[static_cast<size_t>(hit)]->bHighlighted = 1;
        RecalcLayout(BringIntoView, hit);
        Invalidate();
        // Sent after selection and layout are complete, so a handler finds the new state; tapping
        // the selected tab again sends nothing here.
        if (hit != previous)
            Notify(TABN_SELCHANGE, hit, POINT{});
    }
}

void CCustomTabCtrl::OnLButtonDown(UINT flags, POINT point)
{
    const int hit = HitTest(point.x, point.y);
    // Goes out before the press takes effect, so the handler still sees the old selection.
    Notify(NM_CLICK, hit, point);
    PressAt(flags, hit);
    Default();
}

void CCustomTabCtrl::OnLButtonDblClk(UINT flags, POINT point)
{
    const int hit = HitTest(point.x, point.y);
    // Has to be read before PressAt, which selects the tab that was hit.
    const bool wasSelected = hit >= 0 && hit == m_nSelected;
    PressAt(flags, hit);
    // The point is tested again because PressAt may have scrolled another tab or button under it.
    Notify(NM_DBLCLK, HitTest(point.x, point.y), point);
    if (wasSelected && Has(TABS_EDITLABELS))
        OfferLabel(hit, point);
    Default();
}

// The parent may write a new label into the record; a result other than 0 accepts it, and 0 leaves
// the tab as it was. The index must be a valid tab.
void CCustomTabCtrl::OfferLabel(int nIndex, POINT point)
{
    TabNotify record;
    if (!Notify(TABN_LABELUPDATE, nIndex, point, &record))
        return;
    // The same limit as in InsertItem, so the label still fits szLabel in later notifications.
    m_items[static_cast<size_t>(nIndex)]->strLabel = WStrFromBuffer(record.szLabel, kMaxTabLabel);
    RecalcLayout(Fill, 0);
    Invalidate();
}

void CCustomTabCtrl::OnTimer(UINT_PTR id)
{
    Default();
    if (id != kRepeatTimer)
        return;
    const DWORD now = GetTickCount();
    for (int hit : {TABHIT_FIRST, TABHIT_PREVIOUS, TABHIT_NEXT, TABHIT_LAST}) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it is 512 ms.
        if (State(hit) != 3 || now - m_dwLastRepeat < kRepeatStepMs)
            continue;
        RunButton(hit);
        Invalidate();
        m_dwLastRepeat = now;
        return;
    }
}

void CCustomTabCtrl::OnLButtonUp(UINT, POINT)
{
    // Pressed buttons go back to shown and hidden ones stay at 0; the repeat timer ends with the
    // press.
    if (m_nPrevState || m_nNextState || m_nFirstState || m_nLastState || m_nCloseState) {
        for (int* state : {&m_nCloseState, &m_nPrevState, &m_nNextState, &m_nFirstState, &m_nLastState})
            if (*state == 3)
                *state = 1;
        Invalidate();
        KillTimer(kRepeatTimer);
    }
    ::ReleaseCapture();
}

void CCustomTabCtrl::OnSize(UINT, int cx, int cy)
{
    Default();
    // A control without area has no strip to lay out. Otherwise Fill lets a wider strip bring back
    // tabs that were scrolled away.
    if (cx != 0 && cy != 0) {
        RecalcLayout(Fill, 0);
        Invalidate();
    }
}

// With bLarger FALSE the caller passes the client rectangle and gets the page area back: for a
// height of 268 and a strip of 25, top 25 to 268 or bottom 0 to 243. Without TABS_PAGEAREA the
// rectangle stays as it came.
LRESULT CCustomTabCtrl::OnAdjustRect(WPARAM bLarger, LPARAM lParam)
{
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (!rect || !Has(TABS_PAGEAREA))
        return 0;
    if (bLarger)
        GetWindowRect(rect);
    else if (Has(TABS_TOP))
        rect->top = m_nStripHeight;
    else
        rect->bottom -= m_nStripHeight;
    return 0;
}

void CCustomTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    if (!FitOffscreenSurface(*this, m_dcMem, m_bmpMem, m_hOldBitmap, m_surfaceSize,
                             SIZE{client.Width(), client.Height()}))
        return;
    const RECT strip = StripRect();
    m_dcMem.FillSolidRect(&strip, m_colors.crStripBack);

    const int width = ButtonAreaPaintWidth();
    RECT area;
    if (width > 0) {
        area = IsBottomStrip() ? RECT{0, strip.top, width, strip.bottom} : RECT{0, 0, width, strip.Height() - 1};
        if (Has(TABS_BUTTONSRIGHT))
            area.Offset(strip.right - width, 0);
    }

    // The order matters: a tab draws its right edge in the first column of its neighbour, so the
    // selected tab comes last to keep both edges, and the buttons then cover any tab that reaches
    // under them.
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabItem& item = *m_items[static_cast<size_t>(i)];
        if (i != m_nSelected && item.nVisibility != 0)
            PaintTab(item, item.bHighlighted != 0);
    }
    if (const TabItem* selected = GetItem(m_nSelected); selected && selected->nVisibility != 0)
        PaintTab(*selected, true);

    if (width > 0) {
        CPen outline(PS_SOLID, 1, m_colors.crOutline);
        HGDIOBJ oldPen = m_dcMem.SelectObject(&outline);
        HGDIOBJ oldBrush = m_dcMem.SelectStockObject(WHITE_BRUSH);
        m_dcMem.Rectangle(area.left, area.top, area.right, area.bottom);
        m_dcMem.SelectObject(oldBrush);
        m_dcMem.SelectObject(oldPen);
        PaintButtons();
    }
    if (!Has(TABS_NOOUTLINE))
        PaintBaseline(strip, area);
    // Only the strip is copied, which leaves the page area on the screen untouched.
    dc.BitBlt(strip.left, strip.top, strip.Width(), strip.Height(), &m_dcMem, strip.left, strip.top, SRCCOPY);
}

void CCustomTabCtrl::PaintTab(const TabItem& item, bool bold)
{
    const bool lit = item.bSelected || item.bHighlighted;
    const COLORREF back = lit ? m_colors.crSelectedBack : m_colors.crTabBack;
    const RECT& rc = item.rcTab;
    m_dcMem.FillSolidRect(&rc, back);
    if (!Has(TABS_NOOUTLINE)) {
        CPen outline(PS_SOLID, 1, m_colors.crOutline);
        HGDIOBJ old = m_dcMem.SelectObject(&outline);
        // The outline has three sides and stays open towards the page: at the top for a bottom
        // strip, at the bottom otherwise.
        if (IsBottomStrip()) {
            m_dcMem.MoveTo(rc.left, rc.top);
            m_dcMem.LineTo(rc.left, rc.bottom - 1);
            m_dcMem.LineTo(rc.right, rc.bottom - 1);
            m_dcMem.LineTo(rc.right, rc.top);
        } else {
            m_dcMem.MoveTo(rc.left, rc.bottom);
            m_dcMem.LineTo(rc.left, rc.top);
            m_dcMem.LineTo(rc.right, rc.top);
            m_dcMem.LineTo(rc.right, rc.bottom);
        }
        m_dcMem.SelectObject(old);
    }
    const int f = rc.Height() / 2;
    // A tab from 0 to 69 in a strip 25 high leaves 12 to 57 for a label measured at 40. The text
    // is centred here; rcLabel serves the notifications, not the painting.
    RECT label{rc.left + f, rc.top + 2, rc.right - f, rc.bottom - 2};
    HGDIOBJ oldFont = m_dcMem.SelectObject(bold ? &m_fontBold : &m_fontNormal);
    m_dcMem.SetTextColor(lit ? m_colors.crSelectedText : m_colors.crTabText);
    m_dcMem.SetBkColor(back);
    m_dcMem.DrawText(item.strLabel, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_dcMem.SelectObject(oldFont);
}

void CCustomTabCtrl::PaintButtons()
{
    for (const ButtonRect& button : Buttons(true)) {
        RECT rc = button.rect;
        m_dcMem.DrawFrameControl(&rc, DFC_BUTTON, DFCS_BUTTONPUSH | (State(button.hit) == 3 ? DFCS_PUSHED : 0));
        RECT cell = button.rect;
        if (button.hit == TABHIT_NEXT)
            ++cell.left;
        int x = cell.left + (cell.Width() - kGlyphWidth) / 2;
        // A close cell 23 wide leaves 15 spare pixels; the glyph gets 8 of them on its left
        // instead of 7.
        if (button.hit == TABHIT_CLOSE && cell.Width() % 2 != 0)
            ++x;
        PaintGlyph(GlyphOf(button.hit), x, cell.top + (cell.Height() - kGlyphHeight) / 2);
    }
}

// The glyph's ink in the button text colour; its background leaves what is under it.
void CCustomTabCtrl::PaintGlyph(int glyph, int x, int y)
{
    CDC source;
    if (!source.CreateCompatibleDC(&m_dcMem))
        return;
    HGDIOBJ oldBitmap = source.SelectObject(&m_bmpGlyphs);
    CBrush ink(GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldBrush = m_dcMem.SelectObject(&ink);
    // Copying a one-bit bitmap to a colour surface turns 0 bits into the text colour and 1 bits
    // into the background colour. Black and white make them pure masks for the raster operation
    // below; other colours would mix into the result.
    COLORREF oldText = m_dcMem.SetTextColor(RGB(0, 0, 0));
    COLORREF oldBack = m_dcMem.SetBkColor(RGB(255, 255, 255));
    // The operation computes P ^ (S & (D ^ P)): where the source is black the brush is painted,
    // and where it is white the destination stays.
    m_dcMem.BitBlt(x, y, kGlyphWidth, kGlyphHeight, &source, glyph * kGlyphWidth, 0, ROP_PSDPxax);
    m_dcMem.SetBkColor(oldBack);
    m_dcMem.SetTextColor(oldText);
    m_dcMem.SelectObject(oldBrush);
    // A bitmap can be selected into only one device context at a time, so the next glyph needs it
    // free again.
    source.SelectObject(oldBitmap);
}

// The line between the strip and the page area, broken where the selected tab opens onto the page.
void CCustomTabCtrl::PaintBaseline(const RECT& strip, const RECT& buttonArea)
{
    const int y = IsBottomStrip() ? strip.top : strip.bottom - 1;
    const bool right = Has(TABS_BUTTONSRIGHT);
    const int from = !right && !buttonArea.IsEmpty() ? buttonArea.right : strip.left;
    const int to = right && !buttonArea.IsEmpty() ? buttonArea.left : strip.right;
    CPen outline(PS_SOLID, 1, m_colors.crOutline);
    HGDIOBJ old = m_dcMem.SelectObject(&outline);
    const TabItem* selected = GetItem(m_nSelected);
    // A selected tab that is scrolled away has no usable rectangle, so the line is then drawn
    // unbroken.
    if (selected && selected->nVisibility == 3) {
        m_dcMem.MoveTo(from, y);
        // With from 49, to 240 and a tab from 116 to 185 the pieces run 49 to 116 and 185 to 240.
        // The limits keep them within the strip: a tab starting at 47, under the buttons, leaves
        // the first piece empty, and one ending at 254 the second.
        m_dcMem.LineTo(std::max(from, static_cast<int>(selected->rcTab.left)), y);
        m_dcMem.MoveTo(std::min(to, static_cast<int>(selected->rcTab.right)), y);
        m_dcMem.LineTo(to, y);
    } else {
        m_dcMem.MoveTo(from, y);
        m_dcMem.LineTo(to, y);
    }
    m_dcMem.SelectObject(old);
}
