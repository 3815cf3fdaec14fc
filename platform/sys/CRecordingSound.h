#pragma once

#include "platform/sys/ISoundOutput.h"

#include <cstdint>
#include <vector>

// Keeps every sound it is asked to play, with the tick count at which it started, instead of playing it.
class CRecordingSound final : public ISoundOutput {
public:
    struct Played {
        uint32_t tick;
        std::vector<uint8_t> wave;
        int resourceId = 0; // 0 for a sound not played from a resource
    };

    void Play(std::span<const uint8_t> waveFile) override;
    void PlayResource(int resourceId, std::span<const uint8_t> waveFile) override;
    const std::vector<Played>& Sounds() const { return m_sounds; }
    void Clear() { m_sounds.clear(); }

private:
    std::vector<Played> m_sounds;
};
