#pragma once
// The drawing services: device contexts, bitmaps, pens, brushes, fonts, text and the system colours,
// with the names, values and pixel rules the program's code is written against.
//
// Handles are opaque: each is a number that the drawing layer hands out and never reuses, looked up on
// every call, so a stale or foreign handle is refused (FALSE, NULL or CLR_INVALID) instead of followed.
// HGDIOBJ takes any object handle, as the selection and deletion calls expect.
//
// Coordinates are logical pixels of the device context; rectangles exclude their right and bottom
// edges. Everything drawn is clipped to the context's clip rectangle and to its surface. Like the
// windows, the drawing services belong to the UI thread.

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <span>

class CSurface;

struct HDC__;
struct HBITMAP__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
using HDC = HDC__*;
using HBITMAP = HBITMAP__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HGDIOBJ = void*;

using INT = int32_t;

// Stock objects (GetStockObject). They live for the whole run; deleting one does nothing.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Pen styles. Width 0 and 1 both draw one pixel wide.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_NULL = 5;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations of BitBlt: bits 16 to 23 are the truth table over pattern (the selected brush),
// source and destination. All 256 operations are honoured; SRCCOPY takes the fast path.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// P ^ (S & (D ^ P)): where the source is white the destination stays, where it is black the pattern goes.
// Blitting a monochrome image with it (and the destination's text colour black and background white,
// the defaults) draws the image's 0 bits in the selected brush's colour and leaves its 1 bits alone.
constexpr DWORD ROP_PSDPxax = 0x00B8074A;

// Text formats of DrawTextW. DT_VCENTER and DT_BOTTOM apply to single-line text only.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Options of ExtTextOutW.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Frame controls (DrawFrameControl).
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;

// Font weights, character sets, precisions, qualities and families of LOGFONTW. The drawing layer
// honours face, height, weight, italic, underline and escapement; the other fields are kept as given.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr int LF_FACESIZE = 32;

// System colour indexes (GetSysColor, GetSysColorBrush, SetSysColors). A brush handle of an index + 1
// (for example a window class background of COLOR_BTNFACE + 1) fills with that system colour.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_STATIC = 25;
constexpr int COLOR_STATICTEXT = 26;
constexpr int COLOR_COUNT = 27;

// GetObjectW on a bitmap. bmBits is always null: pixels are reached through device contexts only.
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct LOGFONTW {
    LONG lfHeight = 0; // > 0: cell height in pixels; < 0: character (em) height; 0: a default size
    LONG lfWidth = 0;
    LONG lfEscapement = 0; // tenths of a degree; 0 and 900 (rising text) are drawn
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICW {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
};

// Device contexts.
//
// A memory context (CreateCompatibleDC) draws into the bitmap selected into it; it starts with a stock
// 1 x 1 monochrome bitmap, which selecting another bitmap returns. A surface context draws straight into
// a surface that its creator owns (the window system's back buffer): logical (0, 0) is `origin` on the
// surface, and nothing outside `clip` (surface pixels) is touched. Every context starts with the black
// pen, the white brush, the system font, black text on a white, opaque background, and the current
// position at (0, 0).
HDC CreateCompatibleDC(HDC hdc);
HDC CreateSurfaceDC(CSurface& surface, POINT origin, const RECT& clip);
BOOL SetSurfaceDCArea(HDC hdc, POINT origin, const RECT& clip);
BOOL DeleteDC(HDC hdc);

// Selecting returns the object of the same kind selected before, or NULL when the context or the object
// is not valid, or when a bitmap is already selected into another context. Deleting an object that is
// still selected invalidates its handle at once; the context keeps drawing with it until it is replaced.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
int GetObjectW(HGDIOBJ object, int size, void* buffer);
inline int GetObject(HGDIOBJ object, int size, void* buffer)
{
    return GetObjectW(object, size, buffer);
}

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// The clip rectangle in logical pixels; IntersectClipRect narrows it for the rest of the context's life.
int GetClipBox(HDC hdc, RECT* rect);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);

// Bitmaps. A compatible bitmap is a 32-bit colour bitmap whatever the context holds, cleared to black.
// CreateBitmap takes 1 or 32 bits per pixel, rows of `bits` padded to a multiple of 2 bytes, 1 bits
// white and 0 bits black; a null `bits` gives a black bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap from the bytes of a BMP file (1, 4, 8, 24 or 32 bits per pixel, uncompressed); NULL when
// the bytes are not a whole, valid bitmap.
HBITMAP CreateBitmapFromBmp(std::span<const uint8_t> bytes);
// The program's bitmap resource `id` (registered with the resources as a BMP file); NULL when missing
// or damaged.
HBITMAP LoadBitmapResource(UINT id);

// Drawing. Lines leave out their end point.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Where brush patterns start; the previous origin goes to `previous` when given.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state);

// Copies between contexts. The copy is correct when source and destination overlap on one surface. A
// monochrome source becomes the destination's text colour for its 0 bits and background colour for its
// 1 bits; a colour source copied into a monochrome bitmap gives 1 where it matches the source context's
// background colour.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Copies the source rectangle onto the destination rectangle, stretching when the sizes differ, and
// leaves out every source pixel of colour `transparent`.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent);
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HBITMAP src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent);

// Text. `count` -1 means a zero-terminated text. The position of ExtTextOutW is the top-left corner of
// the text's cell; with escapement 900 the text rises from that point. DrawTextW returns the height of
// the text (with DT_VCENTER or DT_BOTTOM, the offset of its bottom from the rectangle's top), 0 on
// failure; with DT_CALCRECT it draws nothing and sets the rectangle's right and bottom to the text's
// extent. '&' marks the next character as a prefix (underlined) unless DT_NOPREFIX; "&&" is one '&'.
int DrawTextW(HDC hdc, const WCHAR* text, int count, RECT* rect, UINT format);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count, const INT* dx);
BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);

// System colours. The default scheme is a handheld's: white windows, grey buttons, a blue active
// caption with white text. SetSysColors changes entries for the rest of the run (tests use it);
// ResetSysColors restores the default scheme.
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);
void ResetSysColors();
