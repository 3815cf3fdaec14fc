// Decodes arbitrary driver answers. The input is the request buffer as the driver leaves it (header,
// then the list), at most 8192 bytes; only the bytes given are allocated, so AddressSanitizer sees any
// read past what the driver returned. The walk must stay within the caller's array, and no name may be
// left empty (a hidden network gets its NoName- form).
#include "platform/wlan/NdisLayout.h"
#include "wifi/CBssidListDecoder.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kBssidListRequestSize)
        size = kBssidListRequestSize;
    if (size < kOidRequestDataOffset)
        return 0;
    std::vector<BYTE> list(data + kOidRequestDataOffset, data + size);
    size_t capacity = 1 + data[0] % 128;
    std::vector<ScanEntry> entries(capacity + 1);
    entries[capacity].rssi = 0x5A5A5A5A;
    size_t count = CBssidListDecoder::DecodeAll(list.data(), list.size(), entries.data(), capacity);
    if (count > capacity || entries[capacity].rssi != 0x5A5A5A5A)
        std::abort();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].ssid[0] == 0)
            std::abort();
    }
    return 0;
}
