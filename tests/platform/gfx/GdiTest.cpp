/*
 * Pins down the drawing and handle rules of the GDI layer by drawing on small memory canvases and
 * reading single pixels back. The cases cover half-open edges, line end points, overlapping and
 * clipped copies, monochrome sources, object selection and deletion, contexts placed on a
 * CSurface, frame controls and the system colour table. Drawing depends on what is selected in the
 * context, so tests select an object, draw, put the earlier object back and then delete their own.
 * System colours are shared between contexts, so the test that changes them resets the table at
 * both ends.
 */
#include "platform/gfx/Gdi.h"

#include "CMemoryCanvas.h"
#include "platform/gfx/CSurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Colours the canvas so that every pixel is distinct: (x, y) holds RGB(x, y, 7).
void PaintCoordinates(CMemoryCanvas& canvas, int width, int height)
{
    // Coordinates have to stay below 256 to fit a colour byte; the canvas used with this is 12
    // pixels square.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(canvas.Dc(), x, y, RGB(x, y, 7));
}

TEST(GdiTest, FillRectLeavesOutRightAndBottomEdges)
{
    CMemoryCanvas canvas(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{2, 3, 6, 8};
    EXPECT_EQ(FillRect(canvas.Dc(), &r, red), 1);
    // The ink equals the rectangle because InkBounds is also exclusive at right and bottom: {2, 3,
    // 6, 8} covers columns 2 to 5 and rows 3 to 7.
    EXPECT_EQ(canvas.InkBounds(kWhite), r);
    DeleteObject(red);
}

TEST(GdiTest, FillRectTakesSystemColourIndexPlusOneAsBrush)
{
    CMemoryCanvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    // The brush argument may be a small number instead of a handle. Adding one keeps colour index
    // 0 apart from a null brush.
    FillRect(canvas.Dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(canvas.At(3, 3), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiTest, FillRectWithNullBrushOrEmptyRectDrawsNothing)
{
    CMemoryCanvas canvas(4, 4);
    RECT all{0, 0, 4, 4};
    FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    // Right and bottom lie before left and top. Such a rectangle counts as empty and is not turned
    // round.
    RECT inverted{3, 3, 1, 1};
    FillRect(canvas.Dc(), &inverted, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.InkBounds(kWhite), RECT{});
}

// A line and the complete set of pixels it may ink, with the excluded end point listed on its own.
// The number of entries in drawn is compared as well as their positions.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    std::vector<POINT> drawn;
    POINT notDrawn;
};

TEST(GdiTest, LinesLeaveOutTheirEndPoint)
{
    const LineCase cases[] = {
        {"rightwards", {1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}, {4, 1}},
        {"leftwards", {4, 2}, {1, 2}, {{4, 2}, {3, 2}, {2, 2}}, {1, 2}},
        {"upwards", {2, 6}, {2, 3}, {{2, 6}, {2, 5}, {2, 4}}, {2, 3}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}, {3, 3}},
        {"zero length", {5, 5}, {5, 5}, {}, {5, 5}},
    };
    // A pen of width 0 must draw the same one-pixel line as width 1.
    for (int width : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(width));
            CMemoryCanvas canvas(8, 8);
            HPEN pen = CreatePen(PS_SOLID, width, kRed);
            HGDIOBJ old = SelectObject(canvas.Dc(), pen);
            MoveToEx(canvas.Dc(), c.from.x, c.from.y, nullptr);
            LineTo(canvas.Dc(), c.to.x, c.to.y);
            for (POINT p : c.drawn)
                EXPECT_EQ(canvas.At(p.x, p.y), kRed) << p.x << "," << p.y;
            EXPECT_EQ(canvas.At(c.notDrawn.x, c.notDrawn.y), kWhite);
            // Counting red pixels over the whole canvas catches strays that the listed points
            // would miss. For the zero-length line the expected count is 0.
            int count = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    count += canvas.At(x, y) == kRed;
            EXPECT_EQ(count, static_cast<int>(c.drawn.size()));
            SelectObject(canvas.Dc(), old);
            DeleteObject(pen);
        }
    }
}

TEST(GdiTest, LineToMovesTheCurrentPositionSoPolylinesJoin)
{
    CMemoryCanvas canvas(8, 8);
    POINT previous{-1, -1};
    MoveToEx(canvas.Dc(), 1, 1, &previous);
    // A new context starts with its current position at (0, 0).
    EXPECT_EQ(previous, (POINT{0, 0}));
    LineTo(canvas.Dc(), 5, 1);
    LineTo(canvas.Dc(), 5, 5);
    MoveToEx(canvas.Dc(), 0, 0, &previous);
    // The position moves to the line's end even though that pixel is not inked, so the next line
    // starts there and fills the joint.
    EXPECT_EQ(previous, (POINT{5, 5}));
    EXPECT_EQ(canvas.At(5, 1), RGB(0, 0, 0)); // the joint: end of the first line, start of the second
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

TEST(GdiTest, PixelsOutsideTheBitmapAreRefused)
{
    CMemoryCanvas canvas(3, 3);
    EXPECT_EQ(SetPixel(canvas.Dc(), 1, 1, kBlue), kBlue);
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), kBlue);
    // Column 3 is the first one past a bitmap three pixels wide. Success returns the colour,
    // failure returns CLR_INVALID.
    EXPECT_EQ(SetPixel(canvas.Dc(), 3, 0, kBlue), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc(), -1, 0), CLR_INVALID);
}

TEST(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    CMemoryCanvas canvas(8, 8);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HGDIOBJ old = SelectObject(canvas.Dc(), blue);
    Rectangle(canvas.Dc(), 1, 1, 6, 5);
    // No pen has been selected, so the context's initial black pen draws the outline, which runs
    // through column 5 and row 4, just inside the exclusive edges.
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(5, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(3, 3), kBlue);
    EXPECT_EQ(canvas.At(6, 5), kWhite);
    EXPECT_EQ(canvas.InkBounds(kWhite), (RECT{1, 1, 6, 5}));

    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas.Dc(), 0, 6, 4, 8);
    // For 0, 6, 4, 8 the fill covers columns 0 to 2 of row 6 only, one column and one row less
    // than the outlined shape.
    EXPECT_EQ(canvas.At(0, 6), kBlue);
    EXPECT_EQ(canvas.At(2, 6), kBlue);
    EXPECT_EQ(canvas.At(3, 6), kWhite); // without a pen the fill stops where the outline would be
    EXPECT_EQ(canvas.At(0, 7), kWhite);
    // Takes the blue brush out of the context before it is deleted. The null pen is a stock object
    // and needs no deletion.
    SelectObject(canvas.Dc(), old);
    DeleteObject(blue);
}

// A shift of the copied block, chosen so that source and destination overlap.
struct OverlapCase {
    const char* name;
    int dx;
    int dy;
};

TEST(GdiTest, CopyOntoItselfIsCorrectInEveryDirection)
{
    // The block starts at 3 and ends before 9, so shifts of at most 3 keep it within the 12 pixel
    // canvas and clipping plays no part.
    const OverlapCase cases[] = {
        {"left", -2, 0}, {"right", 2, 0}, {"up", 0, -2}, {"down", 0, 2}, {"down-right", 3, 1}, {"up-left", -1, -3},
    };
    constexpr int kSize = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryCanvas canvas(kSize, kSize);
        PaintCoordinates(canvas, kSize, kSize);
        // Copy the inner 6 x 6 block at (3, 3) by (dx, dy), as the history graph scrolls its trace.
        BitBlt(canvas.Dc(), 3 + c.dx, 3 + c.dy, 6, 6, canvas.Dc(), 3, 3, SRCCOPY);
        // Distinct pixels reveal a copy that reads what it has already overwritten. When shifting
        // right by 2, a plain left-to-right copy would put RGB(3, 3, 7) at (7, 3), where RGB(5, 3,
        // 7) belongs.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(canvas.At(3 + c.dx + x, 3 + c.dy + y), RGB(3 + x, 3 + y, 7)) << x << "," << y;
    }
}

TEST(GdiTest, CopyBetweenContextsIsClippedToBothBitmaps)
{
    CMemoryCanvas src(4, 4, kRed);
    CMemoryCanvas dest(6, 6);
    BitBlt(dest.Dc(), 4, -1, 4, 4, src.Dc(), 0, 0, SRCCOPY);
    // The block would cover columns 4 to 7 and rows -1 to 2. Cut to the 6 x 6 bitmap, columns 4
    // and 5 and rows 0 to 2 remain.
    EXPECT_EQ(dest.InkBounds(kWhite), (RECT{4, 0, 6, 3}));
    BitBlt(dest.Dc(), 0, 0, 4, 4, src.Dc(), 2, 2, SRCCOPY); // the source has only 2 x 2 from (2, 2)
    EXPECT_EQ(dest.At(1, 1), kRed);
    EXPECT_EQ(dest.At(2, 2), kWhite);
}

TEST(GdiTest, TransparentImageLeavesOutTheKeyColour)
{
    CMemoryCanvas image(4, 4, kWhite);
    SetPixel(image.Dc(), 1, 1, kRed);
    SetPixel(image.Dc(), 2, 2, kBlue);
    CMemoryCanvas dest(6, 6, RGB(0, 128, 0));
    ASSERT_TRUE(TransparentImage(dest.Dc(), 1, 1, 4, 4, image.Dc(), 0, 0, 4, 4, kWhite));
    // Drawn at (1, 1), image pixel (1, 1) lands on (2, 2) and (2, 2) on (3, 3). White image pixels
    // are skipped, so green stays visible there.
    EXPECT_EQ(dest.At(2, 2), kRed);
    EXPECT_EQ(dest.At(3, 3), kBlue);
    EXPECT_EQ(dest.At(1, 1), RGB(0, 128, 0));
    EXPECT_EQ(dest.At(4, 4), RGB(0, 128, 0));
}

TEST(GdiTest, MonochromeImageDrawsZeroBitsInTheBrushColourAndLeavesOneBits)
{
    // Two 8 x 2 glyphs side by side; each row 2 bytes, a 0 bit is ink.
    const uint8_t rows[] = {0x7E, 0xFF, 0xFF, 0x00};
    HBITMAP glyphs = CreateBitmap(16, 2, 1, 1, rows);
    ASSERT_NE(glyphs, nullptr);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(mono, glyphs);

    CMemoryCanvas dest(16, 2, RGB(10, 20, 30));
    HBRUSH ink = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(dest.Dc(), ink);
    // The raster operation computes P ^ (S & (D ^ P)). A white source pixel gives back the
    // destination and a black one gives the brush. The destination's initial colours turn 1 bits
    // white and 0 bits black, which makes the bitmap work as a stencil.
    BitBlt(dest.Dc(), 0, 0, 16, 2, mono, 0, 0, ROP_PSDPxax);
    EXPECT_EQ(dest.At(0, 0), kRed);
    EXPECT_EQ(dest.At(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(dest.At(7, 0), kRed);
    EXPECT_EQ(dest.At(8, 0), RGB(10, 20, 30));
    EXPECT_EQ(dest.At(8, 1), kRed);
    EXPECT_EQ(dest.At(0, 1), RGB(10, 20, 30));

    // The brush and the bitmap are deselected before deletion, and the bitmap goes before the
    // context that held it.
    SelectObject(dest.Dc(), oldBrush);
    DeleteObject(ink);
    SelectObject(mono, oldBitmap);
    DeleteObject(glyphs);
    DeleteDC(mono);
}

TEST(GdiTest, MonochromeSourceCopiesInTheDestinationsTextAndBackgroundColours)
{
    // Bitmap rows are padded to 16 bits, so even a row of two pixels takes two bytes.
    const uint8_t rows[] = {0x80, 0x00};
    HBITMAP bit = CreateBitmap(2, 1, 1, 1, rows);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mono, bit);
    CMemoryCanvas dest(2, 1);
    // The colours are set on the destination: the monochrome context's own colours do not decide
    // the result.
    SetTextColor(dest.Dc(), kBlue);
    SetBkColor(dest.Dc(), kRed);
    BitBlt(dest.Dc(), 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), kRed);  // 1 bit: background colour
    EXPECT_EQ(dest.At(1, 0), kBlue); // 0 bit: text colour
    SelectObject(mono, old);
    DeleteObject(bit);
    DeleteDC(mono);
}

TEST(GdiTest, SelectingReturnsWhatWasSelectedBefore)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kRed);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // Selecting the stock objects hands back the test's pen and brush, which also frees them for
    // the deletions below.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(dc, kRed), RGB(0, 0, 0));
    // The setters return the previous value, so these lines also fix a new context's defaults:
    // opaque mode, black text, white background.
    EXPECT_EQ(SetBkColor(dc, kRed), kWhite);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteDC(dc);
}

TEST(GdiTest, ABitmapIsSelectedIntoOneContextAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
    // A memory context starts out with a stock bitmap, kept here because putting it back is what
    // releases the test's bitmap.
    HGDIOBJ stockBitmap = SelectObject(first, bitmap);
    ASSERT_NE(stockBitmap, nullptr);
    // Refused because the first context still holds the bitmap; a null return means nothing was
    // selected.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(first, stockBitmap), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    DeleteDC(second); // a deleted context lets its bitmap go
    EXPECT_NE(SelectObject(first, bitmap), nullptr);
    DeleteDC(first);
    DeleteObject(bitmap);
}

TEST(GdiTest, DeletedHandlesAreRefusedAndSelectedObjectsLiveOn)
{
    CMemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    // Deleting a selected pen succeeds and ends the handle, yet the context goes on drawing with
    // the pen. A second delete or a new selection through that handle fails.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    LineTo(canvas.Dc(), 2, 0);
    EXPECT_EQ(canvas.At(0, 0), kRed); // still the pen of this context until it is replaced
    EXPECT_EQ(SelectObject(canvas.Dc(), pen), nullptr);
    SelectObject(canvas.Dc(), old);

    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    // Calls on a deleted context report failure through their usual return values.
    EXPECT_EQ(SetPixel(dc, 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))); // harmless, and the stock brush stays
    EXPECT_EQ(SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
}

TEST(GdiTest, GetObjectReportsTheBitmapHeader)
{
    HBITMAP colour = CreateCompatibleBitmap(nullptr, 42, 30);
    HBITMAP mono = CreateBitmap(48, 7, 1, 1, nullptr);
    BITMAP header;
    ASSERT_EQ(GetObject(colour, sizeof header, &header), static_cast<int>(sizeof header));
    EXPECT_EQ(header.bmWidth, 42);
    EXPECT_EQ(header.bmHeight, 30);
    EXPECT_EQ(header.bmBitsPixel, 32);
    ASSERT_EQ(GetObject(mono, sizeof header, &header), static_cast<int>(sizeof header));
    EXPECT_EQ(header.bmBitsPixel, 1);
    // 48 pixels at one bit each make 6 bytes per row.
    EXPECT_EQ(header.bmWidthBytes, 6);
    // A buffer one byte too small yields 0 instead of a partly filled header, as do a null handle
    // and, below, a deleted one.
    EXPECT_EQ(GetObject(colour, sizeof header - 1, &header), 0);
    EXPECT_EQ(GetObject(nullptr, sizeof header, &header), 0);
    DeleteObject(colour);
    DeleteObject(mono);
    EXPECT_EQ(GetObject(colour, sizeof header, &header), 0);
}

TEST(GdiTest, SurfaceContextDrawsAtItsOriginInsideItsClip)
{
    CSurface screen(20, 20, 0xFFFFFF);
    // Origin and clip are given in surface coordinates, while drawing and GetClipBox use the
    // context's own. The clip {5, 6, 10, 9} therefore reads back as {0, 0, 5, 3}.
    HDC dc = CreateSurfaceDC(screen, POINT{5, 6}, RECT{5, 6, 10, 9});
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 5, 3}));
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(screen.GetPixel(x, y), (x >= 5 && x < 10 && y >= 6 && y < 9) ? 0u : 0xFFFFFFu) << x << "," << y;
    // A context tied to a surface draws on that surface and does not accept a bitmap in its place.
    EXPECT_EQ(SelectObject(dc, CreateCompatibleBitmap(nullptr, 2, 2)), nullptr);

    // The window system moves the context when the window moves; the surface shrinks under it.
    ASSERT_TRUE(SetSurfaceDCArea(dc, POINT{0, 0}, RECT{0, 0, 20, 20}));
    screen.Resize(4, 4, 0xFFFFFF);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The area still says 20 x 20, but the clip box follows the surface's present size, so drawing
    // at (10, 10) fails instead of reaching past the shrunken surface.
    EXPECT_EQ(box, (RECT{0, 0, 4, 4}));
    EXPECT_EQ(SetPixel(dc, 10, 10, kRed), CLR_INVALID);
    // Narrows the clip further to columns and rows 1 and 2, which leaves (0, 0) outside although
    // the surface has that pixel.
    IntersectClipRect(dc, 1, 1, 3, 3);
    EXPECT_EQ(SetPixel(dc, 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 2, 2, kRed), kRed);
    DeleteDC(dc);
}

TEST(GdiTest, FrameControlsDrawPlainPushedAndChecked)
{
    CMemoryCanvas canvas(40, 16, kRed);
    RECT plain{0, 0, 12, 12};
    RECT pushed{13, 0, 25, 12};
    RECT check{26, 0, 40, 14};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &plain, DFC_BUTTON, DFCS_BUTTONPUSH));
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
    EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT)); // raised: lit from the top left
    EXPECT_EQ(canvas.At(10, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(14, 1), GetSysColor(COLOR_BTNSHADOW)); // pushed: shadow at the top left
    EXPECT_EQ(canvas.At(6, 6), GetSysColor(COLOR_BTNFACE));
    // Column 12 is the gap between the two buttons: the first ends before it and the second starts
    // at 13, so the red fill must survive.
    EXPECT_EQ(canvas.At(12, 0), kRed);
    EXPECT_EQ(canvas.At(26, 0), GetSysColor(COLOR_WINDOWFRAME)); // check box frame
    // Counts the check mark's pixels inside the box. The frame is left out of the scan, and the
    // mark's exact shape is not fixed.
    int marked = 0;
    for (int y = 1; y < 13; ++y)
        for (int x = 27; x < 39; ++x)
            marked += canvas.At(x, y) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(marked, 10);

    CMemoryCanvas unchecked(14, 14, kRed);
    RECT box{0, 0, 14, 14};
    DrawFrameControl(unchecked.Dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(unchecked.At(7, 7), GetSysColor(COLOR_WINDOW));
    // The radio button style is not drawn, and the call says so by returning false.
    EXPECT_FALSE(DrawFrameControl(unchecked.Dc(), &box, DFC_BUTTON, DFCS_BUTTONRADIO));
}

TEST(GdiTest, SystemColoursHaveAHandheldSchemeAndCanBeSet)
{
    // The table outlives a single test, so this starts from the default scheme and the reset at
    // the end restores it for later tests.
    ResetSysColors();
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    // The default caption only has to be more blue than red; its exact shade is left open.
    EXPECT_GT(GetBValue(caption), GetRValue(caption));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    const int index = COLOR_ACTIVECAPTION;
    const COLORREF black = RGB(0, 0, 0);
    ASSERT_TRUE(SetSysColors(1, &index, &black));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), black);

    CMemoryCanvas canvas(2, 2);
    RECT all{0, 0, 2, 2};
    FillRect(canvas.Dc(), &all, GetSysColorBrush(COLOR_ACTIVECAPTION)); // the brush follows the table
    EXPECT_EQ(canvas.At(0, 0), black);
    // COLOR_COUNT is one past the last valid index, so the call must be refused.
    const int bad = COLOR_COUNT;
    EXPECT_FALSE(SetSysColors(1, &bad, &black));
    ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), caption);
}

} // namespace
