/*
 * Owns a menu handle and hands out cached wrappers for its pop-ups. Loading and creating go
 * through Attach, which destroys the previous menu; destroying goes through Detach, which drops
 * the wrappers first. A pointer from GetSubMenu is therefore valid only until the menu is
 * detached, replaced or destroyed.
 */
#include "platform/framework/CMenu.h"

#include "platform/framework/CWnd.h"

BOOL CMenu::LoadMenu(UINT id)
{
    return Attach(LoadMenuW(nullptr, static_cast<int>(id)));
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::Attach(HMENU menu)
{
    // A failed load or creation leaves the current menu in place.
    if (!menu)
        return FALSE;
    DestroyMenu();
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // The sub-menu objects only wrap handles that belong to the menu; they never destroy them.
    for (auto& [handle, sub] : m_subMenus)
        sub->Detach();
    m_subMenus.clear();
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

CMenu* CMenu::GetSubMenu(int position)
{
    HMENU sub = ::GetSubMenu(m_hMenu, position);
    if (!sub)
        return nullptr;
    // Asking again for the same pop-up returns the same wrapper.
    std::unique_ptr<CMenu>& wrapper = m_subMenus[sub];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = sub;
    }
    return wrapper.get();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
