/*
 * Opens a font file through FreeType at one size, derives its cell metrics and renders glyphs into
 * a cache on demand. Open turns a requested height into an em size, while OpenAtEm takes the em
 * directly so that a fallback face matches its parent. Both set the FreeType size before
 * ComputeMetrics, which may already render a glyph. Glyph answers from the cache or goes through
 * Render, which picks this face or one from FallbackFor, and RenderFrom makes the mask.
 */
#include "platform/gfx/CFontFace.h"

#include "platform/gfx/CFontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A cell or character height asked for is kept within what a screen can show, so that a hostile or
// mistaken size cannot make FreeType render glyphs of gigabytes.
constexpr LONG kMaxPixelHeight = 1024;
constexpr LONG kDefaultEmHeight = 11;

struct VerticalExtent {
    long ascent;  // font units above the baseline
    long descent; // font units below it, positive
};

// Prefers the Windows ascent and descent of the OS/2 table and takes the face's general values
// when that table is absent or holds zeros. FreeType gives the descender as a negative number,
// hence the sign change.
VerticalExtent CellExtent(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

} // namespace

std::shared_ptr<CFontFace> CFontFace::Open(const Library& library, const FontFile& file, LONG lfHeight)
{
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library.get(), file.path.c_str(), file.index, &face) != 0)
        return nullptr;
    // No CFontFace owns the face yet, so it has to be released by hand here. The units per em are
    // a divisor further down and must not be zero.
    if (face->units_per_EM == 0 || !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    if (lfHeight == 0)
        lfHeight = -kDefaultEmHeight;
    // Clamping comes before the negation below, which would overflow for the lowest LONG.
    lfHeight = std::clamp(lfHeight, -kMaxPixelHeight, kMaxPixelHeight);
    // FreeType sizes are in 26.6 fixed point, 64 to the pixel: a height of -11 gives 704. For a
    // positive height the value is replaced below.
    long em26dot6 = static_cast<long>(-lfHeight) * 64;
    if (lfHeight > 0) {
        const VerticalExtent cell = CellExtent(face);
        // Scales the em so that ascent plus descent fill the cell. With 2048 units per em and a
        // cell of 1854 + 434 units, a height of 20 gives 20 * 64 * 2048 / 2288 = 1146, an em of
        // about 17.9 pixels.
        em26dot6 = std::lround(static_cast<double>(lfHeight) * 64.0 * face->units_per_EM /
                               static_cast<double>(cell.ascent + cell.descent));
    }
    // The em is at least one pixel. From here the object owns the face, so a failing return frees
    // it through the destructor.
    std::shared_ptr<CFontFace> result(new CFontFace(library, face, file, std::max(em26dot6, 64L)));
    // At 72 dpi one point is one pixel, so the em size counts pixels.
    if (FT_Set_Char_Size(face, 0, result->m_em26dot6, 72, 72) != 0)
        return nullptr;
    result->ComputeMetrics(lfHeight);
    return result;
}

std::shared_ptr<CFontFace> CFontFace::OpenAtEm(const Library& library, const FontFile& file, long em26dot6)
{
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library.get(), file.path.c_str(), file.index, &face) != 0)
        return nullptr;
    std::shared_ptr<CFontFace> result(new CFontFace(library, face, file, em26dot6));
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, em26dot6, 72, 72) != 0)
        return nullptr;
    // A height that is not positive makes ComputeMetrics work from the em; its size is not used
    // there, so the fraction lost in the division does no harm.
    result->ComputeMetrics(-static_cast<LONG>(em26dot6 / 64));
    return result;
}

CFontFace::CFontFace(Library library, FT_FaceRec_* face, FontFile file, long em26dot6)
    : m_library(std::move(library)), m_face(face), m_file(std::move(file)), m_em26dot6(em26dot6)
{
}

// The face must be closed while its library lives. The body runs before the members are destroyed,
// so m_library still holds its reference here.
CFontFace::~CFontFace()
{
    m_fallbacks.clear();
    FT_Done_Face(m_face);
}

void CFontFace::ComputeMetrics(LONG lfHeight)
{
    const VerticalExtent cell = CellExtent(m_face);
    const double em = static_cast<double>(m_em26dot6) / 64.0;
    const double pixelsPerUnit = em / m_face->units_per_EM;
    // A requested cell height is reported exactly: the descent takes what the rounded ascent
    // leaves. For 20 pixels and 1854 + 434 units that is 16 and 4. In the other branch the height
    // is the sum of two rounded parts.
    if (lfHeight > 0) {
        m_metrics.height = lfHeight;
        m_metrics.ascent = static_cast<int>(
            std::lround(static_cast<double>(cell.ascent) * lfHeight / static_cast<double>(cell.ascent + cell.descent)));
        m_metrics.descent = m_metrics.height - m_metrics.ascent;
    } else {
        m_metrics.ascent = static_cast<int>(std::lround(static_cast<double>(cell.ascent) * pixelsPerUnit));
        m_metrics.descent = static_cast<int>(std::lround(static_cast<double>(cell.descent) * pixelsPerUnit));
        m_metrics.height = m_metrics.ascent + m_metrics.descent;
    }
    // The part of the cell beyond the em: a height of 20 with an em of 17.9 gives 20 - 18 = 2.
    m_metrics.internalLeading = std::max(0, m_metrics.height - static_cast<int>(std::lround(em)));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->xAvgCharWidth > 0)
        m_metrics.aveCharWidth = static_cast<int>(std::lround(os2->xAvgCharWidth * pixelsPerUnit));
    else
        m_metrics.aveCharWidth = Advance(U'x');
    m_metrics.maxCharWidth = static_cast<int>(std::ceil(m_face->max_advance_width * pixelsPerUnit));
    // FreeType places an underline below the baseline at a negative position; the result counts
    // downwards and is at least one pixel.
    m_metrics.underlineOffset = std::max(1, static_cast<int>(std::lround(-m_face->underline_position * pixelsPerUnit)));
    m_metrics.underlineThickness =
        std::max(1, static_cast<int>(std::lround(m_face->underline_thickness * pixelsPerUnit)));
}

const CGlyph& CFontFace::Glyph(char32_t codePoint)
{
    if (codePoint < m_ascii.size()) {
        // The bit, not the glyph, tells whether a slot is filled, since a blank or failed glyph is
        // a valid result and is not rendered again.
        if (!m_asciiLoaded[codePoint]) {
            m_ascii[codePoint] = Render(codePoint);
            m_asciiLoaded.set(codePoint);
        }
        return m_ascii[codePoint];
    }
    auto found = m_others.find(codePoint);
    if (found != m_others.end())
        return found->second;
    // Texts of any origin reach the cache; past its bound it starts afresh rather than grow.
    if (m_others.size() >= kMaxCachedGlyphs)
        m_others.clear();
    return m_others.emplace(codePoint, Render(codePoint)).first->second;
}

bool CFontFace::HasGlyph(char32_t codePoint) const
{
    return FT_Get_Char_Index(m_face, codePoint) != 0;
}

// A fallback glyph is rendered by the fallback object, so that face's own embolden and oblique
// flags apply. Calling RenderFrom directly keeps the fallback from seeking a further fallback.
// With none found, index 0 draws the missing-glyph box.
CGlyph CFontFace::Render(char32_t codePoint)
{
    const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
    if (index == 0) {
        if (CFontFace* fallback = FallbackFor(codePoint))
            return fallback->RenderFrom(fallback->m_face, FT_Get_Char_Index(fallback->m_face, codePoint));
    }
    return RenderFrom(m_face, index);
}

CGlyph CFontFace::RenderFrom(FT_FaceRec_* face, unsigned glyphIndex) const
{
    CGlyph glyph;
    // Embedded bitmaps are refused because the styling below works on outlines. A failed load
    // yields an empty glyph with no advance.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (m_file.embolden)
        FT_GlyphSlot_Embolden(slot);
    if (m_file.oblique)
        FT_GlyphSlot_Oblique(slot);
    // Read after the styling, since emboldening can widen the advance. Adding 32 rounds to the
    // nearest pixel: 480 becomes 512 >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A glyph without pixels, such as a space, leaves here with its advance and an empty mask.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        // FreeType's rows may be padded to the pitch, while the mask is packed, so rows are copied
        // one at a time.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::memcpy(glyph.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(glyph.width), row,
                    static_cast<size_t>(glyph.width));
    }
    return glyph;
}

CFontFace* CFontFace::FallbackFor(char32_t codePoint)
{
    const std::optional<FontFile> file = CFontLibrary::Instance().FallbackFileFor(codePoint, m_file.bold);
    if (!file || *file == m_file)
        return nullptr;
    auto found = m_fallbacks.find(file->path);
    // A face that fails to open is stored as null, so the file is not tried again for later
    // characters.
    if (found == m_fallbacks.end())
        found = m_fallbacks.emplace(file->path, OpenAtEm(m_library, *file, m_em26dot6)).first;
    CFontFace* fallback = found->second.get();
    return fallback != nullptr && fallback->HasGlyph(codePoint) ? fallback : nullptr;
}
