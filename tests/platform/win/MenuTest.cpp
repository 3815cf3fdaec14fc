/*
 * Checks a menu loaded from the resources, menu texts that must be refused, and a pop-up built by
 * hand and shown. Items are addressed by position within one menu or by command. CMenuTable parses
 * the texts and gives a reason when it refuses one. Showing a pop-up is handed to the function set
 * with SetPopupMenuTracker, and fails while none is set.
 */
#include "platform/win/Menu.h"
#include "platform/win/CMenuTable.h"
#include "res/dialogs/DialogResources.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Only a view of the text, valid as long as the text itself.
std::span<const uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

WString ItemText(HMENU menu, UINT position)
{
    WCHAR text[64];
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

TEST(MenuTest, TheNetworkMenuHoldsOnePopUpWithMaximizeAndHistory)
{
    RegisterDialogResources();
    HMENU menu = LoadMenuW(nullptr, IDR_NETWORK_MENU);
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), 32771u);
    EXPECT_EQ(GetMenuItemID(popup, 1), 32772u);
    EXPECT_EQ(ItemText(popup, 1), u"History");

    // The Scanner page puts its own texts and commands in.
    EXPECT_TRUE(ModifyMenuW(popup, 0, MF_BYPOSITION | MF_STRING, 32771, u"Maximieren"));
    EXPECT_EQ(ItemText(popup, 0), u"Maximieren");
    EXPECT_EQ(GetMenuItemID(popup, 0), 32771u);
    // The command sits in the pop-up, yet it is found from the root menu. MF_STRING is 0, so the
    // item is neither greyed nor checked.
    EXPECT_EQ(GetMenuState(menu, 32772, MF_BYCOMMAND), MF_STRING);

    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(popup)); // sub-menus go with their menu
    EXPECT_EQ(LoadMenuW(nullptr, 161), nullptr);
}

TEST(MenuTest, BrokenMenusAreRefused)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // The deep text closes each of its nine pop-ups, so it is not refused for a missing end; 70000
    // is beyond the 65535 that 16 bits can hold.
    const Case cases[] = {
        {"no menu line", "popup \"a\"\nend\n"},
        {"pop-up never ended", "menu 1\npopup \"a\"\nitem 1 \"x\"\n"},
        {"end without pop-up", "menu 1\nend\n"},
        {"item without text", "menu 1\npopup \"a\"\nitem 1\nend\n"},
        {"id out of range", "menu 1\npopup \"a\"\nitem 70000 \"x\"\nend\n"},
        {"too deep", "menu 1\npopup \"1\"\npopup \"2\"\npopup \"3\"\npopup \"4\"\npopup \"5\"\npopup \"6\"\n"
                     "popup \"7\"\npopup \"8\"\npopup \"9\"\nend\nend\nend\nend\nend\nend\nend\nend\nend\n"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CMenuTable::Instance().Load(Bytes(c.text), &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(MenuTest, ItemsAreAddedRemovedAndTrackedThroughTheInstalledTracker)
{
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 10, u"one");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    // Inserting at 0 moves the others down: zero, one, separator. Position 2 is therefore the
    // separator, which reports no command.
    InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, 9, u"zero");
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 2), 0xFFFFFFFFu);
    // A menu inside itself would have no end for code that walks its sub-menus.
    EXPECT_FALSE(AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"itself"));
    // The return value is the state before the call, not the new one.
    EXPECT_EQ(CheckMenuItem(popup, 10, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(popup, 10, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(DeleteMenu(popup, 9, MF_BYCOMMAND));
    EXPECT_EQ(ItemText(popup, 0), u"one");

    EXPECT_FALSE(TrackPopupMenu(popup, TPM_LEFTALIGN, 10, 20, 0, nullptr, nullptr));
    POINT seen;
    SetPopupMenuTracker([&](HMENU, UINT, POINT at, HWND) {
        seen = at;
        return TRUE;
    });
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 10, 20, 0, nullptr, nullptr));
    EXPECT_EQ(seen, (POINT{10, 20}));
    // The tracker refers to the local variable seen, so it must be removed before the test
    // returns.
    SetPopupMenuTracker(nullptr);
    DestroyMenu(popup);
}

} // namespace
