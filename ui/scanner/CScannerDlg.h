#pragma once
// The Scanner page: the network list of the log's display order, the count of networks in range and
// the GPS state. A tap on a row offers a full-page view of that network: its signal in large digits or
// the scrolling history graph of it; a tap anywhere in those views returns to the list. The scan tick
// calls Refresh after every merge, which also runs the timed autosave at most once a minute.

#include "platform/framework/CFont.h"
#include "ui/controls/CColoredDlg.h"
#include "ui/scanner/CListCtrlEx.h"
#include "ui/scanner/COScopeCtrl.h"

#include <cstdint>

class CScannerDlg : public CColoredDlg {
public:
    enum Mode { ModeList = 0, ModeLarge = 1, ModeHistory = 2 };

    // Made before its window, so that the graph's window class exists for the template.
    explicit CScannerDlg(CWnd* parent = nullptr);
    ~CScannerDlg() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    // Once per scan tick: the display order, the row count, the two labels, a repaint of the large
    // view or a sample of the graph, and the timed autosave when it is due.
    void Refresh();
    // Back to the list, emptied until the next Refresh.
    void ReturnToList();
    // Takes effect at the next paint of the page.
    void SetListFontSize(int size);

    int GetMode() const { return m_mode; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    void OnGoLarge();
    void OnHistory();
    void OnLButtonDown(UINT flags, POINT point);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnListClick(NMHDR* header, LRESULT* result);

private:
    void InsertColumns();
    void FitToTabControl();
    void ApplyListFont();
    void DrawLargeView();
    void ShowNetworkMenu(int row, POINT inList);

    CListCtrlEx m_list;
    COScopeCtrl m_graph;
    CFont m_listFont;
    int m_fontSize = 0;
    bool m_fontReady = false;
    int m_mode = ModeList;
    int32_t m_selectedId = 0;
    WString m_activeText;
    WString m_gpsText;
};
