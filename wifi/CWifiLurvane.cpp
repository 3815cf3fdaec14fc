/*
 * Sends requests to the NDIS user-mode driver and turns the replies into adapter names, a MAC
 * address or ScanEntry records. A request starts with the OID and a token for the adapter name,
 * and for queries the driver writes its answer over the same buffer. A list fetch has two stages:
 * QueryList fills m_listRequest and reports how many of its bytes are list, then a decoder walks
 * those bytes, both under one hold of m_lock. The mutex is not recursive, so helpers called with
 * it held must not lock it again.
 */
#include "wifi/CWifiLurvane.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/InitOrder.h"
#include "platform/sys/Trace.h"
#include "platform/wlan/NdisLayout.h"
#include "wifi/CBssidListDecoder.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>

// The constructor opens the driver during static initialisation, so whatever it uses, tracing
// included, must be ready earlier in the start-up order.
CWifiLurvane theAdapter QUENDAL_INIT_ORDER(QUENDAL_INIT_ADAPTER);

namespace {

constexpr const WCHAR kDriverName[] = u"UIO1:";
constexpr const WCHAR kAdapterNamesDevice[] = u"NDS0:";
constexpr const char* kExcludedNames[] = {"ASYNCMAC1", "IRSIR1", "L2TP1", "PPTP1", "RNDISFN1", "WWAN1", "XSC1_IRDA1"};
constexpr const char* kAlwaysWireless = "TIACXWLN1";
constexpr size_t kAdapterNamesBytes = 2048;

HANDLE OpenDevice(const WCHAR* name)
{
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Fills in the two header fields and nothing else, so callers zero the rest of the request
// themselves.
void PutRequestHeader(BYTE* request, DWORD oid, const WCHAR* adapter)
{
    PutU32LE(request + kOidRequestOidOffset, oid);
    PutU32LE(request + kOidRequestNameOffset, NdisDeviceNameToken(adapter));
}

// Evaluated as an argument of Trace, so the error code is read before the tracing itself can
// overwrite it.
int LastError()
{
    return static_cast<int>(GetLastError());
}

} // namespace

CWifiLurvane::CWifiLurvane()
{
    OpenDriver();
}

CWifiLurvane::~CWifiLurvane()
{
    CloseDriver();
}

bool CWifiLurvane::OpenDriver()
{
    // INVALID_HANDLE_VALUE is the closed state. A repeated open keeps the existing handle and
    // reports success, so no handle is leaked.
    if (m_driver != INVALID_HANDLE_VALUE) {
        Trace("%s: driver already opened!", "CWifiLurvane::OpenDriver");
        return true;
    }
    HANDLE driver = CreateFileW(kDriverName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (driver == INVALID_HANDLE_VALUE) {
        Trace("%s: failed to open NDISUIO driver. Err: %d", "CWifiLurvane::OpenDriver", LastError());
        return false;
    }
    m_driver = driver;
    Trace("%s: opened NDISUIO driver ok.", "CWifiLurvane::OpenDriver");
    return true;
}

// Takes no lock, so no other operation may be using the handle at that time.
void CWifiLurvane::CloseDriver()
{
    if (m_driver == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(m_driver);
    // Resetting the handle makes a second close do nothing and lets OpenDriver open the driver
    // again.
    m_driver = INVALID_HANDLE_VALUE;
    Trace("%s: closing driver.", "CWifiLurvane::CloseDriver");
}

bool CWifiLurvane::IsExcludedName(WStringView name)
{
    for (const char* excluded : kExcludedNames)
        if (EqualsIgnoringCase(name, excluded))
            return true;
    return false;
}

// Appends the wireless names to list and fails only when the names cannot be read; finding no
// wireless adapter is still success. Runs under GetAdapters' lock.
bool CWifiLurvane::ReadAdapterNames(HANDLE nds, WString* list)
{
    std::array<BYTE, kAdapterNamesBytes> names{};
    DWORD returned = 0;
    if (!DeviceIoControl(nds, IOCTL_NDIS_GET_ADAPTER_NAMES, nullptr, 0, names.data(), kAdapterNamesBytes, &returned,
                         nullptr))
        return false;
    // The multi-string is read within the bytes returned: a name without its terminator ends it.
    size_t units = std::min<size_t>(returned, kAdapterNamesBytes) / sizeof(WCHAR);
    // pos counts UTF-16 units, hence the doubling for byte offsets. With the units A B 0 C 0 0,
    // the first name ends at 2, the second starts at 3 and ends at 4, and the empty name at 5 ends
    // the list.
    size_t pos = 0;
    while (pos < units) {
        WString name;
        while (pos < units && GetU16LE(&names[pos * 2]) != 0)
            name += static_cast<WCHAR>(GetU16LE(&names[pos++ * 2]));
        if (pos >= units || name.empty())
            break;
        // Steps over the terminator before the filter below can skip the name; otherwise the next
        // pass would read an empty name there and drop the remaining adapters.
        ++pos;
        Trace("%s: found adapter %S...", "CWifiLurvane::GetAdapters", name.c_str());
        // The name check comes first, so an excluded adapter costs no driver query.
        if (IsExcludedName(name) || !IsWireless(name.c_str()))
            continue;
        // Testing the list rather than the position keeps skipped adapters from leaving stray
        // commas.
        if (!list->empty())
            *list += u',';
        *list += name;
        Trace("%s: adapter ok: %S...", "CWifiLurvane::GetAdapters", name.c_str());
    }
    return true;
}

bool CWifiLurvane::GetAdapters(WCHAR* buffer, DWORD* size)
{
    if (size == nullptr)
        return false;
    // Two bytes are the least that hold the terminator.
    if (buffer == nullptr || *size < 2) {
        *size = 0;
        return false;
    }
    Trace("%s starting...", "CWifiLurvane::GetAdapters");
    bool result = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        HANDLE nds = OpenDevice(kAdapterNamesDevice);
        // If opening or reading fails, buffer and *size stay as the caller passed them, so *size
        // means a list length only after a true result.
        if (nds != INVALID_HANDLE_VALUE) {
            WString list;
            result = ReadAdapterNames(nds, &list);
            if (result) {
                // The copy is cut to the buffer and always terminated; the size is the whole list's, so
                // that a caller can tell the list was cut.
                WStrCopy(buffer, *size / sizeof(WCHAR), list);
                *size = static_cast<DWORD>(list.size() * sizeof(WCHAR));
            }
            CloseHandle(nds);
        }
    }
    Trace("%s finished.", "CWifiLurvane::GetAdapters");
    return result;
}

bool CWifiLurvane::IsWireless(const WCHAR* adapter)
{
    Trace("%s starting...", "CWifiLurvane::IsWireless");
    // Answered without the driver, so this name counts as wireless even when the driver is not
    // open.
    if (adapter && EqualsIgnoringCase(adapter, kAlwaysWireless)) {
        Trace("adapter %S is hardcoded to be wireless", adapter);
        return true;
    }
    BYTE request[kOidRequestSize] = {};
    PutRequestHeader(request, OID_GEN_PHYSICAL_MEDIUM, adapter);
    DWORD returned = 0;
    // One buffer serves as input and output: the medium arrives in the data area behind the
    // header. An adapter that cannot answer the query counts as not wireless.
    if (!DeviceIoControl(m_driver, IOCTL_NDISUIO_QUERY_OID_VALUE, request, sizeof request, request, sizeof request,
                         &returned, nullptr)) {
        Trace("%s: cannot query adapter %S phys medium. Err: %d", "CWifiLurvane::IsWireless", adapter, LastError());
        return false;
    }
    if (GetU32LE(request + kOidRequestDataOffset) == NdisPhysicalMediumWirelessLan) {
        Trace("%s: adapter %S is wireless.", "CWifiLurvane::IsWireless", adapter);
        return true;
    }
    Trace("%s: adapter %S is not wireless.", "CWifiLurvane::IsWireless", adapter);
    return false;
}

bool CWifiLurvane::GetPreferredMACAddress(const WCHAR* adapter, BYTE* mac)
{
    Trace("%s starting...", "CWifiLurvane::GetPreferredMACAddress");
    BYTE request[kBssidRequestSize] = {};
    PutRequestHeader(request, OID_802_11_BSSID, adapter);
    DWORD returned = 0;
    BOOL ok;
    {
        // The request lives on the stack, so the lock is needed just for the shared driver handle.
        std::lock_guard<std::mutex> lock(m_lock);
        ok = DeviceIoControl(m_driver, IOCTL_NDISUIO_QUERY_OID_VALUE, request, sizeof request, request, sizeof request,
                             &returned, nullptr);
    }
    if (!ok) {
        Trace("%s finished: DeviceIoControl returned zero value. Err: %d", "CWifiLurvane::GetPreferredMACAddress",
              LastError());
        return false;
    }
    // A null mac takes the same branch as an empty reply. The result is true either way, so a
    // caller that must tell whether an address arrived has to preset mac.
    if (returned != 0 && mac != nullptr)
        std::memcpy(mac, request + kOidRequestDataOffset, 6);
    else
        Trace("DeviceIoControl returned zero bytes of data in %s", "CWifiLurvane::GetPreferredMACAddress");
    Trace("%s succeeded.", "CWifiLurvane::GetPreferredMACAddress");
    return true;
}

bool CWifiLurvane::RefreshBSSIDs(const WCHAR* adapter)
{
    std::lock_guard<std::mutex> lock(m_lock);
    BYTE request[kOidRequestSize] = {};
    PutRequestHeader(request, OID_802_11_BSSID_LIST_SCAN, adapter);
    DWORD returned = 0;
    // A set request, so there is no output buffer; the networks are fetched separately through
    // GetBSSIDs.
    if (!DeviceIoControl(m_driver, IOCTL_NDISUIO_SET_OID_VALUE, request, sizeof request, nullptr, 0, &returned,
                         nullptr)) {
        Trace("%s: failed. Err: %d", "CWifiLurvane::RefreshBSSIDs", LastError());
        return false;
    }
    Trace("%s: succeeded.", "CWifiLurvane::RefreshBSSIDs");
    return true;
}

// Asks for the list in the kept buffer. A driver that answers ERROR_MORE_DATA has said how large the
// whole list is: the buffer grows to that (with room for a few more networks) and the query is made
// again, a few times at most, since a live list can grow between two queries. A list larger than the
// bound is read as far as the bound's buffer holds it.
bool CWifiLurvane::QueryList(const WCHAR* adapter, size_t* listBytes)
{
    constexpr int kAttempts = 3;
    if (m_listRequest.size() < kBssidListRequestSize)
        m_listRequest.resize(kBssidListRequestSize);
    for (int attempt = 1;; ++attempt) {
        // The buffer is reused, so the header and the list's leading fields are wiped before each
        // attempt; an earlier reply's entry count cannot then pass for this one's.
        std::fill_n(m_listRequest.begin(), kOidRequestDataOffset + kListFirstEntryOffset, BYTE{0});
        PutRequestHeader(m_listRequest.data(), OID_802_11_BSSID_LIST, adapter);
        const DWORD size = static_cast<DWORD>(m_listRequest.size());
        DWORD returned = 0;
        if (DeviceIoControl(m_driver, IOCTL_NDISUIO_QUERY_OID_VALUE, m_listRequest.data(), size, m_listRequest.data(),
                            size, &returned, nullptr)) {
            *listBytes = std::min<size_t>(returned, size);
            break;
        }
        // Any error other than a too small buffer ends the query at once, leaving *listBytes
        // unset.
        if (GetLastError() != static_cast<DWORD>(ERROR_MORE_DATA)) {
            Trace("%s: failed to get list. Err: %d", "CWifiLurvane::GetBSSIDs", LastError());
            return false;
        }
        if (attempt == kAttempts || size >= kMaxListRequestSize) {
            Trace("%s: list of %d bytes read as far as %d bytes.", "CWifiLurvane::GetBSSIDs",
                  static_cast<int>(returned), static_cast<int>(size));
            *listBytes = size;
            break;
        }
        // Asking for at least size + 1 makes the buffer grow even when the driver reports no
        // larger size.
        const size_t needed = std::max<size_t>(returned, size + 1);
        Trace("%s: list needs %d bytes; asking again.", "CWifiLurvane::GetBSSIDs", static_cast<int>(needed));
        // A quarter is added as headroom: a need of 8000 bytes gives 10000, unless the bound is
        // lower. Resizing may move the buffer, so its address is taken afresh on each attempt.
        m_listRequest.resize(std::min(kMaxListRequestSize, needed + needed / 4));
    }
    *listBytes = *listBytes > kOidRequestDataOffset ? *listBytes - kOidRequestDataOffset : 0;
    return true;
}

// The slots the list can fill: as many as it states, but no more than its bytes can hold (an entry
// takes at least its fixed fields) nor than the bound.
size_t CWifiLurvane::SlotsNeeded(size_t listBytes) const
{
    // listBytes already excludes the request header, so it is measured from the data offset.
    CBssidListDecoder decoder(m_listRequest.data() + kOidRequestDataOffset, listBytes);
    // The comparison keeps the unsigned subtraction from wrapping when the reply is shorter than
    // the list's leading fields.
    const size_t fit = listBytes > kListFirstEntryOffset ? (listBytes - kListFirstEntryOffset) / kEntryFixedSize : 0;
    return std::min({size_t{decoder.NumberOfItems()}, fit, kMaxListEntries});
}

DWORD CWifiLurvane::DecodeList(size_t listBytes, ScanEntry* entries, size_t slots)
{
    CBssidListDecoder decoder(m_listRequest.data() + kOidRequestDataOffset, listBytes);
    Trace("%s: received %d entries.", "CWifiLurvane::GetBSSIDs", static_cast<int>(decoder.NumberOfItems()));
    DWORD decoded = 0;
    // The slot check comes before Next, so no entry is touched once the array is full, and zero
    // slots are fine even with a null array.
    while (decoded < slots && decoder.Next(&entries[decoded])) {
        Trace("%s: processed one entry.", "CWifiLurvane::GetBSSIDs");
        ++decoded;
    }
    // Reports entries lost for want of slots, not a decoder that stopped early: 130 stated entries
    // with 128 slots give 2 left out.
    if (decoded == slots && decoder.NumberOfItems() > decoded)
        Trace("%s: %d entries left out beyond %d.", "CWifiLurvane::GetBSSIDs",
              static_cast<int>(decoder.NumberOfItems() - decoded), static_cast<int>(slots));
    Trace("%s: returning.", "CWifiLurvane::GetBSSIDs");
    return decoded;
}

bool CWifiLurvane::GetBSSIDs(const WCHAR* adapter, ScanEntry* entries, DWORD capacity, DWORD* count)
{
    if (entries == nullptr) {
        if (count)
            *count = 0;
        Trace("%s: null pointer.", "CWifiLurvane::GetBSSIDs");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    size_t listBytes = 0;
    if (!QueryList(adapter, &listBytes))
        return false;
    // The division drops a partial entry: 200 bytes give 2 slots of 88 bytes.
    const DWORD decoded = DecodeList(listBytes, entries, capacity / sizeof(ScanEntry));
    if (count)
        *count = decoded;
    return true;
}

bool CWifiLurvane::GetBSSIDs(const WCHAR* adapter, std::vector<ScanEntry>* entries, DWORD* count)
{
    if (entries == nullptr) {
        if (count)
            *count = 0;
        Trace("%s: null pointer.", "CWifiLurvane::GetBSSIDs");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    size_t listBytes = 0;
    if (!QueryList(adapter, &listBytes))
        return false;
    const size_t slots = SlotsNeeded(listBytes);
    if (entries->size() < slots)
        entries->resize(slots);
    // Entries past the decoded count keep what an earlier scan left there, so *count marks the end
    // of the results, not the vector's size.
    const DWORD decoded = DecodeList(listBytes, entries->data(), std::min(slots, entries->size()));
    if (count)
        *count = decoded;
    return true;
}

// Returns the text by value so that it lives in Trace's tuple until the line has been formatted.
CWifiLurvane::TraceName CWifiLurvane::TraceArg(const WCHAR* name)
{
    TraceName converted{};
    if (name == nullptr) {
        std::strcpy(converted.text, "(null)");
        return converted;
    }
    // 64 units of UTF-16 take at most 192 bytes of UTF-8; longer names are cut for the trace line.
    size_t units = WStrLen(name, 64);
    // With an explicit length the conversion writes no terminator, so one byte of the buffer is
    // held back for it.
    int bytes = WideCharToMultiByte(CP_UTF8, name, static_cast<int>(units), converted.text,
                                    static_cast<int>(sizeof converted.text) - 1);
    // A failed conversion returns 0 and leaves an empty string.
    converted.text[bytes > 0 ? bytes : 0] = 0;
    return converted;
}

void CWifiLurvane::WidenFormat(const char* format, char* out, size_t capacity)
{
    size_t n = 0;
    for (size_t i = 0; format[i] != 0 && n + 1 < capacity; ++i) {
        // Wide names have already been converted to narrow text, so "adapter %S" must become
        // "adapter %s" before it reaches vsnprintf.
        bool wideName = format[i] == 'S' && i > 0 && format[i - 1] == '%';
        out[n++] = wideName ? 's' : format[i];
    }
    out[n] = 0;
}

void CWifiLurvane::TraceLine(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // Longer lines are cut to 1023 characters and still terminated.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Passing the finished line as an argument keeps percent signs inside it from being read as
    // format specifiers.
    PlatformTrace("%s", line);
}
