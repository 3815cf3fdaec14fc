#pragma once
// The network list of the Scanner page: an owner-data report list that colours its rows through the
// custom-draw notification, reflected back to it by its parent. The Name and Sec texts of a network in
// range take its security's colour, paler the weaker its signal; a network out of range is grey in
// every cell; a star marks the network the adapter is associated with; a small rising bar graph before
// the signal value is lit in proportion to the signal.

#include "netlog/CNetworkRecord.h"
#include "platform/framework/CListCtrl.h"
#include "ui/controls/CBitmapEx.h"

class CListCtrlEx : public CListCtrl {
public:
    // The gesture notification that would start tap-and-hold; the control answers it itself.
    static constexpr UINT kGestureNotification = static_cast<UINT>(-50);

    // Loads the three star bitmaps; one that fails to load draws nothing.
    CListCtrlEx();
    ~CListCtrlEx() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

protected:
    void OnLButtonDown(UINT flags, POINT point);
    void OnGesture(NMHDR* header, LRESULT* result);
    void OnCustomDraw(NMHDR* header, LRESULT* result);

private:
    void PaintSubItem(NMLVCUSTOMDRAW* draw);
    COLORREF SecurityTextColor() const;
    bool RowIsAssociated() const;
    void DrawStar(CDC* dc, RECT* cell, int fontSize);
    void DrawSignalBars(CDC* dc, const RECT& bars, int fontSize) const;

    // The record of the row being painted: copied at its item stage, read by its cells' stages.
    CNetworkRecord m_row;
    CBitmapEx m_starSmall;
    CBitmapEx m_starMedium;
    CBitmapEx m_starLarge;
};
