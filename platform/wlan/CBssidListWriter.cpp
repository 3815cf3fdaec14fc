/*
 * Serialises networks into a buffer of limited size. Write measures the whole list, trims the
 * element blocks if it is too big, lets StrongestThatFit choose the entries and has WriteEntry lay
 * them end to end. EntrySize serves the choice, the length field and the step to the next entry,
 * so it must match what WriteEntry fills.
 */
#include "platform/wlan/CBssidListWriter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

bool DecidesSecurity(const BYTE* element, size_t total)
{
    static constexpr BYTE kWpaPrefix[4] = {0x00, 0x50, 0xF2, 0x01};
    // total counts the two header bytes as well, so the longest body accepted is 38 bytes.
    if (total > 40)
        return false;
    BYTE id = element[0];
    BYTE len = element[1];
    // The length is tested before the compare, which keeps memcmp inside the element.
    if (id == kIeIdVendor && len >= 4 && std::memcmp(element + 2, kWpaPrefix, 4) == 0)
        return true;
    return id == kIeIdRsn;
}

std::vector<WlanBss> WithTrimmedElements(const std::vector<WlanBss>& list)
{
    std::vector<WlanBss> trimmed = list;
    for (WlanBss& bss : trimmed)
        bss.ies = CBssidListWriter::TrimElements(bss.ies);
    return trimmed;
}

} // namespace

std::vector<BYTE> CBssidListWriter::TrimElements(const std::vector<BYTE>& ies)
{
    if (ies.size() < kIeFixedBytes)
        return ies;
    size_t keep = kIeFixedBytes;
    size_t pos = kIeFixedBytes;
    while (ies.size() - pos >= 2) {
        size_t total = 2 + ies[pos + 1];
        if (total > ies.size() - pos)
            break;
        // keep moves only at a deciding element, so whatever stands before it survives: 12 fixed
        // bytes, a 6-byte SSID, a 22-byte RSN and a 30-byte other element are cut to 40.
        if (DecidesSecurity(&ies[pos], total))
            keep = pos + total;
        pos += total;
    }
    return std::vector<BYTE>(ies.begin(), ies.begin() + static_cast<ptrdiff_t>(keep));
}

std::vector<size_t> CBssidListWriter::StrongestThatFit(const std::vector<WlanBss>& list, size_t room)
{
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort lets the earlier of two equally strong networks claim room first.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return list[a].signalDbm > list[b].signalDbm; });
    std::vector<size_t> kept;
    for (size_t index : order) {
        size_t size = EntrySize(list[index]);
        // Skips rather than stops, as a weaker but smaller entry may still fit: room 300 with
        // sizes 200, 150 and 90 keeps the first and third.
        if (size > room)
            continue;
        room -= size;
        kept.push_back(index);
    }
    // Sorting the indexes brings back the list's own order.
    std::sort(kept.begin(), kept.end());
    return kept;
}

size_t CBssidListWriter::WholeSize(const std::vector<WlanBss>& list)
{
    size_t whole = kListFirstEntryOffset;
    for (const WlanBss& bss : list)
        whole += EntrySize(bss);
    return whole;
}

size_t CBssidListWriter::Write(const std::vector<WlanBss>& list, BYTE* out, size_t capacity)
{
    if (capacity < kListFirstEntryOffset)
        return 0;
    size_t room = capacity - kListFirstEntryOffset;
    const size_t whole = WholeSize(list) - kListFirstEntryOffset;
    const std::vector<WlanBss> trimmed = whole > room ? WithTrimmedElements(list) : std::vector<WlanBss>();
    // The kept indexes refer to this list, so sizes and contents must be read from it, not from
    // the untrimmed one.
    const std::vector<WlanBss>& source = whole > room ? trimmed : list;
    std::vector<size_t> kept = StrongestThatFit(source, room);

    PutU32LE(out + kListItemsOffset, static_cast<uint32_t>(kept.size()));
    size_t pos = kListFirstEntryOffset;
    for (size_t index : kept) {
        WriteEntry(source[index], out + pos);
        pos += EntrySize(source[index]);
    }
    return pos;
}

void CBssidListWriter::WriteEntry(const WlanBss& bss, BYTE* out)
{
    // Fields that are not set below read as zero, whatever the caller's buffer held.
    std::memset(out, 0, kEntryFixedSize);
    // The length covers the fixed part and the elements, so a reader can step from entry to entry.
    PutU32LE(out + kEntryLengthOffset, static_cast<uint32_t>(EntrySize(bss)));
    std::copy(bss.mac.begin(), bss.mac.end(), out + kEntryMacOffset);
    PutU32LE(out + kEntrySsidLengthOffset, bss.ssidLength);
    std::copy(bss.ssid.begin(), bss.ssid.end(), out + kEntrySsidOffset);
    PutU32LE(out + kEntryPrivacyOffset, bss.privacy);
    PutU32LE(out + kEntryRssiOffset, bss.rssiField);
    PutU32LE(out + kEntryConfigurationOffset, 32); // Configuration.Length
    PutU32LE(out + kEntryDsConfigOffset, bss.dsConfig);
    PutU32LE(out + kEntryInfrastructureModeOffset, bss.infrastructureMode);
    PutU32LE(out + kEntryIeLengthOffset, static_cast<uint32_t>(bss.ies.size()));
    std::copy(bss.ies.begin(), bss.ies.end(), out + kEntryIesOffset);
}
