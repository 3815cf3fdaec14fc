/*
 * Keeps at most one drawing handle and deletes it on replacement or on request.
 */
#include "platform/framework/CGdiObject.h"

bool CGdiObject::Attach(HGDIOBJ object)
{
    // Null is refused before the old object is deleted, so a failed creation changes nothing.
    if (!object)
        return false;
    DeleteObject();
    m_hObject = object;
    return true;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach clears the member first, so the handle is not tried again even if the deletion fails.
    BOOL deleted = ::DeleteObject(Detach());
    return deleted;
}

int CGdiObject::GetObject(int size, void* buffer) const
{
    return m_hObject ? GetObjectW(m_hObject, size, buffer) : 0;
}
