/*
 * Keeps a list of page windows in step with the tabs of the strip, so that page i belongs to tab
 * i. The strip sends its notifications to the parent, and they come back here reflected: a changed
 * selection shows the matching page, and a tap on the close button removes the selected tab
 * together with its page. Tabs have to be added through AddPage, because one inserted directly
 * would shift the tabs against the pages.
 */
#include "ui/controls/CCustomTabContainer.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/win/controls/CommCtrl.h"

namespace {
const CRuntimeClass kTabContainerClass("CCustomTabContainer", CCustomTabCtrl::ThisClass());
} // namespace

const CRuntimeClass* CCustomTabContainer::ThisClass()
{
    return &kTabContainerClass;
}

CCustomTabContainer::~CCustomTabContainer()
{
    for (std::unique_ptr<CWnd>& page : m_pages)
        page.reset();
    m_pages.clear();
}

const CMessageMap* CCustomTabContainer::GetMessageMap() const
{
    static const CMessageMap map(CCustomTabCtrl::GetMessageMap(),
                                 {
                                     msg::ReflectNotify(TABN_SELCHANGE, &CCustomTabContainer::OnSelChange),
                                     msg::ReflectNotify(NM_CLICK, &CCustomTabContainer::OnClick),
                                 });
    return &map;
}

int CCustomTabContainer::AddPage(int nIndex, WStringView strTitle, CWnd* pPage)
{
    const bool hadSelection = GetCurSel() >= 0;
    int result = InsertItem(nIndex, strTitle.empty() ? WStringView(u"<No title>") : strTitle, 0);
    if (result < 0)
        return result;
    pPage->ModifyStyle(WS_POPUP | WS_CAPTION | DS_MODALFRAME, WS_CHILD);
    // Done only once the strip has accepted the tab, so a refused page is never owned here.
    m_pages.insert(m_pages.begin() + nIndex, std::unique_ptr<CWnd>(pPage));
    if (!hadSelection) {
        SetCurSel(nIndex);
        ShowSelectedPage();
    }
    return nIndex;
}

CWnd* CCustomTabContainer::GetPage(int nIndex) const
{
    // A negative index, such as the selection of an empty strip, gives null, which
    // ShowSelectedPage relies on.
    return nIndex >= 0 && nIndex < GetPageCount() ? m_pages[static_cast<size_t>(nIndex)].get() : nullptr;
}

void CCustomTabContainer::ShowSelectedPage()
{
    RECT area;
    GetClientRect(&area);
    SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // With no page left to cover the area, the last page's picture would stay on the screen.
    if (m_pages.empty()) {
        CClientDC dc(this);
        dc.FillSolidRect(&area, StripBackColor());
    }
    CWnd* selected = GetPage(GetCurSel());
    if (!selected)
        return;
    if (selected->m_hWnd)
        selected->ShowWindow(SW_HIDE);
    // The pages are the control's siblings, laid over it: the page area in the parent's coordinates.
    RECT window;
    GetWindowRect(&window);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    // A control at (5, 10) in its parent with a page area starting at (0, 25) puts the pages at
    // (5, 35). Being siblings, they do not move along with the control; each call places them
    // anew.
    area.Offset(window.left, window.top);
    for (const std::unique_ptr<CWnd>& page : m_pages)
        page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_HIDEWINDOW);
    selected->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_SHOWWINDOW);
    selected->ShowWindow(SW_SHOW);
}

void CCustomTabContainer::OnSelChange(NMHDR*, LRESULT* result)
{
    // The strip has already changed its selection when it sends this, so GetCurSel gives the new
    // tab.
    ShowSelectedPage();
    *result = 0;
}

void CCustomTabContainer::OnClick(NMHDR* header, LRESULT* result)
{
    const auto* notify = reinterpret_cast<const TabNotify*>(header);
    const int selected = GetCurSel();
    if (notify->nItem == TABHIT_CLOSE && selected >= 0) {
        // DeleteItem moves the selection, so both removals use the index read before. Closing tab
        // 1 of 3 leaves the former tab 2 at index 1, selected, and its page moves to index 1 as
        // well.
        DeleteItem(selected);
        if (selected < GetPageCount())
            m_pages.erase(m_pages.begin() + selected);
        ShowSelectedPage();
    }
    ShowSelectedPage();
    *result = 0;
}
