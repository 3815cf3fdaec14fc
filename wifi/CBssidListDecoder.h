#pragma once
// Walks an NDIS_802_11_BSSID_LIST_EX as the driver returned it (NumberOfItems, then the entries) and
// decodes each entry into a ScanEntry.
//
// The list is walked from the driver's bytes alone: an entry whose Length is smaller than its fixed
// fields (0 included), or whose fixed fields or element block would reach past the bytes returned, ends
// the walk, so a short or hostile answer yields fewer networks, never a read past the buffer or one
// entry decoded again and again. The entries before it are kept.

#include "wifi/ScanEntry.h"

#include <cstddef>
#include <cstdint>

class CBssidListDecoder {
public:
    // data: the list; bytes: how many of its bytes the driver returned.
    CBssidListDecoder(const BYTE* data, size_t bytes);

    // NumberOfItems as the driver states it; 0 when not even that field was returned.
    uint32_t NumberOfItems() const { return m_items; }

    // Decodes the next entry into *entry; false when the walk has ended.
    bool Next(ScanEntry* entry);

    // Decodes the whole list into up to capacity entries and returns how many were written.
    static size_t DecodeAll(const BYTE* data, size_t bytes, ScanEntry* entries, size_t capacity);

    // Decodes one entry whose fixed fields and element block are known to be readable.
    static void DecodeEntry(const BYTE* entry, ScanEntry* out);

    static int32_t RssiFromField(const BYTE* field);
    static uint32_t ChannelFromDsConfig(uint32_t dsConfig);

    // The security the element block shows: SECURITY_WPA, SECURITY_WPA2, SECURITY_OPEN when it holds
    // neither, or kNoElements for a block too short for its fixed fields.
    static constexpr int32_t kNoElements = -1;
    static int32_t SecurityFromElements(const BYTE* block, uint32_t length);

private:
    static void DecodeName(const BYTE* entry, ScanEntry* out);

    const BYTE* m_data;
    size_t m_bytes;
    uint32_t m_items = 0;
    uint32_t m_decoded = 0;
    size_t m_pos;
};
