/*
 * Implements the Win32 menu calls on top of CMenuTable, which maps handles to menus and their
 * items. Most calls locate an item by command or by position, as MF_BYPOSITION in the flags says,
 * then read or change it in place. The item pointers lead into a menu's vector, so they hold only
 * until items are inserted or erased. Showing a pop-up is left to a tracker function installed
 * from outside.
 */
#include "platform/win/Menu.h"

#include "platform/sys/Resources.h"
#include "platform/sys/Trace.h"
#include "platform/win/CMenuTable.h"

namespace {
CMenuTable& Table()
{
    return CMenuTable::Instance();
}

PopupMenuTracker& Tracker()
{
    // Created empty on first use; until SetPopupMenuTracker fills it, TrackPopupMenu returns 0.
    static PopupMenuTracker tracker;
    return tracker;
}

CMenuTable::Item MakeItem(UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text)
{
    CMenuTable::Item item;
    // MF_BYPOSITION tells how the caller names an item and is no property of the item, so it is
    // not stored.
    item.flags = flags & ~MF_BYPOSITION;
    item.id = idOrSubMenu;
    if (flags & MF_POPUP)
        item.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
    // A separator keeps no text even when the caller passes some.
    if (text && !(flags & MF_SEPARATOR))
        item.text = text;
    return item;
}

// A pop-up item may only hold a menu that exists and is not the menu itself.
bool AcceptableItem(HMENU menu, const CMenuTable::Item& item)
{
    return !(item.flags & MF_POPUP) || (Table().Find(item.subMenu) && item.subMenu != menu);
}

BOOL Remove(HMENU menu, UINT item, UINT flags, bool destroySubMenu)
{
    // The entry may lie in another menu than the one given, so the erase must work on the items of
    // the owner that Locate reports.
    HMENU owner = nullptr;
    CMenuTable::Item* entry = Table().Locate(menu, item, flags, &owner);
    if (!entry)
        return FALSE;
    // Copied before the erase, after which entry no longer points at the removed item.
    HMENU sub = entry->subMenu;
    std::vector<CMenuTable::Item>& items = Table().Find(owner)->items;
    items.erase(items.begin() + (entry - items.data()));
    if (destroySubMenu && sub)
        Table().Destroy(sub);
    return TRUE;
}

UINT ChangeFlags(HMENU menu, UINT item, UINT flags, UINT mask)
{
    CMenuTable::Item* entry = Table().Locate(menu, item, flags, nullptr);
    if (!entry)
        return 0xFFFFFFFF;
    UINT previous = entry->flags & mask;
    // Replaces just the bits in mask. With MF_CHECKED and MF_GRAYED set, enabling passes 0 in the
    // grey bits: the check mark stays and MF_GRAYED is returned. The mask also keeps a lookup flag
    // such as MF_BYPOSITION out of the item.
    entry->flags = (entry->flags & ~mask) | (flags & mask);
    return previous;
}
} // namespace

HMENU CreateMenu()
{
    return Table().Create(false);
}

HMENU CreatePopupMenu()
{
    return Table().Create(true);
}

BOOL DestroyMenu(HMENU menu)
{
    return Table().Destroy(menu) ? TRUE : FALSE;
}

BOOL IsMenu(HMENU menu)
{
    return Table().Find(menu) != nullptr;
}

HMENU LoadMenuW(HINSTANCE, int id)
{
    std::span<const uint8_t> bytes = FindResourceBytes(ResourceType::Menu, id);
    // A missing resource and one that cannot be read both give null, but are traced with different
    // reasons.
    if (bytes.empty()) {
        PlatformTrace("menu %d: no such resource", id);
        return nullptr;
    }
    std::string error;
    HMENU menu = Table().Load(bytes, &error);
    if (!menu)
        PlatformTrace("menu %d: %s", id, error.c_str());
    return menu;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    CMenuTable::Item* item =
        position < 0 ? nullptr : Table().Locate(menu, static_cast<UINT>(position), MF_BYPOSITION, nullptr);
    return item ? item->subMenu : nullptr;
}

int GetMenuItemCount(HMENU menu)
{
    CMenuTable::Menu* found = Table().Find(menu);
    return found ? static_cast<int>(found->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    CMenuTable::Item* item =
        position < 0 ? nullptr : Table().Locate(menu, static_cast<UINT>(position), MF_BYPOSITION, nullptr);
    // Pop-ups and separators have no command to report, so they get the same answer as a missing
    // item.
    if (!item || (item->flags & (MF_POPUP | MF_SEPARATOR)))
        return 0xFFFFFFFF;
    return static_cast<UINT>(item->id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    CMenuTable::Item* entry = Table().Locate(menu, item, flags, nullptr);
    return entry ? entry->flags : 0xFFFFFFFF;
}

int GetMenuStringW(HMENU menu, UINT item, WCHAR* buffer, int capacity, UINT flags)
{
    CMenuTable::Item* entry = Table().Locate(menu, item, flags, nullptr);
    if (!entry)
        return 0;
    // Without room for a copy, the call tells the text's length, so a caller can size its buffer;
    // the terminating null is not counted.
    if (!buffer || capacity <= 0)
        return static_cast<int>(entry->text.size());
    return static_cast<int>(WStrCopy(buffer, static_cast<size_t>(capacity), entry->text));
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text)
{
    CMenuTable::Menu* found = Table().Find(menu);
    CMenuTable::Item item = MakeItem(flags, idOrSubMenu, text);
    if (!found || !AcceptableItem(menu, item))
        return FALSE;
    // Growing the vector may move its items, so pointers obtained from Locate earlier must not be
    // used afterwards.
    found->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text)
{
    CMenuTable::Item item = MakeItem(flags, idOrSubMenu, text);
    if (!AcceptableItem(menu, item))
        return FALSE;
    // Starts as the given menu, which is where the new item goes when Locate finds nothing to
    // insert before.
    HMENU owner = menu;
    CMenuTable::Item* before = Table().Locate(menu, position, flags, &owner);
    CMenuTable::Menu* target = Table().Find(owner);
    if (!target)
        return FALSE;
    // A position past the end, or an unknown command, appends.
    auto at = before ? target->items.begin() + (before - target->items.data()) : target->items.end();
    target->items.insert(at, std::move(item));
    return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text)
{
    CMenuTable::Item* entry = Table().Locate(menu, item, flags, nullptr);
    // The new item replaces the old one whole: a check mark or grey state is lost unless flags
    // sets it again.
    CMenuTable::Item replacement = MakeItem(flags, idOrSubMenu, text);
    if (!entry || !AcceptableItem(menu, replacement))
        return FALSE;
    // The old submenu is destroyed unless the replacement uses the same one, which would otherwise
    // be left with a dead handle.
    if (entry->subMenu && entry->subMenu != replacement.subMenu)
        Table().Destroy(entry->subMenu);
    *entry = std::move(replacement);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    return Remove(menu, item, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags)
{
    // Unlike DeleteMenu, this leaves a detached submenu alive, and the caller must attach it
    // elsewhere or destroy it.
    return Remove(menu, item, flags, false);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    // Both bits are replaced together, so passing MF_ENABLED, which is 0, clears greyed and
    // disabled alike.
    return ChangeFlags(menu, item, enable, MF_GRAYED | MF_DISABLED);
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    return ChangeFlags(menu, item, check, MF_CHECKED);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu) || !Tracker())
        return 0;
    // The result is whatever the tracker returns; the reserved parameter and the rectangle are not
    // passed to it.
    return Tracker()(menu, flags, POINT{x, y}, owner);
}

void SetPopupMenuTracker(PopupMenuTracker tracker)
{
    Tracker() = std::move(tracker);
}
