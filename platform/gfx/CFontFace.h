#pragma once

#include "platform/base/Types.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// Where a face lives and how it is to be styled when the file lacks the weight or slant asked for.
struct FontFile {
    std::string path;
    int index = 0;
    bool bold = false;     // the weight asked for, which fallback faces follow
    bool embolden = false; // the file is lighter than asked: thicken its outlines
    bool oblique = false;
    friend bool operator==(const FontFile&, const FontFile&) = default;
};

// One rendered glyph: an 8-bit coverage mask of width x height, row after row, whose top-left lies
// `left` pixels right of the pen and `top` pixels above the baseline; the pen then moves by `advance`.
struct CGlyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

// Cell metrics in whole pixels, as the text-metric call reports them.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 1; // below the baseline
    int underlineThickness = 1;
};

// A FreeType face at one size, with its glyph cache. Characters the face lacks come from a fallback face
// at the same size that fontconfig says covers them; only a character that no installed face has is
// drawn as the face's missing-glyph box. The drawing services run on the UI thread alone.
class CFontFace {
public:
    using Library = std::shared_ptr<FT_LibraryRec_>;

    // lfHeight > 0 asks for that cell height, < 0 for that character (em) height, in pixels.
    static std::shared_ptr<CFontFace> Open(const Library& library, const FontFile& file, LONG lfHeight);
    static std::shared_ptr<CFontFace> OpenAtEm(const Library& library, const FontFile& file, long em26dot6);
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    const FontFile& File() const { return m_file; }

    // The reference stays valid until the next call.
    const CGlyph& Glyph(char32_t codePoint);
    int Advance(char32_t codePoint) { return Glyph(codePoint).advance; }

    size_t CachedGlyphCount() const { return m_asciiLoaded.count() + m_others.size(); }

private:
    CFontFace(Library library, FT_FaceRec_* face, FontFile file, long em26dot6);
    void ComputeMetrics(LONG lfHeight);
    bool HasGlyph(char32_t codePoint) const;
    CGlyph Render(char32_t codePoint);
    CGlyph RenderFrom(FT_FaceRec_* face, unsigned glyphIndex) const;
    CFontFace* FallbackFor(char32_t codePoint);

    static constexpr size_t kMaxCachedGlyphs = 4096;

    Library m_library;
    FT_FaceRec_* m_face;
    FontFile m_file;
    long m_em26dot6;
    FontMetrics m_metrics;
    std::array<CGlyph, 128> m_ascii;
    std::bitset<128> m_asciiLoaded;
    std::unordered_map<char32_t, CGlyph> m_others;
    std::unordered_map<std::string, std::shared_ptr<CFontFace>> m_fallbacks;
};
