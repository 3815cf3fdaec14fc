#pragma once

#include "platform/base/WString.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CWnd.h"

#include <memory>
#include <vector>

// The control's own window styles (its low bits).
constexpr DWORD TABS_FIXEDWIDTH = 0x0001;      // every tab as wide as the widest label
constexpr DWORD TABS_FOURBUTTONS = 0x0002;     // first and last buttons besides previous and next
constexpr DWORD TABS_AUTOHIDEBUTTONS = 0x0004; // scroll buttons only when the tabs do not fit
constexpr DWORD TABS_MULTIHIGHLIGHT = 0x0010;  // a tap with the control key held highlights a tab
constexpr DWORD TABS_EDITLABELS = 0x0020;      // a double tap on the selected tab asks the parent for a label
constexpr DWORD TABS_NOOUTLINE = 0x0040;       // no tab outlines and no baseline
constexpr DWORD TABS_PAGEAREA = 0x0080;        // the strip is a band of the client area; the rest is the page area
constexpr DWORD TABS_CLOSEBUTTON = 0x0100;     // a close button before the scroll buttons
constexpr DWORD TABS_BUTTONSRIGHT = 0x0200;    // the buttons at the right end of the strip
constexpr DWORD TABS_TOP = 0x0400;             // with TABS_PAGEAREA, the strip at the top (else at the bottom)
constexpr DWORD TABS_VERTICALBITS = 0x1800;    // never set: the control's style change clears them

// Notification codes of the control (WM_NOTIFY with a TabNotify record), besides the platform's
// NM_CLICK (every pen-down, before it is acted on) and NM_DBLCLK (every double tap, after it).
constexpr UINT TABN_SELCHANGE = 0; // a pen-down selected another tab; nItem is the new selection
// With TABS_EDITLABELS, a double tap on the selected tab offers its label to the parent, which may write
// a new one into szLabel and return non-zero to have the tab take it.
constexpr UINT TABN_LABELUPDATE = 4;

// Hit codes of HitTest and of the notifications' nItem, besides tab indexes (0 or more).
constexpr int TABHIT_FIRST = -1;
constexpr int TABHIT_PREVIOUS = -2;
constexpr int TABHIT_NEXT = -3;
constexpr int TABHIT_LAST = -4;
constexpr int TABHIT_CLOSE = -5;
constexpr int TABHIT_NOWHERE = -6;

// Results of InsertItem, DeleteItem and SetCurSel besides the index or 0.
constexpr int TAB_ERR_NOMEMORY = -1;
constexpr int TAB_ERR_BADINDEX = -2;
constexpr int TAB_ERR_LABELTOOLONG = -7;

// The longest label a tab takes, in characters.
constexpr size_t kMaxTabLabel = 29;

// One tab. nVisibility: 0 scrolled out to the left, 1 the tab just before the first visible one (both
// rectangles empty), 3 laid out (visible, or cut off at the right edge).
struct TabItem {
    WString strLabel;
    DWORD dwData = 0;
    RECT rcTab;
    RECT rcLabel;
    BYTE nVisibility = 0;
    int bSelected = 0;
    int bHighlighted = 0;
    int bHighlightChanged = 0;
};

// The strip's colours, in this order. crShadow is kept and returned but draws nothing.
struct TabColors {
    COLORREF crStripBack;
    COLORREF crTabBack;
    COLORREF crSelectedBack;
    COLORREF crTabText;
    COLORREF crSelectedText;
    COLORREF crOutline;
    COLORREF crShadow;
};

// What the control's notifications carry. For a negative nItem (a hit code) only the header, nItem and
// ptHit are filled; the rest is zero.
struct TabNotify {
    NMHDR hdr;
    int nItem = 0;
    WCHAR szLabel[kMaxTabLabel + 1] = {};
    DWORD dwData = 0;
    RECT rcLabel;
    POINT ptHit;
    int bSelected = 0;
    int bHighlighted = 0;
};

// A tab strip drawn by the program: a row of labelled tabs, one of them selected, scroll buttons that
// appear when the tabs do not fit (held down, they repeat every 500 ms) and an optional close button.
// It lays the tabs out, paints through an off-screen surface, and tells its parent about taps with
// WM_NOTIFY. The strip is 25 pixels high with a 12-pixel font, or 50 with 24 on a screen larger than
// 320 pixels either way.
class CCustomTabCtrl : public CWnd {
public:
    CCustomTabCtrl();
    ~CCustomTabCtrl() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    // nIndex, or TAB_ERR_BADINDEX / TAB_ERR_LABELTOOLONG / TAB_ERR_NOMEMORY, with nothing changed.
    int InsertItem(int nIndex, WStringView strLabel, DWORD dwData);
    // 0, or TAB_ERR_BADINDEX. The selection moves to the next tab (the previous one for the last).
    int DeleteItem(int nIndex);
    // 0, or TAB_ERR_BADINDEX. Selects the tab and scrolls it to the front; no notification.
    int SetCurSel(int nIndex);
    int GetCurSel() const { return m_nSelected; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The tab, null for a bad index.
    const TabItem* GetItem(int nIndex) const;
    int HitTest(int x, int y) const;
    void SetColors(const TabColors* p, bool bRedraw);
    void GetColors(TabColors* p) const;
    int GetStripHeight() const { return m_nStripHeight; }
    // The control's own style change: keeps the highlight in step with TABS_MULTIHIGHLIGHT, never lets
    // the vertical bits in, and lays the tabs out again.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

protected:
    void PreSubclassWindow() override;
    void RecalcLayout(int nAction, int nIndex);

    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnAdjustRect(WPARAM bLarger, LPARAM lParam);

    // Sends WM_NOTIFY to the parent; the parent's result.
    LRESULT Notify(UINT code, int nItem, POINT ptHit);
    LRESULT Notify(UINT code, int nItem, POINT ptHit, TabNotify* record);

    COLORREF StripBackColor() const { return m_colors.crStripBack; }

private:
    enum LayoutAction {
        ScrollLeft = 0,
        ScrollRight = 1,
        BringIntoView = 2,
        Fill = 3,
        First = 4,
        Last = 5,
        Refresh = 7
    };

    // The strip, and which part of it is the button area, in client pixels.
    RECT StripRect() const;
    bool IsBottomStrip() const;
    bool Has(DWORD style) const { return (GetStyle() & style) != 0; }
    int ButtonAreaWidth() const;
    int ButtonAreaPaintWidth() const;

    void MeasureTabs();
    void ArrangeTabs();
    void PlaceTabs(int offset);
    void Remeasure(int offset);
    int LastRight() const;

    void PressAt(UINT flags, int hit);
    void RunButton(int hit);
    int& State(int hit);
    void OfferLabel(int nIndex, POINT point);
    void Select(int nIndex);
    void Highlight(int nIndex);

    struct ButtonRect {
        int hit;
        RECT rect;
    };
    // The shown buttons in left-to-right order, with the rectangles that take taps or that are drawn.
    std::vector<ButtonRect> Buttons(bool forPainting) const;

    void PaintTab(const TabItem& item, bool bold);
    void PaintButtons();
    void PaintGlyph(int glyph, int x, int y);
    void PaintBaseline(const RECT& strip, const RECT& buttonArea);

    CFont m_fontNormal;
    CFont m_fontBold;
    int m_nSelected = -1;
    int m_nFirstVisible = 0;
    int m_nPrevState = 0;
    int m_nNextState = 0;
    int m_nFirstState = 0;
    int m_nLastState = 0;
    int m_nCloseState = 0;
    DWORD m_dwLastRepeat = 0;
    CBitmap m_bmpGlyphs;
    std::vector<std::unique_ptr<TabItem>> m_items;
    TabColors m_colors;
    int m_nStripHeight = 25;

    std::vector<int> m_widths; // label widths of the last measuring, in tab order
    CDC m_dcMem;
    CBitmap m_bmpMem;
    HBITMAP m_hOldBitmap = nullptr;
    SIZE m_surfaceSize;
};
