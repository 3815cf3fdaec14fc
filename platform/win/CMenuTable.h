#pragma once

#include "platform/win/WinDefs.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// The menus that exist, by handle. A menu is a list of items, each a command (id and text), a
// separator, or a pop-up that owns a sub-menu; destroying a menu destroys its sub-menus. Handles are
// never reused, so a stale one finds nothing.
class CMenuTable {
public:
    struct Item {
        UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
        UINT_PTR id = 0;
        HMENU subMenu = nullptr;
        WString text;
    };
    struct Menu {
        std::vector<Item> items;
        bool popup = false;
    };

    static CMenuTable& Instance();

    HMENU Create(bool popup);
    bool Destroy(HMENU menu);
    Menu* Find(HMENU menu);

    // The item at a position (MF_BYPOSITION) or with a command id (searched in sub-menus too); null
    // when there is none. owner receives the menu that holds it.
    Item* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner);

    // Builds a menu from the text form of docs/dialog-templates.md; null, with a reason, when the text
    // is not a whole, valid menu.
    HMENU Load(std::span<const uint8_t> bytes, std::string* error);

private:
    std::unordered_map<HMENU, std::unique_ptr<Menu>> m_menus;
    uintptr_t m_nextHandle = 1;
};
