#pragma once
// Classes of characters that the program's texts are checked against.

// The C0 controls, DEL and the C1 controls: characters that move a terminal's cursor, start an escape
// sequence or draw nothing, so a text shown or stored as written must not hold them.
constexpr bool IsControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The characters an XML 1.0 document may hold: tab, line feed, carriage return and the code points from
// U+0020 on, less the surrogates and U+FFFE and U+FFFF. An export writes anything else as a stand-in,
// since a reader refuses the whole file over a single one.
constexpr bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
