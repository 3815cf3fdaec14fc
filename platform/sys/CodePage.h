#pragma once
// Conversion between UTF-16 and the multibyte code pages: UTF-8 and Windows-1252. The system code page
// (CP_ACP) is UTF-8 unless the platform is told otherwise; exports for tools that expect Windows text
// can switch it to 1252.
//
// Bad input never fails a conversion and never loses the rest of the text: an invalid UTF-8 sequence
// becomes U+FFFD going in, and a character the target cannot hold (a lone surrogate, or anything outside
// Windows-1252) becomes '?' going out.

#include "platform/base/Types.h"
#include "platform/base/WString.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_WINDOWS_1252 = 1252;

void SetSystemCodePage(UINT codePage);
UINT GetACP();

// Both functions follow one contract. srcLen -1 means a zero-terminated source whose terminator is
// converted too. With dstCap 0 they return the length the result needs; otherwise they write the
// result and return its length, or return 0 (writing nothing) when it does not fit. Unknown code pages
// and negative capacities return 0.
int MultiByteToWideChar(UINT codePage, const char* src, int srcLen, WCHAR* dst, int dstCap);
int WideCharToMultiByte(UINT codePage, const WCHAR* src, int srcLen, char* dst, int dstCap);

// Whole-string forms of the same conversions.
WString MultiByteToWide(UINT codePage, std::string_view text);
std::string WideToMultiByte(UINT codePage, WStringView text);

// UTF-8 to and from UTF-16 whatever the system code page is.
inline WString Utf8ToWide(std::string_view text)
{
    return MultiByteToWide(CP_UTF8, text);
}
inline std::string WideToUtf8(WStringView text)
{
    return WideToMultiByte(CP_UTF8, text);
}

// Network names are bytes as broadcast: most are UTF-8, older equipment sends its own code page. A name
// that is well-formed UTF-8 is read as UTF-8; any other in the legacy code page, Windows-1252 unless
// SetNameCodePage chose another. A name the legacy code page cannot read whole, or that would need more
// than capacity units, is read as Windows-1252, where every byte is a character, so no byte of a name
// is ever lost. Writes at most capacity units and returns how many; n bytes always fit n units.
size_t DecodeNetworkName(const char* bytes, size_t n, WCHAR* out, size_t capacity);

// Chooses the legacy code page of network names by its iconv name ("GBK", "BIG5", "ISO-8859-2"; a
// plain number N is read as "CPN"); empty chooses Windows-1252. False, and nothing changed, for a
// name iconv does not know.
bool SetNameCodePage(std::string_view name);

// True when SetNameCodePage would take the name.
bool IsKnownNameCodePage(std::string_view name);

// File names are bytes on Linux, and need not be UTF-8. These two carry any name through UTF-16 and
// back unchanged: each byte that is not part of well-formed UTF-8 becomes the lone surrogate U+DC80 to
// U+DCFF of its value going in, and that byte again coming out.
WString FileNameToWide(std::string_view name);
std::string WideToFileName(WStringView name);
