/*
 * Finds the entry for a message by walking from a class's map through its bases.
 */
#include "platform/framework/CMessageMap.h"

bool CMessageMap::Matches(const Entry& entry, Kind kind, UINT message, UINT id, UINT code)
{
    if (entry.kind != kind)
        return false;
    switch (kind) {
    case Kind::Message:
    case Kind::Reflected:
        return message >= entry.messageFirst && message <= entry.messageLast;
    case Kind::Command:
    case Kind::Notify:
        // Both ends of the range count: with idFirst 100 and idLast 102, id 102 matches and 103
        // does not.
        return id >= entry.idFirst && id <= entry.idLast && code == entry.code;
    case Kind::ReflectedCommand:
    case Kind::ReflectedNotify:
        // The notification is the control's own, so no id is compared.
        return code == entry.code;
    }
    return false;
}

const CMessageMap::Entry* CMessageMap::Find(Kind kind, UINT message, UINT id, UINT code) const
{
    // Derived maps come before their bases, so a class's own entry overrides an inherited one.
    for (const CMessageMap* map = this; map; map = map->m_base)
        for (const Entry& entry : map->m_entries)
            if (Matches(entry, kind, message, id, code))
                return &entry;
    return nullptr;
}
