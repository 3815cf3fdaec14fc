/*
 * Implements the Win32 device calls for the two NDIS devices on top of an IWlanBackend. Opening a
 * device asks the current backend for permission and stores it in a shared table under a new
 * handle; a control call looks the handle up, decodes the request bytes, asks that backend and
 * encodes the answer. Requests name their adapter by a token, which must be obtained from
 * NdisDeviceNameToken beforehand. Failures leave their code in a per-thread last error, which
 * successful calls do not reset.
 */
#include "platform/wlan/NdisApi.h"

#include "platform/wlan/CBssidListWriter.h"
#include "platform/wlan/NdisLayout.h"
#include "platform/wlan/WlanBackends.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

enum class DeviceKind { Uio, Nds };

// An open device keeps the backend it was opened on, so a backend a test installs later does not
// answer for handles opened before it.
struct OpenDevice {
    DeviceKind kind;
    std::shared_ptr<IWlanBackend> backend;
};

// Distinct adapter names are few (the machine's interfaces and the saved setting); the bound keeps a
// caller that invents names from growing the table without end.
constexpr size_t kMaxNameTokens = 4096;

// The mutex guards all the other members. Names are only ever appended, so a token stays valid
// once given out. Handles count up from nextHandle and are not reused, so a closed handle does not
// come to mean a device opened later.
struct DeviceTable {
    std::mutex mutex;
    std::map<uintptr_t, OpenDevice> devices;
    uintptr_t nextHandle = 0x1000;
    std::vector<WString> names;
};

// Never destroyed: the adapter object is a global that closes its handle in its own destructor, which
// may run after any function-local static made later than it.
DeviceTable& Table()
{
    static DeviceTable* table = new DeviceTable;
    return *table;
}

// Kept per thread, as in Win32, so a failure on one thread does not change what another reads.
thread_local DWORD lastError = ERROR_SUCCESS;

// Returns FALSE in every case, so a caller can set the error and fail in one return statement.
BOOL Fail(LONG error)
{
    lastError = static_cast<DWORD>(error);
    return FALSE;
}

// Copies the entry while the lock is held. The copy shares ownership of the backend, so a request
// can go on without the lock even if another thread closes the handle meanwhile.
bool FindDevice(HANDLE handle, OpenDevice* device)
{
    DeviceTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.devices.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.devices.end())
        return false;
    *device = it->second;
    return true;
}

bool NameFromToken(DWORD token, WString* name)
{
    DeviceTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Tokens are positions counted from 1, so token 1 is names[0], and 0 stands for no name.
    if (token == 0 || token > table.names.size())
        return false;
    *name = table.names[token - 1];
    return true;
}

// Compares whole names, case included. A shorter name ends the loop at its terminator, so nothing
// beyond it is read; the last test refuses a longer one.
bool IsDeviceName(const WCHAR* name, const char* device)
{
    size_t i = 0;
    for (; device[i] != 0; ++i)
        if (name[i] != static_cast<WCHAR>(device[i]))
            return false;
    return name[i] == 0;
}

// Writes each name with a terminating null and one more null after the last. For the names A and
// BC that is 2 + 3 + 1 = 6 characters; an empty list is a single null.
BOOL WriteAdapterNames(IWlanBackend& backend, BYTE* out, DWORD outSize, DWORD* returned)
{
    std::vector<WString> names;
    LONG error = ERROR_GEN_FAILURE;
    if (!backend.ListAdapters(&names, &error))
        return Fail(error);
    size_t needed = sizeof(WCHAR);
    for (const WString& name : names)
        needed += (name.size() + 1) * sizeof(WCHAR);
    // The full size is worked out before anything is written, so a buffer that is too small is
    // left untouched. The size needed is not reported to the caller.
    if (out == nullptr || outSize < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    size_t pos = 0;
    auto put = [&](WCHAR c) {
        PutU16LE(out + pos, c);
        pos += sizeof(WCHAR);
    };
    for (const WString& name : names) {
        for (WCHAR c : name)
            put(c);
        put(0);
    }
    put(0);
    *returned = static_cast<DWORD>(pos);
    return TRUE;
}

// Expects out to be non-null, which SendOidRequest checks. Each case tests the buffer size before
// it asks the backend, so the writes that follow stay inside the buffer.
BOOL AnswerQuery(IWlanBackend& backend, DWORD oid, const WString& adapter, BYTE* out, DWORD outSize, DWORD* returned)
{
    LONG error = ERROR_GEN_FAILURE;
    switch (oid) {
    case OID_GEN_PHYSICAL_MEDIUM: {
        DWORD medium = 0;
        if (outSize < kOidRequestSize)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        if (!backend.QueryPhysicalMedium(adapter, &medium, &error))
            return Fail(error);
        PutU32LE(out + kOidRequestDataOffset, medium);
        *returned = kOidRequestSize;
        return TRUE;
    }
    case OID_802_11_BSSID: {
        std::array<BYTE, 6> mac{};
        bool associated = false;
        if (outSize < kBssidRequestSize)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        if (!backend.QueryAssociatedBssid(adapter, &mac, &associated, &error))
            return Fail(error);
        // Success with zero bytes returned is how the caller learns that there is no access point;
        // the buffer holds no address then.
        if (!associated) {
            *returned = 0;
            return TRUE;
        }
        std::memcpy(out + kOidRequestDataOffset, mac.data(), mac.size());
        *returned = kBssidRequestSize;
        return TRUE;
    }
    case OID_802_11_BSSID_LIST: {
        std::vector<WlanBss> list;
        if (outSize < kOidRequestSize)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        if (!backend.QueryBssidList(adapter, &list, &error))
            return Fail(error);
        // A buffer short of the whole list gets the part that fits and the size the whole one needs, so
        // that the caller can ask again with a buffer as large as that.
        const size_t room = outSize - kOidRequestDataOffset;
        // Both sizes include the request header. They are compared after the write, so the entries
        // that fit are delivered even when the call ends in ERROR_MORE_DATA.
        const size_t needed = kOidRequestDataOffset + CBssidListWriter::WholeSize(list);
        size_t written = CBssidListWriter::Write(list, out + kOidRequestDataOffset, room);
        if (needed > outSize) {
            *returned = static_cast<DWORD>(std::min<size_t>(needed, UINT32_MAX));
            return Fail(ERROR_MORE_DATA);
        }
        *returned = static_cast<DWORD>(kOidRequestDataOffset + written);
        return TRUE;
    }
    default:
        return Fail(ERROR_NOT_SUPPORTED);
    }
}

// Reads the OID and the adapter token from the request header, then either starts a scan or passes
// a query on to AnswerQuery. A token that was never given out, 0 included, ends in
// ERROR_INVALID_PARAMETER.
BOOL SendOidRequest(IWlanBackend& backend, DWORD code, const BYTE* in, DWORD inSize, BYTE* out, DWORD outSize,
                    DWORD* returned)
{
    if (in == nullptr || inSize < kOidRequestSize)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD oid = GetU32LE(in + kOidRequestOidOffset);
    DWORD token = GetU32LE(in + kOidRequestNameOffset);
    WString adapter;
    if (!NameFromToken(token, &adapter))
        return Fail(ERROR_INVALID_PARAMETER);
    // A scan is the one value that can be set. It returns no data, so this path does not need an
    // output buffer.
    if (code == IOCTL_NDISUIO_SET_OID_VALUE) {
        if (oid != OID_802_11_BSSID_LIST_SCAN)
            return Fail(ERROR_NOT_SUPPORTED);
        LONG error = ERROR_GEN_FAILURE;
        if (!backend.RequestScan(adapter, &error))
            return Fail(error);
        *returned = 0;
        return TRUE;
    }
    if (out == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    // The header is read before the answer is written: callers pass one buffer as input and output.
    if (out != in)
        std::memcpy(out, in, std::min<size_t>(kOidRequestDataOffset, outSize));
    return AnswerQuery(backend, oid, adapter, out, outSize, returned);
}

} // namespace

// Opens one of two fixed device names; the unnamed parameters are ignored. The backend is asked
// before the table is locked, so the lock is held only to add the entry.
HANDLE CreateFileW(const WCHAR* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE)
{
    if (name == nullptr) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    DeviceKind kind;
    if (IsDeviceName(name, "UIO1:"))
        kind = DeviceKind::Uio;
    else if (IsDeviceName(name, "NDS0:"))
        kind = DeviceKind::Nds;
    else {
        Fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<IWlanBackend> backend = CurrentWlanBackend();
    // Starts with a default because CanOpenDriver reports no code of its own. A missing backend
    // ends in the same ERROR_FILE_NOT_FOUND.
    LONG error = ERROR_FILE_NOT_FOUND;
    bool opened = backend && (kind == DeviceKind::Uio ? backend->CanOpenDriver() : backend->OpenAdapterList(&error));
    if (!opened) {
        Fail(error);
        return INVALID_HANDLE_VALUE;
    }
    DeviceTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    uintptr_t id = table.nextHandle++;
    table.devices[id] = OpenDevice{kind, std::move(backend)};
    return reinterpret_cast<HANDLE>(id);
}

// Each device kind accepts only its own control codes; a valid code sent to the other kind gives
// ERROR_NOT_SUPPORTED. The last parameter is ignored and the answer is complete on return.
BOOL DeviceIoControl(HANDLE handle, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* bytesReturned,
                     void*)
{
    OpenDevice device;
    if (!FindDevice(handle, &device))
        return Fail(ERROR_INVALID_HANDLE);
    DWORD returned = 0;
    BOOL ok = FALSE;
    if (device.kind == DeviceKind::Nds && code == IOCTL_NDIS_GET_ADAPTER_NAMES)
        ok = WriteAdapterNames(*device.backend, static_cast<BYTE*>(out), outSize, &returned);
    else if (device.kind == DeviceKind::Uio &&
             (code == IOCTL_NDISUIO_QUERY_OID_VALUE || code == IOCTL_NDISUIO_SET_OID_VALUE))
        ok = SendOidRequest(*device.backend, code, static_cast<const BYTE*>(in), inSize, static_cast<BYTE*>(out),
                            outSize, &returned);
    else
        ok = Fail(ERROR_NOT_SUPPORTED);
    // The count is also passed on with ERROR_MORE_DATA, where it is the size to ask for next time.
    // When ok is false, Fail has just set lastError, so the test does not see an older code. Other
    // failures leave *bytesReturned alone.
    if ((ok || lastError == static_cast<DWORD>(ERROR_MORE_DATA)) && bytesReturned)
        *bytesReturned = returned;
    return ok;
}

// Removes the table's share of the backend; a request still running keeps its own. Closing the
// same handle twice fails the second time with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE handle)
{
    DeviceTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.devices.erase(reinterpret_cast<uintptr_t>(handle)) == 0)
        return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

// Returns the same token for equal names, adding a name only when it is new. A null name or a new
// name for a full table gives 0, which later requests refuse.
DWORD NdisDeviceNameToken(const WCHAR* name)
{
    if (name == nullptr)
        return 0;
    WString text(name);
    DeviceTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The search and the insertion happen under one lock, so two threads asking for the same new
    // name cannot add it twice.
    for (size_t i = 0; i < table.names.size(); ++i)
        if (table.names[i] == text)
            return static_cast<DWORD>(i + 1);
    if (table.names.size() >= kMaxNameTokens)
        return 0;
    table.names.push_back(std::move(text));
    return static_cast<DWORD>(table.names.size());
}
