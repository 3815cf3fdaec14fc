#include "platform/sys/CodePage.h"

#include "platform/base/Utf16.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <string>

namespace {

UINT g_systemCodePage = CP_UTF8;

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined map to the C1 control of the same
// value, so every byte converts and converts back.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

UINT Resolve(UINT codePage)
{
    return codePage == CP_ACP ? g_systemCodePage : codePage;
}

bool IsKnown(UINT codePage)
{
    return codePage == CP_UTF8 || codePage == CP_WINDOWS_1252;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i past it. An ill-formed sequence yields
// U+FFFD and consumes its longest valid prefix (at least one byte), as Unicode recommends; wellFormed,
// when given, says which of the two it was.
char32_t DecodeUtf8(const unsigned char* s, size_t n, size_t& i, bool* wellFormed = nullptr)
{
    if (wellFormed)
        *wellFormed = false;
    unsigned char b = s[i++];
    if (b < 0x80) {
        if (wellFormed)
            *wellFormed = true;
        return b;
    }
    int extra;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        if (b == 0xF4)
            hi = 0x8F;
    } else {
        return kReplacementCharacter;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= n || s[i] < lo || s[i] > hi)
            return kReplacementCharacter;
        cp = (cp << 6) | (s[i++] & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    if (wellFormed)
        *wellFormed = true;
    return cp;
}

char16_t From1252(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? k1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

WString DecodeToWide(UINT codePage, const unsigned char* s, size_t n)
{
    WString out;
    out.reserve(n);
    if (codePage == CP_WINDOWS_1252) {
        for (size_t i = 0; i < n; ++i)
            out.push_back(From1252(s[i]));
        return out;
    }
    for (size_t i = 0; i < n;)
        AppendUtf16(out, DecodeUtf8(s, n, i));
    return out;
}

char To1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k)
        if (k1252High[k] == c)
            return static_cast<char>(0x80 + k);
    return '?';
}

// The lone surrogate that stands for a byte of a file name that is not UTF-8.
constexpr char16_t kEscapedByteFirst = 0xDC80;
constexpr char16_t kEscapedByteLast = 0xDCFF;

// UTF-8 out of UTF-16; a lone surrogate becomes escaped(c) when that gives a byte, else '?'.
template <typename Escaped> std::string EncodeUtf8(const char16_t* s, size_t n, Escaped escaped)
{
    std::string out;
    out.reserve(n);
    const std::u16string_view text(s, n);
    for (size_t i = 0; i < n;) {
        const char32_t c = TakeCodePoint(text, &i);
        if (IsSurrogate(c))
            out.push_back(escaped(static_cast<char16_t>(c)));
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string EncodeFromWide(UINT codePage, const char16_t* s, size_t n)
{
    std::string out;
    out.reserve(n);
    if (codePage == CP_WINDOWS_1252) {
        for (size_t i = 0; i < n; ++i)
            out.push_back(To1252(s[i]));
        return out;
    }
    return EncodeUtf8(s, n, [](char16_t) { return '?'; });
}

template <typename Result, typename Out> int Deliver(const Result& result, Out* dst, int dstCap)
{
    if (dstCap < 0 || result.size() > static_cast<size_t>(INT32_MAX))
        return 0;
    if (dstCap == 0)
        return static_cast<int>(result.size());
    if (!dst || result.size() > static_cast<size_t>(dstCap))
        return 0;
    std::memcpy(dst, result.data(), result.size() * sizeof(Out));
    return static_cast<int>(result.size());
}

bool IsWellFormedUtf8(const unsigned char* s, size_t n)
{
    for (size_t i = 0; i < n;) {
        bool wellFormed = false;
        DecodeUtf8(s, n, i, &wellFormed);
        if (!wellFormed)
            return false;
    }
    return true;
}

// The iconv name a code page is chosen by: a plain number N stands for Windows' "CPN".
std::string IconvName(std::string_view name)
{
    const bool number = !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
    return number ? "CP" + std::string(name) : std::string(name);
}

// What iconv_open returns when it knows no such code page; a function, since the cast is no constant.
iconv_t NoConverter()
{
    return reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));
}

iconv_t OpenToUtf16(std::string_view name)
{
    return iconv_open("UTF-16LE", IconvName(name).c_str());
}

// The chosen legacy code page of network names: a converter to UTF-16, or none for Windows-1252, which
// the table above decodes. The adapter decodes under its own lock, but the command-line tools and
// tests decode too, so the one converter is guarded.
class CNameConverter {
public:
    ~CNameConverter() { Close(); }

    bool Choose(std::string_view name)
    {
        iconv_t opened = NoConverter();
        if (!name.empty() && (opened = OpenToUtf16(name)) == NoConverter())
            return false;
        std::lock_guard guard(m_lock);
        Close();
        m_converter = opened;
        return true;
    }

    // The name in the chosen code page, its length in units; 0 when there is none, or it cannot read
    // the bytes whole into capacity units.
    size_t Decode(const char* bytes, size_t n, WCHAR* out, size_t capacity)
    {
        std::lock_guard guard(m_lock);
        if (m_converter == NoConverter())
            return 0;
        char wide[2 * kMaxUnits];
        char* in = const_cast<char*>(bytes);
        size_t inLeft = n;
        char* next = wide;
        size_t outLeft = 2 * std::min(capacity, kMaxUnits);
        // Each name starts in the initial shift state and ends by returning to it.
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_converter, &in, &inLeft, &next, &outLeft) == static_cast<size_t>(-1) ||
            iconv(m_converter, nullptr, nullptr, &next, &outLeft) == static_cast<size_t>(-1))
            return 0;
        const size_t units = static_cast<size_t>(next - wide) / 2;
        for (size_t i = 0; i < units; ++i)
            out[i] = static_cast<WCHAR>(static_cast<unsigned char>(wide[2 * i]) |
                                        static_cast<unsigned char>(wide[2 * i + 1]) << 8);
        return units;
    }

private:
    static constexpr size_t kMaxUnits = 128;

    void Close()
    {
        if (m_converter != NoConverter())
            iconv_close(m_converter);
        m_converter = NoConverter();
    }

    std::mutex m_lock;
    iconv_t m_converter = NoConverter();
};

// Made on first use, so that a global's constructor may decode a name.
CNameConverter& NameConverter()
{
    static CNameConverter converter;
    return converter;
}

} // namespace

size_t DecodeNetworkName(const char* bytes, size_t n, WCHAR* out, size_t capacity)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    if (IsWellFormedUtf8(s, n)) {
        size_t units = 0;
        for (size_t i = 0; i < n;) {
            const char32_t cp = DecodeUtf8(s, n, i);
            if (units + Utf16Length(cp) > capacity)
                break;
            units += PutUtf16(cp, out + units);
        }
        return units;
    }
    if (const size_t units = NameConverter().Decode(bytes, n, out, capacity); units > 0)
        return units;
    const size_t units = std::min(n, capacity);
    for (size_t i = 0; i < units; ++i)
        out[i] = From1252(s[i]);
    return units;
}

bool SetNameCodePage(std::string_view name)
{
    return NameConverter().Choose(name);
}

bool IsKnownNameCodePage(std::string_view name)
{
    if (name.empty())
        return true;
    iconv_t probe = OpenToUtf16(name);
    if (probe == NoConverter())
        return false;
    iconv_close(probe);
    return true;
}

void SetSystemCodePage(UINT codePage)
{
    if (IsKnown(codePage))
        g_systemCodePage = codePage;
}

UINT GetACP()
{
    return g_systemCodePage;
}

int MultiByteToWideChar(UINT codePage, const char* src, int srcLen, WCHAR* dst, int dstCap)
{
    codePage = Resolve(codePage);
    if (!IsKnown(codePage) || !src || srcLen < -1)
        return 0;
    size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    return Deliver(DecodeToWide(codePage, reinterpret_cast<const unsigned char*>(src), n), dst, dstCap);
}

int WideCharToMultiByte(UINT codePage, const WCHAR* src, int srcLen, char* dst, int dstCap)
{
    codePage = Resolve(codePage);
    if (!IsKnown(codePage) || !src || srcLen < -1)
        return 0;
    size_t n = srcLen == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
    return Deliver(EncodeFromWide(codePage, src, n), dst, dstCap);
}

WString MultiByteToWide(UINT codePage, std::string_view text)
{
    codePage = Resolve(codePage);
    if (!IsKnown(codePage))
        return {};
    return DecodeToWide(codePage, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string WideToMultiByte(UINT codePage, WStringView text)
{
    codePage = Resolve(codePage);
    if (!IsKnown(codePage))
        return {};
    return EncodeFromWide(codePage, text.data(), text.size());
}

WString FileNameToWide(std::string_view name)
{
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    WString out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        size_t start = i;
        bool wellFormed = false;
        char32_t cp = DecodeUtf8(s, name.size(), i, &wellFormed);
        if (wellFormed) {
            AppendUtf16(out, cp);
        } else {
            out.push_back(static_cast<char16_t>(kEscapedByteFirst - 0x80 + s[start]));
            i = start + 1;
        }
    }
    return out;
}

std::string WideToFileName(WStringView name)
{
    return EncodeUtf8(name.data(), name.size(), [](char16_t c) {
        return c >= kEscapedByteFirst && c <= kEscapedByteLast ? static_cast<char>(c - kEscapedByteFirst + 0x80) : '?';
    });
}
