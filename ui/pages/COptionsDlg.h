#pragma once
// The Options page: the adapter to scan, the scan speed, the list's font size with a sample of it, and
// four switches (hide peers, hide secured networks, the sound of a new open network, GPS off). Each
// change goes into the settings at once (in memory; they are saved at the end of the run) and takes
// effect at once. The page holds the GPS source's binding for the whole run: bound at its
// initialisation, released at its destruction.

#include "platform/base/WString.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CFont.h"
#include "ui/controls/CColoredDlg.h"
#include "ui/controls/CCustomButton.h"
#include "ui/controls/CCustomSlider.h"

class COptionsDlg : public CColoredDlg {
public:
    explicit COptionsDlg(CWnd* parent = nullptr);
    ~COptionsDlg() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // The About box's text: four lines, each ended by a line feed.
    static WString AboutText();

    CFont m_checkFont;
    // Filled and watched by the main window: a change of selection goes on to it unchanged.
    CComboBox m_adapterCombo;
    CCustomSlider m_speedSlider;
    CCustomButton m_hidePeers;
    CCustomButton m_hideSecured;
    CCustomButton m_soundOff;
    CCustomButton m_gpsOff;
    WString m_speedText;
    CCustomSlider m_fontSlider;
    CCustomButton m_aboutButton;
    WString m_adapterLabel;
    WString m_speedLabel;
    WString m_fontLabel;

private:
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    void OnHidePeers();
    void OnHideSecured();
    void OnSoundOff();
    void OnGpsOff();
    void OnAbout();
    void OnPaint();
    void OnAdapterSelChange();

    void SetUpAdapterCombo();
    void SetUpSlider(CCustomSlider& slider, UINT min, UINT max, bool inverted, UINT pos);
    void SetUpSwitch(CCustomButton& button, int upSlot, int downSlot, UINT upBitmap, UINT downBitmap, int setting);
    void SetUpAboutButton();
    void DrawFontSample();
    // Stores the switch's state after the click under setting: 1 when checked, else 0.
    void StoreSwitch(CCustomButton& button, int setting);
    void ReturnScannerToList();
};
