/*
 * Registers the embedded chime as a Wave resource, to be found by its id.
 */
#include "res/sound/SoundResources.h"

#include "platform/sys/Resources.h"

#include <cstdint>
#include <span>

extern const std::span<const uint8_t> kChimeWave;

void RegisterSoundResources()
{
    RegisterResource(ResourceType::Wave, IDR_WAVE_NEW_OPEN_NETWORK, kChimeWave);
}
