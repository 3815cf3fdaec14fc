/*
 * Keeps the class records in a linked list threaded through the records themselves; lookups by
 * name walk that list, while derivation checks follow the base pointers.
 */
#include "platform/framework/CRuntimeClass.h"

#include <cstring>

namespace {
// Records register themselves during static initialisation: a plain pointer needs no constructor.
const CRuntimeClass* g_firstClass = nullptr;
} // namespace

CRuntimeClass::CRuntimeClass(const char* name, const CRuntimeClass* base) : m_lpszClassName(name), m_pBaseClass(base)
{
    // Pushes at the front, so of two records sharing a name the later one is found.
    m_pNextClass = g_firstClass;
    g_firstClass = this;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name)
        return nullptr;
    for (const CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return c;
    return nullptr;
}
