#pragma once

#include "platform/win/controls/CControlWindow.h"

// The "EDIT" class, single line: typed characters go in at the caret, Backspace and Delete remove one,
// Left, Right, Home and End move the caret, and a tap puts the caret at the nearest character. The text
// scrolls sideways to keep the caret in view. Control characters are not taken; EM_LIMITTEXT caps the
// length. Each change is reported to the parent as EN_CHANGE.
class CEditControl : public CControlWindow {
public:
    explicit CEditControl(HWND hwnd) : CControlWindow(hwnd) {}

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    WString Text() const { return GetWindowTextString(Handle()); }
    void Replace(const WString& text, size_t caret);
    void Insert(WCHAR c);
    void OnKeyDown(UINT key);
    void MoveCaret(size_t caret);
    size_t CaretFromX(LONG x) const;
    LONG TextWidth(HDC hdc, WStringView text) const;

    size_t m_caret = 0;
    size_t m_limit = 30000;
    LONG m_scroll = 0;
    bool m_focused = false;
};
