#pragma once

#include "platform/gfx/CFontFace.h"
#include "platform/gfx/Gdi.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

// Finds and opens faces: FreeType for the glyphs, fontconfig for the files.
//
// A face name that is installed is used as it is. Any other name (the handheld's "Tahoma", the dialog
// font "MS Shell Dlg", an empty name) gets Liberation Sans Narrow, so that text looks and measures the same
// on every machine with Debian's fonts-liberation. It is a little narrower than the handheld's face, so
// the captions of all fourteen languages fit the controls their dialogs were laid out for (a wider face
// cuts the longer German, Czech and Russian ones). Weights below 550 use the regular face and the rest the
// bold one, as a face with only those two weights would.
class CFontLibrary {
public:
    static constexpr const char* kFallbackFamily = "Liberation Sans Narrow";

    static CFontLibrary& Instance();

    // The face for a logical font, shared by every font with the same file, style and size; null when no
    // face can be found or opened.
    std::shared_ptr<CFontFace> Realize(const LOGFONTW& logFont);

    FontFile Resolve(const std::string& family, bool bold, bool italic);
    // A file whose face has codePoint, for a face that lacks it; none when no installed face has it.
    std::optional<FontFile> FallbackFileFor(char32_t codePoint, bool bold);

    const CFontFace::Library& FreeType() const { return m_freeType; }

private:
    CFontLibrary();
    std::optional<FontFile> Match(const std::string& family, bool bold, bool italic, bool exactFamily);

    static constexpr size_t kMaxRealizedFaces = 64;
    static constexpr size_t kMaxFallbackLookups = 4096;

    CFontFace::Library m_freeType;
    std::map<std::tuple<std::string, int, bool, bool, LONG>, std::shared_ptr<CFontFace>> m_faces;
    std::map<std::tuple<std::string, bool, bool>, FontFile> m_resolved;
    std::unordered_map<uint32_t, std::optional<FontFile>> m_fallbackFiles; // key: code point, bit 31 bold
};
