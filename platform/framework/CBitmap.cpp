/*
 * Makes a bitmap for a context; when creation fails, the bitmap already held stays.
 */
#include "platform/framework/CBitmap.h"

#include "platform/framework/CDC.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
