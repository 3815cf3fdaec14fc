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

// File names are bytes on Linux, and need not be UTF-8. These two carry any name through UTF-16 and
// back unchanged: each byte that is not part of well-formed UTF-8 becomes the lone surrogate U+DC80 to
// U+DCFF of its value going in, and that byte again coming out.
WString FileNameToWide(std::string_view name);
std::string WideToFileName(WStringView name);
