/*
 * Compares what text calls measure with what they draw, covering alignment, wrapping, prefixes,
 * ellipses, rotation, clipping and blending. The fixture keeps one canvas with a font selected,
 * and its two probes look at the result: the blue area gives the cell box, and the pixels that are
 * not white give the ink. Opaque background mode is needed for the first probe and transparent
 * mode for glyph ink alone, so tests switch the mode and clear the canvas between draws.
 * Measurements use the font selected at that moment. A separate test checks UTF-16 decoding
 * without a canvas.
 */
#include "platform/gfx/CTextLayout.h"

#include "CMemoryCanvas.h"
#include "platform/gfx/CFontLibrary.h"
#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBox = RGB(0, 0, 255);
constexpr int kWidth = 320;
constexpr int kHeight = 120;

LOGFONTW Tahoma(LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONTW font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfEscapement = escapement;
    const char16_t face[] = u"Tahoma";
    // The array includes its terminating zero, so the copied name ends properly.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

// A canvas with a font selected, black text on an opaque blue background: what a text call fills in
// blue is its cell box.
class CTextLayoutTest : public ::testing::Test {
protected:
    void UseFont(const LOGFONTW& logFont)
    {
        // The previous font has to leave the context before old and font are overwritten, or its
        // handle and the original selection would be lost.
        Release();
        font = CreateFontIndirectW(&logFont);
        // A failed assertion here returns from this helper only, not from the test that called it.
        ASSERT_NE(font, nullptr);
        old = SelectObject(canvas.Dc(), font);
        SetBkColor(canvas.Dc(), kBox);
        SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    }
    void SetUp() override { UseFont(Tahoma(12)); }
    void TearDown() override { Release(); }
    // Deselects before deleting, and clears font so that a second call does nothing. While font is
    // null, old has no meaning.
    void Release()
    {
        if (font == nullptr)
            return;
        SelectObject(canvas.Dc(), old);
        DeleteObject(font);
        font = nullptr;
    }
    void Clear()
    {
        // Resets pixels only. Font, colours and background mode carry over to the next draw.
        RECT all{0, 0, kWidth, kHeight};
        FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    RECT BoxBounds() const
    {
        RECT box{};
        // Counts pure blue alone, since pixels where a glyph is blended in have another colour. A
        // blue pixel at (3, 4) contributes {3, 4, 4, 5}, with right and bottom exclusive as in
        // GDI.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (canvas.At(x, y) == kBox)
                    box = UnionRects(box, RECT{x, y, x + 1, y + 1});
        return box;
    }
    // Measures the string literally, so an ampersand has its own width here, unlike in DrawTextW
    // without DT_NOPREFIX.
    SIZE Extent(const std::u16string& text)
    {
        SIZE size{};
        GetTextExtentPoint32W(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }

    CMemoryCanvas canvas{kWidth, kHeight};
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(CTextLayoutTest, CentredTextLiesWithinOnePixelOfTheRectanglesCentre)
{
    for (const std::u16string text : {u"Scanner", u"Open Net. sound on", u"16", u"W"}) {
        // Narrowing to char serves the failure label only; the drawn text stays UTF-16.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        Clear();
        // The width of 121 puts the centre at 70.5. Rounding to whole pixels can move the text off
        // it, hence the tolerance of one pixel.
        RECT r{10, 10, 131, 50};
        DrawTextW(canvas.Dc(), text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        const RECT box = BoxBounds();
        EXPECT_NEAR((box.left + box.right) / 2.0, (r.left + r.right) / 2.0, 1.0);
        EXPECT_NEAR((box.top + box.bottom) / 2.0, (r.top + r.bottom) / 2.0, 1.0);
        EXPECT_EQ(box.Width(), Extent(text).cx);
        EXPECT_EQ(box.Height(), 12);
    }
}

TEST_F(CTextLayoutTest, MeasuredWidthsEqualDrawnWidths)
{
    const std::u16string texts[] = {u"Exit", u"Open Net. sound on", u"-100", u"Café ÄÖÜ ß", u"WWW iii ..."};
    // Three cell heights, one of them bold, and one character height, so the agreement does not
    // rest on a single size.
    for (LONG height : {12, 14, 24, -11}) {
        UseFont(Tahoma(height, height == 14 ? FW_BOLD : FW_NORMAL));
        for (const auto& text : texts) {
            SCOPED_TRACE(std::string(text.begin(), text.end()) + " at " + std::to_string(height));
            Clear();
            ExtTextOutW(canvas.Dc(), 5, 5, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
            const RECT box = BoxBounds();
            RECT calc{5, 5, 5, 5};
            DrawTextW(canvas.Dc(), text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_EQ(box.Width(), Extent(text).cx);
            EXPECT_EQ(calc.Width(), Extent(text).cx);
            EXPECT_EQ(calc.Height(), Extent(text).cy);
            // Without the blue cell only glyph pixels differ from white, so the ink itself can be
            // held to the measured width, with one pixel to spare at the right.
            SetBkMode(canvas.Dc(), TRANSPARENT);
            Clear();
            ExtTextOutW(canvas.Dc(), 5, 5, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
            const RECT ink = canvas.InkBounds(kWhite);
            EXPECT_GE(ink.left, 5);
            EXPECT_LE(ink.right, 5 + Extent(text).cx + 1);
            // UseFont does not set the mode, so the next text would have no blue box to measure if
            // this were left out.
            SetBkMode(canvas.Dc(), OPAQUE);
        }
    }
}

TEST_F(CTextLayoutTest, WordBreakWrapsAtSpacesAndKeepsLongWordsWhole)
{
    TEXTMETRICW metrics;
    ASSERT_TRUE(GetTextMetricsW(canvas.Dc(), &metrics));
    RECT r{0, 0, 60, 0};
    const int height = DrawTextW(canvas.Dc(), u"Open Net. sound on", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    // DT_CALCRECT draws nothing: it returns the height and writes the same height into the
    // rectangle, whose bottom started at 0.
    EXPECT_EQ(height, r.Height());
    EXPECT_GE(height, 2 * metrics.tmHeight);
    EXPECT_EQ(height % metrics.tmHeight, 0);
    EXPECT_LE(r.Width(), 60);

    RECT narrow{0, 0, 20, 0};
    DrawTextW(canvas.Dc(), u"Supercalifragilistic", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    // A word wider than the 20 pixels is not split. It stays on one line and the rectangle grows
    // to the word's full width.
    EXPECT_EQ(narrow.Height(), metrics.tmHeight);
    EXPECT_EQ(narrow.Width(), Extent(u"Supercalifragilistic").cx);

    RECT lines{0, 0, 200, 0};
    DrawTextW(canvas.Dc(), u"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT);
    // A CR LF pair and a lone LF each make one break, giving three lines. The width shrinks from
    // 200 to that of the longest line.
    EXPECT_EQ(lines.Height(), 3 * metrics.tmHeight);
    EXPECT_EQ(lines.Width(), Extent(u"three").cx);
    RECT single{0, 0, 200, 0};
    DrawTextW(canvas.Dc(), u"one\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE);
    // DT_SINGLELINE suppresses the line break.
    EXPECT_EQ(single.Height(), metrics.tmHeight);
}

TEST_F(CTextLayoutTest, AlignmentFlagsPlaceTheCell)
{
    struct Case {
        const char* name;
        UINT format;
        bool right;
        bool bottom;
    };
    const Case cases[] = {
        {"left top", DT_LEFT | DT_SINGLELINE, false, false},
        {"right", DT_RIGHT | DT_SINGLELINE, true, false},
        {"bottom", DT_BOTTOM | DT_SINGLELINE, false, true},
        {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, true, true},
        {"bottom needs single line", DT_BOTTOM, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        RECT r{20, 20, 120, 80};
        const int returned = DrawTextW(canvas.Dc(), u"Logs", -1, &r, c.format);
        const RECT box = BoxBounds();
        EXPECT_EQ(c.right ? box.right : box.left, c.right ? r.right : r.left);
        EXPECT_EQ(c.bottom ? box.bottom : box.top, c.bottom ? r.bottom : r.top);
        // The return value is the distance from the rectangle's top to the text's bottom, not the
        // text height. Bottom-aligned in {20, 20, 120, 80} it is 60, top-aligned it is just the
        // cell height.
        EXPECT_EQ(returned, box.bottom - r.top);
    }
}

TEST_F(CTextLayoutTest, PrefixesTabsAndEllipses)
{
    EXPECT_EQ(Extent(u"&Exit").cx > Extent(u"Exit").cx, true);
    RECT prefixed{0, 0, 0, 0};
    DrawTextW(canvas.Dc(), u"&Exit", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.Width(), Extent(u"Exit").cx);
    RECT doubled{0, 0, 0, 0};
    DrawTextW(canvas.Dc(), u"A&&B", -1, &doubled, DT_CALCRECT | DT_SINGLELINE);
    // A doubled ampersand stands for one literal ampersand, while a single one is taken out of the
    // width.
    EXPECT_EQ(doubled.Width(), Extent(u"A&B").cx);
    RECT literal{0, 0, 0, 0};
    DrawTextW(canvas.Dc(), u"&Exit", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(literal.Width(), Extent(u"&Exit").cx);

    TEXTMETRICW metrics;
    GetTextMetricsW(canvas.Dc(), &metrics);
    RECT tabbed{0, 0, 0, 0};
    DrawTextW(canvas.Dc(), u"a\tb", -1, &tabbed, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // Tab stops lie eight average character widths apart. The letter before the tab ends short of
    // the first stop, so its own width does not enter the sum.
    EXPECT_EQ(tabbed.Width(), 8 * metrics.tmAveCharWidth + Extent(u"b").cx);

    Clear();
    RECT cut{0, 0, 50, 20};
    DrawTextW(canvas.Dc(), u"A network name far too long", -1, &cut, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(BoxBounds().right, 50);
    // The lower limit makes sure the shortened text still uses most of the 50 pixels instead of
    // vanishing.
    EXPECT_GT(BoxBounds().right, 30);

    RECT empty{3, 4, 50, 50};
    EXPECT_EQ(DrawTextW(canvas.Dc(), u"", -1, &empty, DT_CALCRECT | DT_SINGLELINE), 0);
    // Empty text collapses the rectangle onto its top left corner.
    EXPECT_EQ(empty, (RECT{3, 4, 3, 4}));
}

TEST_F(CTextLayoutTest, TextIsBlendedWithGreyscaleAntiAliasing)
{
    SetBkMode(canvas.Dc(), TRANSPARENT);
    Clear();
    ExtTextOutW(canvas.Dc(), 5, 5, 0, nullptr, u"Resume", 6, nullptr);
    int dark = 0;
    int partial = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const COLORREF c = canvas.At(x, y);
            // The comparisons add 0 or 1. Partial counts greys with three equal channels, so
            // coloured fringes from subpixel rendering would not count; a dark grey such as
            // RGB(40, 40, 40) counts in both sums.
            dark += GetRValue(c) < 64;
            partial += c != RGB(0, 0, 0) && c != kWhite && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
        }
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(partial, 10);
}

TEST_F(CTextLayoutTest, EscapementNineHundredRisesFromTheReferencePoint)
{
    // Escapement is in tenths of a degree anticlockwise, so 900 turns the text to run upwards.
    UseFont(Tahoma(14, FW_LIGHT, 900));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    Clear();
    // The extent is still measured along the text: cx is the run up the screen and cy the cell
    // height across it.
    const SIZE units = Extent(u"dBm");
    ExtTextOutW(canvas.Dc(), 21, 90, 0, nullptr, u"dBm", 3, nullptr);
    const RECT ink = canvas.InkBounds(kWhite);
    EXPECT_GE(ink.left, 21);
    EXPECT_LE(ink.right, 21 + units.cy);
    EXPECT_GE(ink.top, 90 - units.cx - 1);
    EXPECT_LE(ink.bottom, 90);
    EXPECT_GT(ink.Height(), ink.Width()); // it runs up the screen, not across

    // The first character sits at the bottom: a "d" followed by spaces inks only the lowest part.
    Clear();
    ExtTextOutW(canvas.Dc(), 21, 90, 0, nullptr, u"d    ", 5, nullptr);
    const RECT first = canvas.InkBounds(kWhite);
    // If the text ran the other way, the trailing spaces would take up the lower part and the
    // letter would ink above this limit.
    EXPECT_GE(first.top, 90 - Extent(u"d").cx - 1);

    // The opaque cell is the measured box turned a quarter: height across, width up.
    SetBkMode(canvas.Dc(), OPAQUE);
    Clear();
    ExtTextOutW(canvas.Dc(), 21, 90, 0, nullptr, u"dBm", 3, nullptr);
    // With cx 24 and cy 14, for example, the box would be {21, 66, 35, 90}: it rises from the
    // reference point and extends to its right.
    EXPECT_EQ(BoxBounds(), (RECT{21, 90 - units.cx, 21 + units.cy, 90}));
}

TEST_F(CTextLayoutTest, OpaqueOptionFillsTheGivenRectangleAndClippingHoldsToIt)
{
    SetBkMode(canvas.Dc(), TRANSPARENT);
    Clear();
    RECT r{10, 10, 30, 20};
    ExtTextOutW(canvas.Dc(), 10, 10, ETO_OPAQUE | ETO_CLIPPED, &r, u"Wide text here", 14, nullptr);
    // ETO_OPAQUE fills the rectangle even in transparent mode, and the text is wider than its 20
    // pixels. Equality therefore checks both that the fill reaches the edges and that clipping
    // holds the glyphs inside.
    EXPECT_EQ(canvas.InkBounds(kWhite), r);
}

TEST(CTextLayoutDecode, SurrogatePairsJoinAndLoneSurrogatesBecomeReplacements)
{
    // Six units become five code points. The pair gives 0x10000 + (0x3D << 10) + 0xF6 = 0x1F4F6,
    // while the low half on its own and the high half at the end each become U+FFFD. The array has
    // no terminator, so the length is passed.
    const char16_t text[] = {u'a', 0xD83D, 0xDCF6, 0xDC00, u'b', 0xD800};
    EXPECT_EQ(CTextLayout::Decode(WStringView(text, 6)), (std::u32string{U'a', 0x1F4F6, 0xFFFD, U'b', 0xFFFD}));
}

} // namespace
