#pragma once

#include "ui/controls/CCustomTabCtrl.h"

#include <memory>
#include <vector>

// The tab strip with one page per tab: a child window of the control's parent, placed over the
// control's page area and shown while its tab is selected. The container owns the pages and deletes
// them when it goes and when a tab is closed with the close button.
class CCustomTabContainer : public CCustomTabCtrl {
public:
    ~CCustomTabContainer() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    // Adds the page with a tab titled strTitle ("<No title>" when empty) at nIndex and takes the page
    // over; the first page added is selected and shown. When the strip refuses the tab (a bad index, a
    // title over 29 characters) nothing is added, the page stays the caller's, and the strip's negative
    // result is returned; otherwise nIndex.
    int AddPage(int nIndex, WStringView strTitle, CWnd* pPage);
    // Hides every page, places them all over the page area, and shows the selected one.
    void ShowSelectedPage();
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CWnd* GetPage(int nIndex) const;

protected:
    void OnSelChange(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);

private:
    std::vector<std::unique_ptr<CWnd>> m_pages;
};
