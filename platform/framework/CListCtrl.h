#pragma once

#include "platform/framework/CWnd.h"
#include "platform/win/controls/CommCtrl.h"

// A list view control: its columns and the item count of an owner-data list, through the list view
// messages.
class CListCtrl : public CWnd {
public:
    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }

    // The new column's index, -1 when refused.
    int InsertColumn(int column, WStringView heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const
    {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
    }
    void SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL);
    void SetItemCount(int count) { SetItemCountEx(count, 0); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    DWORD SetExtendedStyle(DWORD style)
    {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
    }
};
