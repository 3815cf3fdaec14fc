#include "platform/gfx/Gdi.h"
#include "platform/gfx/CSurface.h"

HDC CreateCompatibleDC(HDC hdc)
{
    return {};
}

HDC CreateSurfaceDC(CSurface& surface, POINT origin, const RECT& clip)
{
    return {};
}

BOOL SetSurfaceDCArea(HDC hdc, POINT origin, const RECT& clip)
{
    return {};
}

BOOL DeleteDC(HDC hdc)
{
    return {};
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    return {};
}

BOOL DeleteObject(HGDIOBJ object)
{
    return {};
}

HGDIOBJ GetStockObject(int index)
{
    return {};
}

int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    return {};
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return {};
}

COLORREF GetTextColor(HDC hdc)
{
    return {};
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return {};
}

COLORREF GetBkColor(HDC hdc)
{
    return {};
}

int SetBkMode(HDC hdc, int mode)
{
    return {};
}

int GetBkMode(HDC hdc)
{
    return {};
}

int GetClipBox(HDC hdc, RECT* rect)
{
    return {};
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return {};
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    return {};
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return {};
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    return {};
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    return {};
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return {};
}

HBITMAP CreateBitmapFromBmp(std::span<const uint8_t> bytes)
{
    return {};
}

HBITMAP LoadBitmapResource(UINT id)
{
    return {};
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    return {};
}

BOOL LineTo(HDC hdc, int x, int y)
{
    return {};
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    return {};
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    return {};
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    return {};
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return {};
}

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state)
{
    return {};
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    return {};
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent)
{
    return {};
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HBITMAP src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent)
{
    return {};
}

int DrawTextW(HDC hdc, const WCHAR* text, int count, RECT* rect, UINT format)
{
    return {};
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count, const INT* dx)
{
    return {};
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size)
{
    return {};
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    return {};
}

COLORREF GetSysColor(int index)
{
    return {};
}

HBRUSH GetSysColorBrush(int index)
{
    return {};
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
    return {};
}

void ResetSysColors()
{
}
