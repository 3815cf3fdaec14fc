#pragma once

#include "platform/base/Types.h"
#include "platform/base/WString.h"
#include "platform/gfx/CFontFace.h"

#include <string>
#include <vector>

// Turns a UTF-16 text into the lines that the text-drawing call shows: prefix marks taken out, line
// breaks, word wrapping, tab stops and end ellipses applied. Measuring and drawing both walk a line
// through ForEachGlyph, so a measured width is always the width drawn.
class CTextLayout {
public:
    struct Line {
        std::u32string text;
        int width = 0;
        int prefix = -1; // index in text of the character to underline, or -1
    };

    // Code points of a UTF-16 text; a lone surrogate becomes U+FFFD.
    static std::u32string Decode(WStringView text);

    // format: the DT_ flags; width: of the rectangle, for wrapping and ellipses.
    static std::vector<Line> Layout(CFontFace& face, WStringView text, UINT format, int width);

    // Calls visit(codePoint, penX, glyph) for every drawn character, tabs included when not expanded,
    // and returns the pen position after the last one.
    template <class Visit>
    static int ForEachGlyph(CFontFace& face, std::u32string_view text, bool expandTabs, Visit visit);

    static int Measure(CFontFace& face, std::u32string_view text, bool expandTabs)
    {
        return ForEachGlyph(face, text, expandTabs, [](char32_t, int, const CGlyph&) {});
    }

private:
    static std::vector<Line> SplitLines(const std::u32string& text, int prefix, bool singleLine);
    static void Wrap(CFontFace& face, const Line& line, int width, bool expandTabs, std::vector<Line>* out);
    static void AddEllipsis(CFontFace& face, Line* line, int width, bool expandTabs);
    static int TabWidth(CFontFace& face);
};

template <class Visit>
int CTextLayout::ForEachGlyph(CFontFace& face, std::u32string_view text, bool expandTabs, Visit visit)
{
    int pen = 0;
    for (char32_t c : text) {
        if (c == U'\t' && expandTabs) {
            const int tab = TabWidth(face);
            pen = (pen / tab + 1) * tab;
            continue;
        }
        const CGlyph& glyph = face.Glyph(c);
        visit(c, pen, glyph);
        pen += glyph.advance;
    }
    return pen;
}
