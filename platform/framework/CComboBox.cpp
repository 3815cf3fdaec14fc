/*
 * Adds and reads combo box items by sending the control its messages.
 */
#include "platform/framework/CComboBox.h"

namespace {
const CRuntimeClass kComboBoxClass("CComboBox", CWnd::ThisClass());
} // namespace

const CRuntimeClass* CComboBox::ThisClass()
{
    return &kComboBoxClass;
}

int CComboBox::AddString(WStringView text)
{
    // The message carries no length, so the view is copied to get a terminated string.
    WString copy(text);
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

int CComboBox::InsertString(int index, WStringView text)
{
    WString copy(text);
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(copy.c_str())));
}

WString CComboBox::GetLBText(int index) const
{
    LRESULT length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    // An error is negative, so a bad index ends here together with an empty item.
    if (length <= 0)
        return WString();
    WString text(static_cast<size_t>(length) + 1, u'\0');
    LRESULT copied = SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Drops the place kept for the terminator: a 5-character item gets a buffer of 6, and the
    // result is cut to at most 5.
    text.resize(copied > 0 ? std::min(static_cast<size_t>(copied), static_cast<size_t>(length)) : 0);
    return text;
}
