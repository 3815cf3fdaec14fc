#pragma once
// The program's only gateway to the wireless hardware: one open handle to the NDIS user-mode I/O driver
// "UIO1:" for the whole run, adapter discovery through "NDS0:", the associated access point, scan
// requests and the decoding of the BSSID list. Adapters are named by their device name on every call;
// the object remembers no chosen adapter.
//
// Each driver conversation (request, reply and decoding) runs under the object's lock. GetAdapters and
// the scan operations hold it for their whole duration, GetPreferredMACAddress for its driver call only;
// IsWireless runs under GetAdapters' lock and takes none itself.

#include "platform/base/Types.h"
#include "platform/base/WString.h"
#include "platform/sys/CodePage.h"
#include "platform/wlan/NdisApi.h"
#include "wifi/ScanEntry.h"

#include <cstdio>
#include <mutex>
#include <tuple>
#include <vector>

class CWifiLurvane {
public:
    // Opens the driver once; a failed open is not retried, and every driver operation then fails cleanly.
    CWifiLurvane();
    ~CWifiLurvane();
    CWifiLurvane(const CWifiLurvane&) = delete;
    CWifiLurvane& operator=(const CWifiLurvane&) = delete;

    bool OpenDriver();
    void CloseDriver();

    // The wireless adapters' names joined by "," into buffer, zero-terminated, cut to the capacity when
    // needed. *size: in, the buffer's capacity in bytes (at least 2); out, the length in bytes (without
    // the terminator) of the list left in the buffer. True when the names could be read, also when none
    // is wireless (size 0).
    bool GetAdapters(WCHAR* buffer, DWORD* size);

    bool IsWireless(const WCHAR* adapter);

    // The MAC address of the access point the adapter is associated with. False when the driver call
    // failed; true otherwise, mac written only when the driver returned data.
    bool GetPreferredMACAddress(const WCHAR* adapter, BYTE* mac);

    // Asks the driver to start a new scan; true when it accepted the request.
    bool RefreshBSSIDs(const WCHAR* adapter);

    // Fetches the driver's BSSID list and decodes up to capacity / sizeof(ScanEntry) entries into
    // entries (capacity in bytes: 11264 holds 128). True when the list was fetched, possibly empty;
    // on a failed fetch *count is left as it was.
    bool GetBSSIDs(const WCHAR* adapter, ScanEntry* entries, DWORD capacity, DWORD* count);

    // The same for the whole list: entries grows to hold every entry, up to kMaxListEntries (those
    // beyond are left out and counted in the trace), and is never shrunk, so that a caller who keeps it
    // from one scan to the next allocates only when the neighbourhood grows.
    bool GetBSSIDs(const WCHAR* adapter, std::vector<ScanEntry>* entries, DWORD* count);

    // The trace hook: a printf-style format whose first argument is the operation's qualified name;
    // "%S" takes a wide adapter name. The line goes to the platform's trace sink.
    template <typename... Args> static void Trace(const char* format, Args... args);

private:
    // A wide name converted for the trace line, without touching the heap.
    struct TraceName {
        char text[200];
    };
    static TraceName TraceArg(const WCHAR* name);
    template <typename T> static T TraceArg(T value) { return value; }
    static const char* TracePass(const TraceName& name) { return name.text; }
    template <typename T> static T TracePass(T value) { return value; }
    static void TraceLine(const char* format, ...);
    static void WidenFormat(const char* format, char* out, size_t capacity);

    static bool IsExcludedName(WStringView name);
    bool ReadAdapterNames(HANDLE nds, WString* list);
    bool QueryList(const WCHAR* adapter, size_t* listBytes);
    DWORD DecodeList(size_t listBytes, ScanEntry* entries, size_t slots);
    size_t SlotsNeeded(size_t listBytes) const;

    std::mutex m_lock;
    HANDLE m_driver = INVALID_HANDLE_VALUE;
    // The list query's buffer, used under the lock: it starts at the driver's usual size and grows to
    // what the driver says the list needs (up to kMaxListRequestSize), and is kept for the next query.
    std::vector<BYTE> m_listRequest;
};

template <typename... Args> void CWifiLurvane::Trace(const char* format, Args... args)
{
    char narrowFormat[256];
    WidenFormat(format, narrowFormat, sizeof narrowFormat);
    auto converted = std::make_tuple(TraceArg(args)...);
    std::apply([&](const auto&... values) { TraceLine(narrowFormat, TracePass(values)...); }, converted);
}

extern CWifiLurvane theAdapter;
