#pragma once
// The program's only top-level window (dialog 102), run modally for the whole run: the tab container
// with the Scanner, Logs and Options pages, the Exit and Suspend buttons, and a blinking activity icon
// that tells whether an adapter is chosen. It carries the scan cycle's timers, fills the Options page's
// adapter list and chooses the adapter at start, and moves its buttons when the screen turns.

#include "app/CScanCycle.h"
#include "platform/framework/CFont.h"
#include "ui/controls/CBitmapEx.h"
#include "ui/controls/CColoredDlg.h"
#include "ui/controls/CCustomButton.h"
#include "ui/controls/CCustomTabContainer.h"
#include "ui/pages/CFileDlg.h"
#include "ui/pages/COptionsDlg.h"
#include "ui/pages/CPageHost.h"
#include "ui/scanner/CScannerDlg.h"

#include <memory>
#include <optional>

class CMainDlg : public CColoredDlg, public CPageHost {
public:
    // The activity icon's side in pixels.
    static constexpr int kBlinkSize = 42;

    explicit CMainDlg(CWnd* parent = nullptr);
    // Autosaves the log first; the tab container, a member, then deletes the pages.
    ~CMainDlg() override;

    const CMessageMap* GetMessageMap() const override;

    // What the Options and Logs pages tell the Scanner page through their parent.
    void ReturnScannerToList() override;
    void SetScannerListFontSize(int size) override;

    // The pages; the tab container owns them.
    CScannerDlg* m_pScannerPage = nullptr;
    COptionsDlg* m_pOptionsPage = nullptr;
    CFileDlg* m_pLogsPage = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    void StyleTabs();
    void CreatePages();
    // Makes the page's window, gives it its colours and adds it to the tabs; null when refused.
    template <class Page> Page* AddPage(std::unique_ptr<Page> page, UINT templateId, int position, int captionSlot);
    void StyleButtons();
    void FillAdapterList();
    CComboBox* AdapterCombo() const;
    void LayoutForScreen();
    void BlinkTick(const WCHAR* adapterName);

    void OnTimer(UINT_PTR id);
    void OnExit();
    void OnSuspend();
    void OnAdapterSelChange();
    void OnSettingChange(UINT flags, const WCHAR* section);
    void OnClose();

    CCustomTabContainer m_tabs;
    bool m_scanning = true;
    CCustomButton m_btnSuspend;
    CCustomButton m_btnExit;
    CFont m_fontButtons;
    int m_blinkPhase = 0;
    POINT m_blinkPos{0, 0};
    CBitmapEx m_adapterIcon;
    CBitmapEx m_noAdapterIcon;
    // The scan cycle runs on this window's timers once the window exists.
    std::optional<CScanCycle> m_cycle;
};
