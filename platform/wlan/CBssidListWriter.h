#pragma once
// Packs a driver's networks into NDIS_802_11_BSSID_LIST_EX bytes (NumberOfItems, then one
// NDIS_WLAN_BSSID_EX per network), little-endian, into the caller's buffer.
//
// When the networks do not all fit whole (a caller whose buffer is too small for the whole list), every
// element block is cut after the last element that decides the security the adapter class reads (a WPA
// or RSN element of at most 40 bytes), which changes nothing it decodes; if they still do not fit, the
// weakest networks are dropped, so a short buffer loses the faintest networks rather than arbitrary
// ones. Kept networks stay in the driver's order.

#include "platform/wlan/IWlanBackend.h"
#include "platform/wlan/NdisLayout.h"

#include <cstddef>
#include <vector>

class CBssidListWriter {
public:
    // Writes the list into out (capacity bytes, at least 4) and returns the bytes written.
    static size_t Write(const std::vector<WlanBss>& list, BYTE* out, size_t capacity);

    // The element block cut after its last security-deciding element (the 12 fixed bytes at least).
    static std::vector<BYTE> TrimElements(const std::vector<BYTE>& ies);

    static size_t EntrySize(const WlanBss& bss) { return kEntryFixedSize + bss.ies.size(); }

    // The bytes of the whole list, every network with its whole element block.
    static size_t WholeSize(const std::vector<WlanBss>& list);

private:
    static void WriteEntry(const WlanBss& bss, BYTE* out);
    static std::vector<size_t> StrongestThatFit(const std::vector<WlanBss>& list, size_t room);
};
