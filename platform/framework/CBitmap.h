#pragma once

#include "platform/framework/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    // The program's bitmap resource id; FALSE when it is missing or damaged.
    BOOL LoadBitmap(UINT id) { return Attach(LoadBitmapResource(id)); }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    // The bitmap's header; 0 when there is no bitmap.
    int GetBitmap(BITMAP* header) const { return GetObject(sizeof(BITMAP), header); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
