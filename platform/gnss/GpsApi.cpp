#include "platform/gnss/GpsApi.h"

#include "platform/gnss/GpsBackends.h"

#include <memory>
#include <mutex>
#include <set>

namespace {

struct GpsDevice {
    std::unique_ptr<IGpsBackend> backend;
};

// Handles are checked against the open devices, so a closed or foreign handle is refused instead of
// being followed.
struct DeviceTable {
    std::mutex lock;
    std::set<GpsDevice*> open;
    GpsBackendFactory factory;
};

DeviceTable& Devices()
{
    // Never destroyed: the GPS source is a global that closes its device in its own destructor, which may
    // run after any function-local static made later than it.
    static DeviceTable* table = new DeviceTable;
    return *table;
}

std::unique_ptr<IGpsBackend> NewBackend()
{
    GpsBackendFactory factory;
    {
        std::lock_guard guard(Devices().lock);
        factory = Devices().factory;
    }
    return factory ? factory() : CreateGpsBackend(GetPlatformOptions());
}

} // namespace

void SetGpsBackendFactory(GpsBackendFactory factory)
{
    std::lock_guard guard(Devices().lock);
    Devices().factory = std::move(factory);
}

void* GPSOpenDevice(void*, void*, const WCHAR*, DWORD)
{
    std::unique_ptr<IGpsBackend> backend = NewBackend();
    if (!backend)
        return nullptr;
    auto* device = new GpsDevice{std::move(backend)};
    std::lock_guard guard(Devices().lock);
    Devices().open.insert(device);
    return device;
}

DWORD GPSGetPosition(void* handle, GPS_POSITION* position, DWORD maximumAge, DWORD)
{
    if (!position || position->dwVersion != GPS_VERSION_1 || position->dwSize != GPS_POSITION_SIZE)
        return ERROR_INVALID_PARAMETER;
    auto* device = static_cast<GpsDevice*>(handle);
    std::lock_guard guard(Devices().lock);
    if (!Devices().open.contains(device))
        return ERROR_INVALID_HANDLE;
    GpsReport report;
    bool known = device->backend->LatestReport(&report);
    return FillGpsPosition(known ? &report : nullptr, maximumAge, position);
}

DWORD GPSCloseDevice(void* handle)
{
    auto* device = static_cast<GpsDevice*>(handle);
    {
        std::lock_guard guard(Devices().lock);
        if (Devices().open.erase(device) == 0)
            return ERROR_INVALID_HANDLE;
    }
    delete device;
    return ERROR_SUCCESS;
}
