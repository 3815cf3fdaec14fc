#pragma once

#include "platform/sys/ISoundOutput.h"

#include <cstdint>

// Plays WAVE files through SDL's audio. The device is opened at the first sound and reopened only when
// a sound's format differs from the last one. Playing queues the decoded samples after clearing the
// queue, so a newer sound cuts off the one still playing. Without an audio device (a server, CI) sounds
// are dropped.
class CSdlSound final : public ISoundOutput {
public:
    CSdlSound() = default;
    CSdlSound(const CSdlSound&) = delete;
    CSdlSound& operator=(const CSdlSound&) = delete;
    ~CSdlSound() override;

    void Play(std::span<const uint8_t> waveFile) override;

    // The sample rate the device is open for; 0 while no device is open.
    int OpenFrequency() const { return m_device != 0 ? m_frequency : 0; }

private:
    // Opens the device for the given format unless it is open for it already; false without audio.
    bool OpenFor(int frequency, uint16_t format, uint8_t channels);

    bool m_audioInitialised = false;
    bool m_audioUnavailable = false;
    uint32_t m_device = 0;
    int m_frequency = 0;
    uint16_t m_format = 0;
    uint8_t m_channels = 0;
};
