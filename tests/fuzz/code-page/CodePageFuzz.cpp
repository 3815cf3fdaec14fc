// Converts arbitrary bytes both ways in every code page. Well-formed UTF-16 must survive a round trip
// through UTF-8, and the buffer contract must never write past the capacity it is given. Network names
// are read in Windows-1252, GBK and a stateful code page: never past the capacity, and a name of no more
// bytes than the capacity always gives characters.
#include "platform/sys/CodePage.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (UINT cp : {CP_UTF8, CP_WINDOWS_1252}) {
        WString wide = MultiByteToWide(cp, bytes);
        std::string back = WideToMultiByte(cp, wide);
        if (cp == CP_UTF8 && Utf8ToWide(back) != wide)
            std::abort();
        int capacity = 1 + static_cast<int>(size % 40); // 0 would ask for the length only
        std::vector<WCHAR> out(static_cast<size_t>(capacity) + 1, 0x5A5A);
        int n = MultiByteToWideChar(cp, bytes.data(), static_cast<int>(size), out.data(), capacity);
        if (n > capacity || out[static_cast<size_t>(capacity)] != 0x5A5A)
            std::abort();
    }
    static const char* const kNameCodePages[] = {"", "GBK", "ISO-2022-JP"};
    SetNameCodePage(kNameCodePages[size % 3]);
    const size_t nameCapacity = 1 + size % 40;
    std::vector<WCHAR> name(nameCapacity + 1, 0x5A5A);
    const size_t units16 = DecodeNetworkName(bytes.data(), size, name.data(), nameCapacity);
    if (units16 > nameCapacity || name[nameCapacity] != 0x5A5A || (size > 0 && size <= nameCapacity && units16 == 0))
        std::abort();
    std::u16string units(size / 2, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    std::vector<char> out(17, 'Z');
    int n = WideCharToMultiByte(CP_UTF8, units.data(), static_cast<int>(units.size()), out.data(), 16);
    if (n > 16 || out[16] != 'Z')
        std::abort();
    return 0;
}
