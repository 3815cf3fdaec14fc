/*
 * Checks that a font request resolves to a concrete font file, size and glyph source. Requests are
 * built as LOGFONTW values and go either straight to the shared CFontLibrary instance or through
 * GDI calls on a CMemoryCanvas. Both routes end at the same realized face, which is how a test can
 * draw through GDI and then inspect the face's glyph cache. Results depend on the fonts installed
 * on the machine, here Liberation Sans Narrow and the DejaVu families.
 */
#include "platform/gfx/CFontLibrary.h"

#include "CMemoryCanvas.h"
#include "platform/gfx/Gdi.h"
#include "tests/RequiredTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

LOGFONTW Face(const char16_t* name, LONG height, LONG weight = FW_NORMAL)
{
    LOGFONTW font;
    font.lfHeight = height;
    font.lfWeight = weight;
    // Stops at LF_FACESIZE - 1 characters, so a longer name is cut and the last element is left
    // for the terminator.
    for (int i = 0; name[i] != 0 && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = name[i];
    return font;
}

std::string FileName(const std::shared_ptr<CFontFace>& face)
{
    return std::filesystem::path(face->File().path).filename().string();
}

TEST(CFontLibraryTest, FacesThatAreNotInstalledFallBackToLiberationSansNarrow)
{
    struct Case {
        const char16_t* face;
        LONG weight;
        const char* file;
    };
    // Weights collapse to two files: light and normal take the regular one, semibold and bold the
    // bold one. The DejaVu Serif row shows that an installed face is found under its own name and
    // not replaced.
    const Case cases[] = {
        {u"Tahoma", FW_NORMAL, "LiberationSansNarrow-Regular.ttf"},
        {u"Tahoma", FW_BOLD, "LiberationSansNarrow-Bold.ttf"},
        {u"Tahoma", FW_LIGHT, "LiberationSansNarrow-Regular.ttf"},
        {u"MS Shell Dlg", FW_NORMAL, "LiberationSansNarrow-Regular.ttf"},
        {u"", FW_NORMAL, "LiberationSansNarrow-Regular.ttf"},
        {u"No Such Face Anywhere", FW_SEMIBOLD, "LiberationSansNarrow-Bold.ttf"},
        {u"DejaVu Serif", FW_NORMAL, "DejaVuSerif.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto face = CFontLibrary::Instance().Realize(Face(c.face, 12, c.weight));
        ASSERT_NE(face, nullptr);
        // The condition is true at once for names other than Tahoma. For Tahoma, rfind with
        // position 0 is a prefix test on the realized file name.
        REQUIRE_MACHINE(std::u16string_view(c.face) != u"Tahoma" || FileName(face).rfind("Liberation", 0) == 0,
                        "a real Tahoma is installed here, so the stand-in cannot be seen");
        EXPECT_EQ(FileName(face), c.file);
    }
}

TEST(CFontLibraryTest, PositiveHeightIsTheCellNegativeTheCharacter)
{
    // A positive height covers ascent plus descent, internal leading included. A negative one
    // excludes that leading, so -12 gives a cell taller than 12 whose height minus leading is 12.
    // An oversized request, 100000, is held at 1024.
    const auto cell = CFontLibrary::Instance().Realize(Face(u"Tahoma", 12));
    EXPECT_EQ(cell->Metrics().height, 12);
    EXPECT_EQ(cell->Metrics().ascent + cell->Metrics().descent, 12);
    EXPECT_GT(cell->Metrics().internalLeading, 0);
    const auto character = CFontLibrary::Instance().Realize(Face(u"Tahoma", -12));
    EXPECT_GT(character->Metrics().height, 12);
    EXPECT_EQ(character->Metrics().height - character->Metrics().internalLeading, 12);
    EXPECT_EQ(CFontLibrary::Instance().Realize(Face(u"Tahoma", 100000))->Metrics().height, 1024);
}

TEST(CFontLibraryTest, FontsOfTheSameFaceShareOneWarmGlyphCache)
{
    const LOGFONTW logFont = Face(u"Tahoma", 13, FW_BOLD);
    HFONT first = CreateFontIndirectW(&logFont);
    CMemoryCanvas canvas(100, 20);
    HGDIOBJ old = SelectObject(canvas.Dc(), first);
    ExtTextOutW(canvas.Dc(), 0, 0, 0, nullptr, u"Suspend", 7, nullptr);
    SelectObject(canvas.Dc(), old);
    // The handle is deleted before the cache is looked at, so the glyphs counted below must have
    // outlived the HFONT that drew them.
    DeleteObject(first);

    const auto face = CFontLibrary::Instance().Realize(logFont);
    const size_t warm = face->CachedGlyphCount();
    // The word has seven distinct characters, S and s counted apart, so six is a slightly loose
    // lower bound for a face that was drawn with.
    EXPECT_GE(warm, 6u);
    HFONT second = CreateFontIndirectW(&logFont);
    old = SelectObject(canvas.Dc(), second);
    ExtTextOutW(canvas.Dc(), 0, 0, 0, nullptr, u"Suspend", 7, nullptr);
    // Drawing the same word through a new handle must add no glyphs, which shows that both handles
    // use one face.
    EXPECT_EQ(face->CachedGlyphCount(), warm);
    SelectObject(canvas.Dc(), old);
    DeleteObject(second);
}

TEST(CFontLibraryTest, CharactersMissingFromTheFaceComeFromAnotherInstalledFace)
{
    const auto face = CFontLibrary::Instance().Realize(Face(u"Tahoma", 24));
    // U+2336 is in DejaVu Sans Mono, not in DejaVu Sans; U+0378 is in no face at all.
    const auto fallback = CFontLibrary::Instance().FallbackFileFor(0x2336, false);
    ASSERT_TRUE(fallback.has_value());
    EXPECT_NE(fallback->path, face->File().path);
    EXPECT_FALSE(CFontLibrary::Instance().FallbackFileFor(0x0378, false).has_value());

    // A character that no font has yields the face's substitute glyph. The symbol must differ from
    // it, or the fallback file was found but not used for drawing.
    const CGlyph box = face->Glyph(0x0378);
    const CGlyph symbol = face->Glyph(0x2336);
    EXPECT_GT(symbol.width, 0);
    EXPECT_NE(symbol.coverage, box.coverage);
}

// Text of any code points (surrogate halves, marks, controls, unassigned ones) draws only inside its
// rectangle, also where the rectangle or the text runs past the surface's edges.
TEST(CFontLibraryTest, AnyTextOfHostileCodePointsDrawsWithinItsRectangle)
{
    const LOGFONTW logFont = Face(u"Tahoma", 12);
    HFONT font = CreateFontIndirectW(&logFont);
    // The fixed seed repeats the same texts from run to run, so a failing round can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    // On the 64 x 32 canvas the first rectangle lies inside, the second starts beyond the top left
    // and the third ends beyond the bottom right.
    const RECT rects[] = {{8, 6, 56, 26}, {-5, -3, 30, 20}, {40, 20, 70, 40}};
    int inked = 0;
    for (int round = 0; round < 6; ++round) {
        CMemoryCanvas canvas(64, 32);
        HGDIOBJ old = SelectObject(canvas.Dc(), font);
        std::u16string text(32, u' ');
        // Even rounds stay below 0x80, printable characters and controls, while odd rounds use the
        // full 16-bit range. With three rectangles over six rounds, each rectangle meets both
        // kinds, for example the first in rounds 0 and 3.
        for (auto& c : text)
            c = static_cast<char16_t>(unit(random) % (round % 2 == 0 ? 0x80 : 0x10000));
        RECT r = rects[round % 3];
        const RECT bounds = r;
        DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_WORDBREAK);
        // Measured before the unclipped call below, whose ink may lie outside the rectangle.
        const RECT ink = canvas.InkBounds(RGB(255, 255, 255));
        // Unclipped text run off the right edge: the sanitizer build sees any write past the surface.
        ExtTextOutW(canvas.Dc(), 60, 10, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
        SelectObject(canvas.Dc(), old);
        if (ink.IsEmpty())
            continue;
        ++inked;
        // The limit is the rectangle cut to the canvas: for {-5, -3, 30, 20} ink must lie within 0
        // to 30 across and 0 to 20 down.
        EXPECT_GE(ink.left, std::max<LONG>(bounds.left, 0)) << "round " << round;
        EXPECT_GE(ink.top, std::max<LONG>(bounds.top, 0)) << "round " << round;
        EXPECT_LE(ink.right, std::min<LONG>(bounds.right, 64)) << "round " << round;
        EXPECT_LE(ink.bottom, std::min<LONG>(bounds.bottom, 32)) << "round " << round;
    }
    // Rounds with no ink skip the checks above, so this count keeps the test from passing on blank
    // canvases.
    EXPECT_GE(inked, 3) << "the rounds of printable text draw something";
    DeleteObject(font);
}

} // namespace
