#pragma once

#include "platform/win/controls/CModalWindow.h"

#include <vector>

// The message box's window: the caption in the title strip, the icon at the left, the text wrapped
// beside it, and the buttons centred below, the whole centred on the screen.
class CMessageBox : public CModalWindow {
public:
    explicit CMessageBox(HWND hwnd) : CModalWindow(hwnd) {}

    static int Run(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);
    // The program's display name followed by "MessageBox".
    static WString ClassName();

    // The text shown, for whoever reads the screen's windows (tests, the window dump).
    const WString& Text() const { return m_text; }
    std::string DumpMembers() const override;

protected:
    void OnCommand(int id, UINT code) override;
    void OnDefault() override;
    void OnCancel() override;
    // The default button starts with the focus, so that Return presses it.
    void SetInitialFocus() override;
    void PaintContent(HDC hdc, const RECT& client) override;

private:
    struct Button {
        int id;
        const WCHAR* text;
    };

    void Build(const WCHAR* text, UINT type);
    void DrawIcon(HDC hdc, POINT at) const;

    WString m_text;
    UINT m_icon = 0;
    RECT m_textArea;
    std::vector<Button> m_buttons;
    int m_defaultId = IDOK;
    int m_cancelId = IDOK;
};
