#pragma once

#include "platform/framework/CObject.h"
#include "platform/gfx/Gdi.h"

// A drawing object (pen, brush, font, bitmap) owned by a framework object: the handle is deleted when
// the object is destroyed or another handle is attached, unless it was detached first.
class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override { DeleteObject(); }

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    bool Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* buffer) const;

    HGDIOBJ m_hObject = nullptr;
};
