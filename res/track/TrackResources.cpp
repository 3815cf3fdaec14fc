/*
 * Hands the demo track's embedded bytes to the resource registry under the id IDR_DEMO_TRACK.
 */
#include "res/track/TrackResources.h"

#include "platform/sys/Resources.h"

#include <cstdint>
#include <span>

extern const std::span<const uint8_t> kDemoTrackBytes;

void RegisterTrackResources()
{
    RegisterResource(ResourceType::Data, IDR_DEMO_TRACK, kDemoTrackBytes);
}
