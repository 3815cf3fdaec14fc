#pragma once

#include "platform/win/Menu.h"
#include "platform/win/controls/CControlWindow.h"

#include <vector>

// The window of a tracked pop-up menu: the items of one menu (texts, separators, grayed items) in a
// framed column, shown at a screen point and kept on the screen. Tracking is modal and keeps every
// window's timers running: the pen highlights the item under it and lifting it over an enabled item
// chooses that item; a tap outside the menu, Escape, or the loss of the pen dismisses it; Up, Down
// and Return work from the keyboard. The chosen command is posted to the owner as WM_COMMAND (or
// returned, with TPM_RETURNCMD); a dismissal sends nothing.
class CPopupMenu : public CControlWindow {
public:
    explicit CPopupMenu(HWND hwnd) : CControlWindow(hwnd) {}

    // The tracker the menu calls install: TrackPopupMenu's behaviour.
    static BOOL Track(HMENU menu, UINT flags, POINT at, HWND owner);

    static constexpr const WCHAR* kClassName = u"#32768";

    // The commands (not the separators): text, id and rectangle in screen pixels.
    std::string DumpMembers() const override;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    struct Item {
        WString text;
        UINT id = 0;
        bool separator = false;
        bool enabled = true;
        LONG top = 0;
        LONG height = 0;
    };

    void LoadItems(HMENU menu);
    SIZE MeasureItems();
    static POINT PlaceOnScreen(POINT at, SIZE size, UINT flags);
    UINT RunModal();

    int ItemAt(POINT at) const;
    void Highlight(int index);
    void MoveHighlight(int step);
    void Choose(int index);
    void Dismiss();
    void OnKeyDown(UINT key);

    std::vector<Item> m_items;
    int m_highlight = -1;
    bool m_penDownInside = false;
    bool m_done = false;
    UINT m_chosen = 0;
};
