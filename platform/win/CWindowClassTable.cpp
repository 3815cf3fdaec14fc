/*
 * Stores a copy of each registered class under its lower-cased name, so every lookup must go
 * through Key. Each entry owns the strings its WNDCLASSW points to, so the caller's name buffers
 * may go away after Register.
 */
#include "platform/win/CWindowClassTable.h"

#include "platform/base/AsciiCase.h"

WString CWindowClassTable::Key(WStringView name)
{
    WString key(name);
    for (WCHAR& c : key)
        c = AsciiLower(c);
    return key;
}

bool CWindowClassTable::Register(const WNDCLASSW& cls)
{
    if (!cls.lpszClassName || cls.lpszClassName[0] == 0 || !cls.lpfnWndProc)
        return false;
    WString name(cls.lpszClassName);
    auto [it, inserted] = m_classes.try_emplace(Key(name));
    if (!inserted)
        return false;
    it->second.cls = cls;
    it->second.name = name;
    if (cls.lpszMenuName)
        it->second.menuName = cls.lpszMenuName;
    // Points the copied structure at the entry's own strings. This has to follow the assignments
    // above, and it holds because a std::map does not move its entries when others come or go.
    it->second.cls.lpszClassName = it->second.name.c_str();
    it->second.cls.lpszMenuName = cls.lpszMenuName ? it->second.menuName.c_str() : nullptr;
    return true;
}

bool CWindowClassTable::Unregister(WStringView name)
{
    return m_classes.erase(Key(name)) > 0;
}

const CWindowClassTable::Entry* CWindowClassTable::Find(WStringView name) const
{
    auto it = m_classes.find(Key(name));
    return it == m_classes.end() ? nullptr : &it->second;
}
