#pragma once

#include <cstdint>
#include <span>

// Where sounds go: the screen's audio device, or a recorder in tests and headless runs. Play starts a
// WAVE file's sound and returns at once; a newer sound cuts off the one still playing.
class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    virtual void Play(std::span<const uint8_t> waveFile) = 0;
    // A WAVE resource's sound; outputs that keep a record of what played also keep its id.
    virtual void PlayResource(int /*resourceId*/, std::span<const uint8_t> waveFile) { Play(waveFile); }
};
