/*
 * Lays text out in stages: decode to code points, remove prefix marks, split at line breaks, wrap,
 * then measure and shorten. The order matters, because marks must be gone before anything is
 * measured. The underline index travels along and is rebased to the line that holds its character.
 */
#include "platform/gfx/CTextLayout.h"

#include "platform/base/Utf16.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace {

constexpr std::u32string_view kEllipsis = U"...";

} // namespace

std::u32string CTextLayout::Decode(WStringView text)
{
    std::u32string out;
    out.reserve(text.size());
    ForEachCharacter(text, [&](char32_t c) { out.push_back(c); });
    return out;
}

int CTextLayout::TabWidth(CFontFace& face)
{
    // At least 1, because ForEachGlyph divides by it.
    return std::max(1, 8 * face.Metrics().aveCharWidth);
}

std::vector<CTextLayout::Line> CTextLayout::Layout(CFontFace& face, WStringView text, UINT format, int width)
{
    std::u32string chars = Decode(text);
    int prefix = -1;
    if ((format & DT_NOPREFIX) == 0) {
        std::u32string plain;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] != U'&') {
                plain.push_back(chars[i]);
                continue;
            }
            // A doubled mark becomes a literal one, and a single mark points at the next
            // character: "A&&B&C" becomes "A&BC" with prefix 3. The last single mark wins, and one
            // at the very end is dropped.
            if (i + 1 < chars.size() && chars[i + 1] == U'&') {
                plain.push_back(U'&');
                ++i;
            } else if (i + 1 < chars.size()) {
                prefix = static_cast<int>(plain.size());
            }
        }
        chars = std::move(plain);
    }
    const bool expandTabs = (format & DT_EXPANDTABS) != 0;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    std::vector<Line> lines;
    for (Line& line : SplitLines(chars, prefix, singleLine)) {
        if ((format & DT_WORDBREAK) != 0 && !singleLine)
            Wrap(face, line, width, expandTabs, &lines);
        else
            lines.push_back(std::move(line));
    }
    for (Line& line : lines) {
        line.width = Measure(face, line.text, expandTabs);
        if ((format & DT_END_ELLIPSIS) != 0 && line.width > width)
            AddEllipsis(face, &line, width, expandTabs);
    }
    return lines;
}

std::vector<CTextLayout::Line> CTextLayout::SplitLines(const std::u32string& text, int prefix, bool singleLine)
{
    if (singleLine)
        return {Line{text, 0, prefix}};
    std::vector<Line> lines;
    size_t start = 0;
    // Runs one past the end to emit the last piece, so empty text gives one empty line and "a\n"
    // gives two.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\r' && text[i] != U'\n')
            continue;
        Line line{text.substr(start, i - start), 0, -1};
        if (prefix >= static_cast<int>(start) && prefix < static_cast<int>(i))
            line.prefix = prefix - static_cast<int>(start);
        lines.push_back(std::move(line));
        // Skips the second half of a CR LF pair, which would otherwise add an empty line.
        if (i + 1 < text.size() && text[i] == U'\r' && text[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

void CTextLayout::Wrap(CFontFace& face, const Line& line, int width, bool expandTabs, std::vector<Line>* out)
{
    const std::u32string& s = line.text;
    auto emit = [&](size_t from, size_t to) {
        Line part{s.substr(from, to - from), 0, -1};
        if (line.prefix >= static_cast<int>(from) && line.prefix < static_cast<int>(to))
            part.prefix = line.prefix - static_cast<int>(from);
        out->push_back(std::move(part));
    };
    auto skipSpaces = [&](size_t i) {
        while (i < s.size() && s[i] == U' ')
            ++i;
        return i;
    };
    size_t start = 0;
    // Runs at least once, so a blank line survives wrapping. With characters one unit wide and
    // width 5, "abc de fgh" becomes "abc", "de" and "fgh"; the spaces at each break are dropped.
    do {
        size_t end = s.size();
        size_t lastSpace = std::u32string::npos;
        for (size_t i = start; i < s.size(); ++i) {
            if (s[i] == U' ')
                lastSpace = i;
            // The first character is accepted whatever its width, so a narrow rectangle cannot
            // stop the loop from advancing.
            if (i == start || Measure(face, std::u32string_view(s).substr(start, i - start + 1), expandTabs) <= width)
                continue;
            // The character at i no longer fits: break at the last space before it. A word wider than
            // the whole line stays whole and runs on to its end.
            if (lastSpace != std::u32string::npos && lastSpace > start) {
                end = lastSpace;
                break;
            }
        }
        emit(start, end);
        start = skipSpaces(end);
    } while (start < s.size());
}

void CTextLayout::AddEllipsis(CFontFace& face, Line* line, int width, bool expandTabs)
{
    std::u32string& s = line->text;
    while (!s.empty()) {
        s.pop_back();
        std::u32string candidate = s + std::u32string(kEllipsis);
        const int candidateWidth = Measure(face, candidate, expandTabs);
        // Once no text is left the dots are taken even if they are too wide.
        if (candidateWidth <= width || s.empty()) {
            s = std::move(candidate);
            line->width = candidateWidth;
            break;
        }
    }
    // The size less the dots is the count of characters kept: in "ab..." an index of 2 or more has
    // lost its character.
    if (line->prefix >= static_cast<int>(s.size()) - static_cast<int>(kEllipsis.size()))
        line->prefix = -1;
}
