#include "platform/gnss/GpsBackends.h"

std::unique_ptr<IGpsBackend> CreateGpsBackend(const PlatformOptions&)
{
    return nullptr;
}
