#pragma once

#include "platform/framework/CObject.h"
#include "platform/win/Menu.h"

#include <map>
#include <memory>

class CWnd;

// A menu handle owned by the object: destroyed with it unless detached. The sub-menus it hands out
// belong to it and to its menu.
class CMenu : public CObject {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu() override { DestroyMenu(); }

    BOOL LoadMenu(UINT id);
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // The pop-up at the position; null when there is none.
    CMenu* GetSubMenu(int position);
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR id, const WCHAR* text)
    {
        return ModifyMenuW(m_hMenu, item, flags, id, text);
    }
    BOOL AppendMenu(UINT flags, UINT_PTR id, const WCHAR* text) { return AppendMenuW(m_hMenu, flags, id, text); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);

    HMENU m_hMenu = nullptr;

private:
    std::map<HMENU, std::unique_ptr<CMenu>> m_subMenus;
};
