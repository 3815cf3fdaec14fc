/*
 * Quotes arbitrary bytes by way of UTF-16, where undecodable bytes are lone surrogates that can be
 * escaped one by one.
 */
#include "platform/sys/MessageText.h"

#include "platform/sys/CodePage.h"

#include "platform/base/CharacterClass.h"
#include "platform/base/Utf16.h"

#include <cstdio>

namespace {

bool IsEscapedByte(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

} // namespace

std::string QuoteForMessage(std::string_view text)
{
    // Read as a file name is, so that every byte that is not UTF-8 stays visible as itself.
    const WString wide = FileNameToWide(text);
    std::string out = "'";
    size_t i = 0;
    for (size_t shown = 0; i < wide.size() && shown < kMaxQuotedChars; ++shown) {
        const char16_t c = wide[i];
        // A surrogate pair is two units but one shown character, so the cut never splits it.
        const size_t units = StartsSurrogatePair(wide, i) ? 2 : 1;
        char escape[8];
        if (IsEscapedByte(c) || IsControlCharacter(c)) {
            std::snprintf(escape, sizeof escape, c >= 0x80 && c <= 0x9F ? "\\u%04X" : "\\x%02X",
                          IsEscapedByte(c) ? c - 0xDC00 : c);
            out += escape;
        } else {
            out += WideToFileName(WStringView(&wide[i], units));
        }
        i += units;
    }
    out += "'";
    if (i < wide.size())
        out += "...";
    return out;
}
