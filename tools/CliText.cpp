/*
 * Turns network names and MAC addresses into printable text, copying a name in plain runs and
 * writing an escape between them wherever a character needs one.
 */
#include "tools/CliText.h"

#include "platform/base/CharacterClass.h"
#include "platform/base/MacText.h"
#include "platform/sys/CodePage.h"

#include <cstdio>

namespace {

void AppendEscape(std::string& out, WCHAR c)
{
    switch (c) {
    case u'\t':
        out += "\\t";
        return;
    case u'\n':
        out += "\\n";
        return;
    // Doubling the backslash keeps a name that really contains \n as two characters distinct from
    // one with a newline.
    case u'\\':
        out += "\\\\";
        return;
    default:
        char hex[8];
        // Control characters end at U+009F, so two digits suffice: U+001B becomes \x1b.
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
        out += hex;
    }
}

} // namespace

std::string EscapeNameForCli(WStringView ssid)
{
    std::string out;
    size_t runStart = 0;
    // Plain runs are converted whole so that surrogate pairs stay together.
    for (size_t i = 0; i < ssid.size(); ++i) {
        WCHAR c = ssid[i];
        if (c != u'\\' && !IsControlCharacter(c))
            continue;
        // For a, TAB, b this adds a, then \t, and moves runStart to 2; the tail b is added after
        // the loop.
        out += WideToUtf8(ssid.substr(runStart, i - runStart));
        AppendEscape(out, c);
        runStart = i + 1;
    }
    out += WideToUtf8(ssid.substr(runStart));
    return out;
}

std::string FormatBssid(const BYTE* mac)
{
    std::string text;
    AppendMac(text, mac, ':');
    return text;
}
