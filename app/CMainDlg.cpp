/*
 * Start-up runs in OnInitDialog: the pages come before the adapter list, whose combo box sits on
 * the Options page, and the timers start last. From then on OnTimer hands each timer to the scan
 * cycle, which calls back through two hooks to blink the icon and refresh the Scanner page. The
 * chosen adapter travels through theSettings: OnAdapterSelChange stores its name and the cycle
 * reads it at each tick. The network log is shared with the cycle, emptied at start and autosaved
 * on destruction.
 */
#include "app/CMainDlg.h"

#include "app/CRunSequence.h"
#include "netlog/CAutosave.h"
#include "netlog/CNetworkLog.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/win/SystemMetrics.h"
#include "res/bitmaps/BitmapResources.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/StringSlots.h"
#include "settings/CAppSettings.h"
#include "settings/CLanguageStrings.h"
#include "ui/controls/ControlColors.h"

namespace {

// The places of the buttons (60 x 22 each) and of the activity icon, in client pixels.
struct ScreenLayout {
    RECT exit;
    RECT suspend;
    POINT blink;
};

// The 42-pixel icon fits between the buttons: from y 83 it ends at 125, below Exit's bottom at 73
// and above Suspend's top at 136.
constexpr ScreenLayout kLandscape{{244, 51, 304, 73}, {244, 136, 304, 158}, {254, 83}};
// Here the icon sits between the buttons from left to right: x 97 to 139, between 80 and 160.
constexpr ScreenLayout kPortrait{{20, 199, 80, 221}, {160, 199, 220, 221}, {97, 189}};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGradientBottom = RGB(200, 200, 200);

} // namespace

CMainDlg::CMainDlg(CWnd* parent) : CColoredDlg(IDD_MAIN, parent)
{
}

CMainDlg::~CMainDlg()
{
    CAutosave::SaveOnExit(theNetworkLog);
}

const CMessageMap* CMainDlg::GetMessageMap() const
{
    static const CMessageMap map(CColoredDlg::GetMessageMap(),
                                 {
                                     msg::Command(IDC_EXIT, &CMainDlg::OnExit),
                                     msg::Timer(&CMainDlg::OnTimer),
                                     msg::Command(IDC_SUSPEND, &CMainDlg::OnSuspend),
                                     msg::CommandCode(IDC_ADAPTER_COMBO, CBN_SELCHANGE, &CMainDlg::OnAdapterSelChange),
                                     msg::SettingChange(&CMainDlg::OnSettingChange),
                                     msg::Close(&CMainDlg::OnClose),
                                 });
    return &map;
}

// Attaches the controls to their members; the styling and layout steps work on those members, so
// this must have run before them.
void CMainDlg::DoDataExchange(CDataExchange* dx)
{
    CColoredDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_MAIN_TABS, m_tabs);
    DDX_Control(dx, IDC_SUSPEND, m_btnSuspend);
    DDX_Control(dx, IDC_EXIT, m_btnExit);
}

BOOL CMainDlg::OnInitDialog()
{
    CColoredDlg::OnInitDialog();
    // While this shared flag is set, the cycle's OnTimer returns at once, so it is cleared before
    // the timers start.
    ticksHeld = false;
    m_fontButtons.CreateFont(12, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
    SetBackgroundColor(GetSysColor(COLOR_ACTIVECAPTION));
    SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    StyleTabs();
    CreatePages();
    StyleButtons();
    FillAdapterList();
    // Selecting an item from code sends no CBN_SELCHANGE, so the handler is called by hand to
    // store the first adapter.
    OnAdapterSelChange();
    LayoutForScreen();
    theNetworkLog.Clear();
    m_adapterIcon.LoadBitmap(IDB_ACTIVITY_ANTENNA);
    m_noAdapterIcon.LoadBitmap(IDB_ACTIVITY_WARNING);
    m_cycle.emplace(m_hWnd);
    // Both hooks are in place before StartTimers, so the first tick already reaches the window.
    m_cycle->SetBlinkHook([this](const WCHAR* adapterName) { BlinkTick(adapterName); });
    m_cycle->SetViewRefreshHook([this] {
        if (m_pScannerPage)
            m_pScannerPage->Refresh();
    });
    m_cycle->StartTimers();
    m_blinkPhase = 0;
    return TRUE;
}

void CMainDlg::StyleTabs()
{
    m_tabs.ModifyStyle(0, WS_VISIBLE | TABS_TOP | TABS_PAGEAREA | TABS_AUTOHIDEBUTTONS, 0);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    TabColors colors;
    m_tabs.GetColors(&colors);
    colors.crStripBack = caption;
    colors.crTabBack = caption;
    // The pages get the same light colour in AddPage, so the selected tab and its page look like
    // one surface.
    colors.crSelectedBack = GetLightCaptionColor();
    colors.crTabText = AverageColor(caption, GetSysColor(COLOR_CAPTIONTEXT));
    colors.crSelectedText = kBlack;
    m_tabs.SetColors(&colors, FALSE);
}

// Each page is added before the page at its position, so the tabs read Scanner, Logs, Options, and the
// first page added, the Scanner page, is the one shown.
void CMainDlg::CreatePages()
{
    m_pScannerPage = AddPage(std::make_unique<CScannerDlg>(this), IDD_SCANNER, 0, SLOT_SCANNER);
    m_pOptionsPage = AddPage(std::make_unique<COptionsDlg>(this), IDD_OPTIONS, 1, SLOT_OPTIONS);
    // Options already holds position 1; inserting Logs there pushes it to 2.
    m_pLogsPage = AddPage(std::make_unique<CFileDlg>(this), IDD_LOGS, 1, SLOT_LOGS);
}

template <class Page>
Page* CMainDlg::AddPage(std::unique_ptr<Page> page, UINT templateId, int position, int captionSlot)
{
    page->Create(templateId, this);
    page->SetBackgroundColor(GetLightCaptionColor());
    page->SetTextColor(kBlack);
    // A page whose tab the strip refuses stays ours, and goes here.
    if (m_tabs.AddPage(position, theStrings.GetText(captionSlot), page.get()) < 0)
        return nullptr;
    return page.release();
}

void CMainDlg::StyleButtons()
{
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    for (CCustomButton* button : {&m_btnExit, &m_btnSuspend}) {
        button->SetBackgroundColor(caption);
        button->SetDownBackgroundColor(caption);
        button->SetGradientColors(caption, kGradientBottom);
        button->SetStyleFlags(CCustomButton::kGradientFace);
        button->SetTextFont(m_fontButtons);
    }
    m_btnExit.SetTexts(theStrings.GetText(SLOT_EXIT), theStrings.GetText(SLOT_EXIT));
    m_btnSuspend.SetTexts(theStrings.GetText(SLOT_SUSPEND), theStrings.GetText(SLOT_RESUME));
    m_btnSuspend.ModifyStyle(0, BS_PUSHLIKE);
}

// The combo box sorts its items, so item 0 is the alphabetically first adapter: it is chosen at every
// start, whatever adapter was stored.
void CMainDlg::FillAdapterList()
{
    CComboBox* combo = AdapterCombo();
    if (!combo)
        return;
    for (const WString& name : CRunSequence::WirelessAdapters())
        combo->AddString(name);
    // With no adapters this selects nothing, GetCurSel stays negative, and OnAdapterSelChange
    // stores an empty name.
    combo->SetCurSel(0);
    // A combo box was found, which means the Options page exists, so its pointer needs no test of
    // its own.
    m_pOptionsPage->UpdateData(FALSE);
}

// Null when the tab strip refused the Options page or the combo box has no window yet; callers
// must test for it.
CComboBox* CMainDlg::AdapterCombo() const
{
    return m_pOptionsPage && m_pOptionsPage->m_adapterCombo.m_hWnd ? &m_pOptionsPage->m_adapterCombo : nullptr;
}

// An empty box gives an empty name: no adapter, and the warning triangle blinks.
void CMainDlg::OnAdapterSelChange()
{
    WString name;
    CComboBox* combo = AdapterCombo();
    if (combo && combo->GetCurSel() >= 0)
        name = combo->GetLBText(combo->GetCurSel());
    theSettings.SetString(Adapter, name);
}

void CMainDlg::LayoutForScreen()
{
    RECT work;
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        MoveWindow(work, TRUE);
        // A 320 x 188 area takes the landscape places, 240 x 268 the portrait ones; a square area
        // counts as portrait.
        const ScreenLayout& layout = work.Width() > work.Height() ? kLandscape : kPortrait;
        m_btnExit.MoveWindow(layout.exit, TRUE);
        m_btnSuspend.MoveWindow(layout.suspend, TRUE);
        m_blinkPos = layout.blink;
    }
    // Repainting the whole window also clears an icon drawn at the old place.
    Invalidate(TRUE);
    if (GetStyle() & WS_VSCROLL)
        ModifyStyle(WS_VSCROLL, 0);
}

// Odd beats draw the icon, even beats erase it: one full blink per scan period.
void CMainDlg::BlinkTick(const WCHAR* adapterName)
{
    ++m_blinkPhase;
    if (m_blinkPhase % 2 != 0) {
        CClientDC dc(this);
        if (!dc.GetSafeHdc())
            return;
        CBitmapEx& icon = adapterName[0] == 0 ? m_noAdapterIcon : m_adapterIcon;
        icon.DrawTransparent(&dc, m_blinkPos.x, m_blinkPos.y, kWhite);
        return;
    }
    // Covers exactly the icon's square, for example 254, 83 to 296, 125 in landscape; the erase
    // flag makes the background paint over it.
    const RECT area{m_blinkPos.x, m_blinkPos.y, m_blinkPos.x + kBlinkSize, m_blinkPos.y + kBlinkSize};
    InvalidateRect(&area, TRUE);
}

// Does nothing when the tab strip refused the Scanner page, which leaves the pointer null.
void CMainDlg::ReturnScannerToList()
{
    if (m_pScannerPage)
        m_pScannerPage->ReturnToList();
}

void CMainDlg::SetScannerListFontSize(int size)
{
    if (m_pScannerPage)
        m_pScannerPage->SetListFontSize(size);
}

void CMainDlg::OnTimer(UINT_PTR id)
{
    // The cycle is empty until OnInitDialog makes it; a timer message before that is ignored.
    if (m_cycle)
        m_cycle->OnTimer(id);
}

void CMainDlg::OnExit()
{
    // The timers stop before the dialog ends, so no further scan is started; DoModal then returns
    // and CApp saves the settings.
    m_cycle->StopTimers();
    EndDialog(IDOK);
}

void CMainDlg::OnSuspend()
{
    // Scanning starts as true, so the first press suspends and the next resumes.
    m_scanning = !m_scanning;
    if (!m_scanning) {
        m_cycle->Suspend();
        return;
    }
    m_cycle->Resume();
    // The next beat counts as 1, which is odd, so the icon is drawn at the first blink after a
    // resume.
    m_blinkPhase = 0;
}

// Both arguments are ignored: whatever setting changed, the work area is read again, which is how
// a turned screen is noticed.
void CMainDlg::OnSettingChange(UINT, const WCHAR*)
{
    LayoutForScreen();
}

void CMainDlg::OnClose()
{
    Default();
}
