/*
 * Turns column and item-count calls into list view messages.
 */
#include "platform/framework/CListCtrl.h"

namespace {
const CRuntimeClass kListCtrlClass("CListCtrl", CWnd::ThisClass());
} // namespace

const CRuntimeClass* CListCtrl::ThisClass()
{
    return &kListCtrlClass;
}

int CListCtrl::InsertColumn(int column, WStringView heading, int format, int width, int subItem)
{
    WString text(heading);
    LVCOLUMNW col;
    // The mask tells the control which fields are filled, and width and subItem join it only when
    // they are not -1. With width 80 and subItem -1, it holds format, text and width, and iSubItem
    // is ignored.
    col.mask = LVCF_FMT | LVCF_TEXT;
    col.fmt = format;
    col.pszText = text.data();
    if (width != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = width;
    }
    if (subItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = subItem;
    }
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    // Only the low 16 bits of the width are sent, so -1 travels as 0xFFFF.
    return static_cast<BOOL>(
        SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(static_cast<WORD>(width), 0)));
}

void CListCtrl::SetItemCountEx(int count, DWORD flags)
{
    SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), static_cast<LPARAM>(flags));
}
