/*
 * Chooses font files through fontconfig and opens them as shared faces, remembering the answers.
 * Realize turns a logical font into a family and style, has Resolve settle on a file, then reuses
 * or opens a CFontFace for that file and height. A face lacking a character comes back through
 * FallbackFileFor, which searches by coverage instead of by name. Both searches build a pattern,
 * let BestMatch consume it and read the result with FileOf.
 */
#include "platform/gfx/CFontLibrary.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/WString.h"
#include "platform/sys/CodePage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace {

constexpr LONG kBoldFrom = 550;

// fontconfig answers with its nearest font even when the family is not installed, so the match's
// own names tell whether it is the one asked for. A font may carry several names, and each is
// tried.
bool MatchHasFamily(FcPattern* match, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (EqualsIgnoringCase(reinterpret_cast<const char*>(name), family))
            return true;
    }
    return false;
}

// The deleter closes FreeType when the last holder lets go; faces hold a reference too, so the
// library outlives them.
CFontFace::Library StartFreeType()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    return CFontFace::Library(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

// Reads the file, index and style of a fontconfig match; none when it names no file.
std::optional<FontFile> FileOf(FcPattern* match, bool bold, bool italic)
{
    // The string belongs to the match; FileOf copies it, so the caller may destroy the pattern
    // afterwards.
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    // Index, weight and slant keep these defaults when the match does not state them.
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FontFile file;
    file.path = reinterpret_cast<const char*>(path);
    file.index = index;
    file.bold = bold;
    // Style is synthesised just where the file falls short: bold asked of a regular file is
    // thickened, while a demibold file is taken as bold enough. Likewise, a file already italic is
    // not slanted again.
    file.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
    file.oblique = italic && slant == FC_SLANT_ROMAN;
    return file;
}

// A pattern asking for a scalable face of the family and weight; the caller adds what else it needs.
FcPattern* StylePattern(const char* family, bool bold)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// fontconfig's best face for the pattern, which this call consumes; null when there is none.
FcPattern* BestMatch(FcPattern* pattern)
{
    // Both substitutions must precede the match: the first applies the user's configuration rules,
    // the second fills in what the pattern still leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

} // namespace

CFontLibrary& CFontLibrary::Instance()
{
    static CFontLibrary library;
    return library;
}

CFontLibrary::CFontLibrary() : m_freeType(StartFreeType())
{
    FcInit();
}

std::optional<FontFile> CFontLibrary::Match(const std::string& family, bool bold, bool italic, bool exactFamily)
{
    FcPattern* pattern = StylePattern(family.c_str(), bold);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPattern* match = BestMatch(pattern);
    if (match == nullptr)
        return std::nullopt;
    std::optional<FontFile> file;
    if (!exactFamily || MatchHasFamily(match, family))
        file = FileOf(match, bold, italic);
    FcPatternDestroy(match);
    return file;
}

// Tries the named family, then the fallback family, both by exact name, and last whatever
// fontconfig offers for sans-serif. If even that fails, an empty path is returned and remembered,
// which Realize takes as no font.
FontFile CFontLibrary::Resolve(const std::string& family, bool bold, bool italic)
{
    const auto key = std::make_tuple(family, bold, italic);
    auto found = m_resolved.find(key);
    if (found != m_resolved.end())
        return found->second;
    std::optional<FontFile> file;
    if (!family.empty())
        file = Match(family, bold, italic, true);
    if (!file)
        file = Match(kFallbackFamily, bold, italic, true);
    if (!file)
        file = Match("sans-serif", bold, italic, false);
    FontFile resolved = file.value_or(FontFile{});
    m_resolved.emplace(key, resolved);
    return resolved;
}

std::shared_ptr<CFontFace> CFontLibrary::Realize(const LOGFONTW& logFont)
{
    const std::string family = WideToUtf8(WStrFromBuffer(logFont.lfFaceName, LF_FACESIZE));
    const FontFile file = Resolve(family, logFont.lfWeight >= kBoldFrom, logFont.lfItalic != 0);
    if (file.path.empty())
        return nullptr;
    // The height keeps its sign in the key, since 20 (cell) and -20 (em) give faces of different
    // sizes.
    const auto key = std::make_tuple(file.path, file.index, file.embolden, file.oblique, logFont.lfHeight);
    auto found = m_faces.find(key);
    if (found != m_faces.end())
        return found->second;
    std::shared_ptr<CFontFace> face = CFontFace::Open(m_freeType, file, logFont.lfHeight);
    if (face == nullptr)
        return nullptr;
    // Faces stay cached while any font uses them; the ones no font uses go when the cache is full.
    if (m_faces.size() >= kMaxRealizedFaces)
        std::erase_if(m_faces, [](const auto& entry) { return entry.second.use_count() == 1; });
    m_faces.emplace(key, face);
    return face;
}

std::optional<FontFile> CFontLibrary::FallbackFileFor(char32_t codePoint, bool bold)
{
    // Code points end at 0x10FFFF, which leaves bit 31 free for the weight: bold U+4E2D becomes
    // 0x80004E2D.
    const uint32_t key = static_cast<uint32_t>(codePoint) | (bold ? 0x80000000u : 0u);
    auto found = m_fallbackFiles.find(key);
    if (found != m_fallbackFiles.end())
        return found->second;
    if (m_fallbackFiles.size() >= kMaxFallbackLookups)
        m_fallbackFiles.clear();

    FcPattern* pattern = StylePattern(kFallbackFamily, bold);
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    // The pattern keeps its own reference to the set, so this one can go at once.
    FcCharSetDestroy(charset);
    FcPattern* match = BestMatch(pattern);

    std::optional<FontFile> file;
    if (match != nullptr) {
        FcCharSet* covered = nullptr;
        // The best match may still lack the character, so its coverage is checked before the file
        // is accepted.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
            FcCharSetHasChar(covered, codePoint))
            file = FileOf(match, bold, false);
        FcPatternDestroy(match);
    }
    // A miss is stored as well, so a character that no font has costs one search until the cache
    // is cleared.
    m_fallbackFiles.emplace(key, file);
    return file;
}
