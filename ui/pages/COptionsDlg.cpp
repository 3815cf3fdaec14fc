/*
 * Shows the stored options in sliders and switches and writes changes back to the shared settings.
 * OnInitDialog works in a fixed order: the base call comes first, then texts, ranges and check
 * states are set, and UpdateData sends the strings to the window. After that the handlers do the
 * work: they store the new value and then, where the Scanner page is concerned, tell the parent if
 * it is a CPageHost. The GPS switch and the adapter choice are passed on instead of being stored
 * here.
 */
#include "ui/pages/COptionsDlg.h"

#include "gps/CGpsSource.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/DocumentationFolder.h"
#include "res/bitmaps/BitmapResources.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/StringSlots.h"
#include "settings/CAppSettings.h"
#include "settings/CLanguageStrings.h"
#include "ui/controls/ControlColors.h"
#include "ui/pages/CPageHost.h"

#include <string>

namespace {
const CRuntimeClass kOptionsDlgClass("COptionsDlg", CColoredDlg::ThisClass());

constexpr UINT kSlowestStep = 5;
constexpr UINT kFastestStep = 1;
constexpr UINT kShownStepOutOfRange = 2;
constexpr UINT kSmallestFont = 10;
constexpr UINT kLargestFont = 20;
constexpr UINT kShownFontOutOfRange = 12;

constexpr int kSliderWidth = 80;
constexpr int kSliderHeight = 30;
constexpr int kAdapterListItems = 6;
constexpr RECT kFontSample{175, 67, 200, 92};

int32_t Setting(int index)
{
    int32_t value = 0;
    theSettings.GetInt(index, &value);
    return value;
}

// A negative setting cast to UINT becomes huge, so -1 fails the upper bound as surely as 6 does.
bool IsSpeedStep(UINT step)
{
    return step >= kFastestStep && step <= kSlowestStep;
}

// The speed words run from SLOT_FASTEST (step 1) down to SLOT_SLOWEST (step 5).
const WString& SpeedWord(UINT step)
{
    // Step 3 gives SLOT_FASTEST + 1 - 3, two slots below SLOT_FASTEST. The step is not checked
    // here, so callers test it with IsSpeedStep first.
    return theStrings.GetText(SLOT_FASTEST + static_cast<int>(kFastestStep) - static_cast<int>(step));
}

WString Label(int slot)
{
    return theStrings.GetText(slot) + u":";
}
} // namespace

COptionsDlg::COptionsDlg(CWnd* parent) : CColoredDlg(IDD_OPTIONS, parent)
{
}

COptionsDlg::~COptionsDlg()
{
    theGps.Release();
}

const CRuntimeClass* COptionsDlg::ThisClass()
{
    return &kOptionsDlgClass;
}

const CMessageMap* COptionsDlg::GetMessageMap() const
{
    static const CMessageMap map(
        CColoredDlg::GetMessageMap(),
        {
            msg::HScroll(&COptionsDlg::OnHScroll),
            msg::Command(IDC_HIDE_PEERS, &COptionsDlg::OnHidePeers),
            msg::Command(IDC_HIDE_SECURED, &COptionsDlg::OnHideSecured),
            msg::Command(IDC_SOUND_OFF, &COptionsDlg::OnSoundOff),
            msg::Command(IDC_GPS_OFF, &COptionsDlg::OnGpsOff),
            msg::Command(IDC_ABOUT, &COptionsDlg::OnAbout),
            msg::Paint(&COptionsDlg::OnPaint),
            msg::CommandCode(IDC_ADAPTER_COMBO, CBN_SELCHANGE, &COptionsDlg::OnAdapterSelChange),
        });
    return &map;
}

void COptionsDlg::DoDataExchange(CDataExchange* dx)
{
    CColoredDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ADAPTER_COMBO, m_adapterCombo);
    DDX_Control(dx, IDC_SPEED_SLIDER, m_speedSlider);
    DDX_Control(dx, IDC_HIDE_PEERS, m_hidePeers);
    DDX_Control(dx, IDC_HIDE_SECURED, m_hideSecured);
    DDX_Control(dx, IDC_SOUND_OFF, m_soundOff);
    DDX_Control(dx, IDC_GPS_OFF, m_gpsOff);
    DDX_Text(dx, IDC_SPEED_TEXT, m_speedText);
    DDX_Control(dx, IDC_FONT_SLIDER, m_fontSlider);
    DDX_Control(dx, IDC_ABOUT, m_aboutButton);
    DDX_Text(dx, IDC_ADAPTER_LABEL, m_adapterLabel);
    DDX_Text(dx, IDC_SPEED_LABEL, m_speedLabel);
    DDX_Text(dx, IDC_FONT_LABEL, m_fontLabel);
}

BOOL COptionsDlg::OnInitDialog()
{
    // As in MFC, the base call runs DoDataExchange and so attaches the control members; the set-up
    // calls below need their windows.
    CColoredDlg::OnInitDialog();
    m_checkFont.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    m_adapterLabel = Label(SLOT_USE_ADAPTER);
    m_speedLabel = Label(SLOT_SCAN_SPEED);
    m_fontLabel = Label(SLOT_LIST_FONT_SIZE);
    SetUpAdapterCombo();

    // Out-of-range values show as a default position; the stored value stays until the slider moves.
    auto step = static_cast<UINT>(Setting(ScanSpeed));
    if (!IsSpeedStep(step))
        step = kShownStepOutOfRange;
    SetUpSlider(m_speedSlider, kFastestStep, kSlowestStep, true, step);
    m_speedText = SpeedWord(step);
    auto size = static_cast<UINT>(Setting(FontSize));
    // Negative sizes are caught too: -1 becomes a huge UINT and shows as 12.
    if (size > kLargestFont)
        size = kShownFontOutOfRange;
    SetUpSlider(m_fontSlider, kSmallestFont, kLargestFont, false, size);

    SetUpSwitch(m_hidePeers, SLOT_SHOW_PEERS, SLOT_HIDE_PEERS, IDB_PEERS_SHOWN, IDB_PEERS_HIDDEN, HidePeer);
    SetUpSwitch(m_hideSecured, SLOT_SHOW_SECURE, SLOT_HIDE_SECURE, IDB_SECURE_SHOWN, IDB_SECURE_HIDDEN, HideWEP);
    SetUpSwitch(m_soundOff, SLOT_SOUND_ON, SLOT_SOUND_OFF, IDB_SOUND_ON, IDB_SOUND_OFF, SoundOff);
    SetUpSwitch(m_gpsOff, SLOT_GPS_ON, SLOT_GPS_OFF, IDB_GPS_ON, IDB_GPS_OFF, GpsOff);
    theGps.Bind();
    SetUpAboutButton();
    // Has to follow the assignments above: it copies the three labels and the speed word into
    // their controls.
    UpdateData(FALSE);
    return TRUE;
}

void COptionsDlg::SetUpAdapterCombo()
{
    if (!m_adapterCombo.m_hWnd)
        return;
    // On this platform a combo box's height includes its drop-down list.
    RECT rect;
    m_adapterCombo.GetWindowRect(&rect);
    // MoveWindow places a child in its parent's client coordinates, while GetWindowRect gives
    // screen ones.
    ScreenToClient(&rect);
    // With items 20 pixels high the combo becomes 120 pixels high, closed part included.
    m_adapterCombo.MoveWindow(rect.left, rect.top, rect.Width(), kAdapterListItems * m_adapterCombo.GetItemHeight(0));
}

void COptionsDlg::SetUpSlider(CCustomSlider& slider, UINT min, UINT max, bool inverted, UINT pos)
{
    // The two flags make the null window and the zero position ignored, so only the size changes,
    // to 80 by 30.
    slider.SetWindowPos(nullptr, 0, 0, kSliderWidth, kSliderHeight, SWP_NOMOVE | SWP_NOZORDER);
    slider.SetRange(min, max);
    slider.SetInverted(inverted);
    slider.SetPos(pos);
    slider.SetBackgroundColor(GetLightCaptionColor());
    slider.SetBitmaps(LoadBitmapResource(IDB_SLIDER_TRACK), LoadBitmapResource(IDB_SLIDER_THUMB),
                      LoadBitmapResource(IDB_SLIDER_THUMB_DRAGGED));
}

void COptionsDlg::SetUpSwitch(CCustomButton& button, int upSlot, int downSlot, UINT upBitmap, UINT downBitmap,
                              int setting)
{
    button.SetTexts(theStrings.GetText(upSlot), theStrings.GetText(downSlot));
    button.SetBackgroundColor(GetLightCaptionColor());
    button.SetDownBackgroundColor(GetLightCaptionColor());
    button.SetBitmaps(LoadBitmapResource(upBitmap), LoadBitmapResource(downBitmap));
    button.SetTextFont(m_checkFont);
    // Any value but 0 checks the button, though StoreSwitch itself writes only 1 or 0.
    button.SetCheck(Setting(setting) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void COptionsDlg::SetUpAboutButton()
{
    m_aboutButton.SetBackgroundColor(GetLightCaptionColor());
    m_aboutButton.SetDownBackgroundColor(GetLightCaptionColor());
    m_aboutButton.SetBitmaps(LoadBitmapResource(IDB_ABOUT), nullptr);
}

void COptionsDlg::OnHScroll(UINT, UINT pos, CWnd* scrollBar)
{
    if (!scrollBar || !scrollBar->IsKindOf(RUNTIME_CLASS(CCustomSlider)))
        return;
    if (scrollBar == &m_speedSlider) {
        if (IsSpeedStep(pos)) {
            m_speedText = SpeedWord(pos);
            UpdateData(FALSE);
        }
        theSettings.SetInt(ScanSpeed, static_cast<int32_t>(pos));
    } else if (scrollBar == &m_fontSlider) {
        // The sample reads the slider's own position, not pos, so the slider must already have
        // moved when it sends the message.
        DrawFontSample();
        theSettings.SetInt(FontSize, static_cast<int32_t>(pos));
        if (auto* host = dynamic_cast<CPageHost*>(GetParent()))
            host->SetScannerListFontSize(static_cast<int>(pos));
    }
}

void COptionsDlg::OnPaint()
{
    // The default handling comes first: it validates the update region, without which WM_PAINT
    // would keep coming, and its drawing cannot then cover the sample.
    Default();
    DrawFontSample();
}

// Draws the chosen size as a number in that size: position 14 gives a bold 14 in a font of height
// 14. It draws on a client DC, so OnHScroll can call it at once without waiting for a paint
// message.
void COptionsDlg::DrawFontSample()
{
    CClientDC dc(this);
    if (!dc.m_hDC)
        return;
    UINT size = m_fontSlider.GetPos();
    CFont font;
    font.CreateFont(static_cast<int>(size), 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    HGDIOBJ oldFont = dc.SelectObject(&font);
    WString text = Utf8ToWide(std::to_string(size));
    // The page's own colouring sets the background, the text colour and the opaque mode.
    SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(m_hWnd));
    RECT box = kFontSample;
    // Wipes the number drawn before, which could show around a smaller one.
    dc.FillSolidRect(&box, dc.GetBkColor());
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font is declared after dc and so destroyed before it; it must leave the DC here, since a
    // GDI font should not be deleted while selected.
    dc.SelectObject(oldFont);
}

void COptionsDlg::StoreSwitch(CCustomButton& button, int setting)
{
    theSettings.SetInt(setting, button.GetCheck() == BST_CHECKED ? 1 : 0);
}

void COptionsDlg::OnHidePeers()
{
    StoreSwitch(m_hidePeers, HidePeer);
    ReturnScannerToList();
}

void COptionsDlg::OnHideSecured()
{
    StoreSwitch(m_hideSecured, HideWEP);
    ReturnScannerToList();
}

void COptionsDlg::OnSoundOff()
{
    StoreSwitch(m_soundOff, SoundOff);
}

void COptionsDlg::OnGpsOff()
{
    theGps.SetGpsOff(m_gpsOff.GetCheck() == BST_CHECKED);
}

WString COptionsDlg::AboutText()
{
    // The third line is the folder of the running program's documentation, the program's own address.
    return WString(u"Quendal 1.6.2\nWiFi Mapper by the Quendal developers\n") + FileNameToWide(DocumentationFolder()) +
           u"\n" + u"based on Lurvane 1.5\n";
}

void COptionsDlg::OnAbout()
{
    AfxMessageBox(AboutText(), MB_ICONINFORMATION | MB_OK);
}

void COptionsDlg::OnAdapterSelChange()
{
    // The combo notifies its direct parent, which is this page, so the message is built again for
    // the window above. SendMessage returns only after that window has handled it.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADAPTER_COMBO, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(m_adapterCombo.m_hWnd));
}

void COptionsDlg::ReturnScannerToList()
{
    // The cast gives null both for no parent and for a parent that is no CPageHost; the call is
    // then skipped.
    if (auto* host = dynamic_cast<CPageHost*>(GetParent()))
        host->ReturnScannerToList();
}
