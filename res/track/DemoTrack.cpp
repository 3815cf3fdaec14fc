// Registers the embedded demo track where the GPS layer's sim backend looks for it.

#include "platform/gnss/CGpsTrack.h"
#include "platform/sys/Resources.h"

#include <cstdint>
#include <span>

extern const std::span<const uint8_t> kDemoTrackBytes;

namespace {

const bool registered = [] {
    RegisterResource(ResourceType::Data, kDemoTrackResource, kDemoTrackBytes);
    return true;
}();

} // namespace
