/*
 * Tests the combo box by filling it with messages, working it with pen and keys, and reading back
 * its selection, text and drop state. Taps and keys reach it when the bench pumps, and SelChanges
 * counts the selection reports that came back in m_commands. Changes made by message must not be
 * reported, while choices made by the user must be reported once.
 */
#include "CControlTestBench.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/controls/Controls.h"

namespace {

class CComboBoxControlTest : public CControlTestBench {
protected:
    // height covers the closed field and the drop-down list together; tests that tap the list pass
    // 200 for room. The names are added out of order so that CBS_SORT has work to do.
    HWND Combo(LONG height = 49)
    {
        HWND combo = Child(WC_COMBOBOXW, u"", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                           RECT{50, 20, 155, 20 + height}, 1004);
        for (const WCHAR* name : {u"wlan2", u"ABC1", u"eth-usb", u"Abc0"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        return combo;
    }

    static WString ItemText(HWND combo, int index)
    {
        LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        // CB_ERR is negative and comes back for an index past the end.
        if (length < 0)
            return u"(none)";
        // One character more for the null that CB_GETLBTEXT writes, cut off again below.
        WString text(static_cast<size_t>(length) + 1, u'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }

    void Press(UINT key)
    {
        Key(key);
        Pump();
    }

    int SelChanges() const
    {
        int n = 0;
        for (const Command& c : m_commands)
            n += c.id == 1004 && c.code == CBN_SELCHANGE;
        return n;
    }

    static RECT WindowRectOf(HWND hwnd)
    {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    // The screen point of item `index` in the open drop-down list.
    static POINT ItemPoint(HWND combo, int index)
    {
        RECT field = WindowRectOf(combo);
        LONG itemHeight = static_cast<LONG>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        // The list hangs right below the field, with one pixel of frame before its rows; index 2
        // lies two and a half rows down. This holds while the list is not scrolled.
        return POINT{field.left + 10, field.bottom + 1 + index * itemHeight + itemHeight / 2};
    }
};

TEST_F(CComboBoxControlTest, SortedItemsIgnoreCaseAndTheSelectionGivesTheText)
{
    HWND combo = Combo();
    std::vector<WString> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(ItemText(combo, i));
    // Without regard to case, 0 against 1 decides between Abc0 and ABC1. By character codes ABC1
    // would come first, as B is less than b.
    EXPECT_EQ(items, (std::vector<WString>{u"Abc0", u"ABC1", u"eth-usb", u"wlan2"}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextString(combo), u"");
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(GetWindowTextString(combo), u"ABC1");
    // An index past the end fails but still clears the selection, and with it the text.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextString(combo), u"");
    EXPECT_EQ(ItemText(combo, 4), u"(none)");
    EXPECT_EQ(SelChanges(), 0) << "the program's own changes are not reported";
}

TEST_F(CComboBoxControlTest, HeightIncludesTheDropDownList)
{
    HWND combo = Combo();
    // Index -1 asks for the height of the field instead of a list row.
    LONG field = static_cast<LONG>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    LONG item = static_cast<LONG>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(WindowRectOf(combo).Height(), field);
    RECT r = WindowRectOf(combo);
    SetWindowPos(combo, nullptr, 0, 0, r.Width(), 6 * item, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowRectOf(combo).Height(), field) << "the window keeps the field's height";
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = GetCapture();
    ASSERT_TRUE(list);
    RECT dropped = WindowRectOf(list);
    EXPECT_EQ(dropped.top, r.bottom);
    // With rows of 16 and a field of 22, for example, 96 - 22 = 74 leaves 4 whole rows, so 64 + 2
    // = 66.
    EXPECT_EQ(dropped.Height(), (6 * item - field) / item * item + 2) << "whole items that fit, and the frame";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(CComboBoxControlTest, TapOpensTheListAndATapOnAnItemChoosesIt)
{
    HWND combo = Combo(200);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Tap(60, 25);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    POINT third = ItemPoint(combo, 2);
    Tap(third.x, third.y);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetWindowTextString(combo), u"eth-usb");
    EXPECT_EQ(SelChanges(), 1);
}

TEST_F(CComboBoxControlTest, TapOutsideTheOpenListChangesNothing)
{
    HWND combo = Combo(200);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    Tap(60, 25);
    // The point lies left of both the field and the list, so the tap closes the list without
    // choosing.
    Tap(5, 300);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SelChanges(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CComboBoxControlTest, KeysChangeTheSelectionAndWorkInTheOpenList)
{
    HWND combo = Combo(200);
    SetFocus(combo);
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SelChanges(), 1);
    Press(VK_SPACE);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_DOWN);
    Press(VK_DOWN);
    // The two steps down moved through the open list without choosing an item.
    Press(VK_ESCAPE);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0) << "Escape keeps the old selection";
    Press(VK_SPACE);
    Press(VK_END);
    Press(VK_RETURN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
    // One for the first Down on the closed box and one for Return; moving in the open list and
    // Escape report nothing.
    EXPECT_EQ(SelChanges(), 2);
}

} // namespace
