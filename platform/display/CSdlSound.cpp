/*
 * Decodes a WAVE file held in memory and queues its samples on an SDL audio device that stays open
 * between calls. Play starts the audio subsystem on first use, and OpenFor reuses or reopens the
 * device. A failure of either sets m_audioUnavailable, which makes later calls return at once.
 */
#include "platform/display/CSdlSound.h"

#include <SDL.h>

#include <climits>

CSdlSound::~CSdlSound()
{
    // The device is closed before the subsystem it depends on is shut down.
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_audioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CSdlSound::Play(std::span<const uint8_t> waveFile)
{
    // SDL takes the size as an int, so a larger file is refused before the cast below.
    if (m_audioUnavailable || waveFile.empty() || waveFile.size() > INT_MAX)
        return;
    if (!m_audioInitialised) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_audioUnavailable = true;
            return;
        }
        m_audioInitialised = true;
    }
    // SDL checks the WAVE file's chunks itself; a file it cannot read plays nothing.
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(waveFile.data(), static_cast<int>(waveFile.size()));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &format, &samples, &length) == nullptr)
        return;
    if (OpenFor(format.freq, format.format, format.channels)) {
        SDL_ClearQueuedAudio(m_device);
        // SDL copies the samples into its queue, so they can be freed below while the sound still
        // plays.
        SDL_QueueAudio(m_device, samples, length);
        // A newly opened device starts paused and stays silent until this call.
        SDL_PauseAudioDevice(m_device, 0);
    }
    SDL_FreeWAV(samples);
}

bool CSdlSound::OpenFor(int frequency, uint16_t format, uint8_t channels)
{
    if (m_device != 0 && frequency == m_frequency && format == m_format && channels == m_channels)
        return true;
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        // Zero marks the device as closed, so a failed reopening leaves nothing for the destructor
        // to close again.
        m_device = 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = format;
    wanted.channels = channels;
    wanted.samples = 1024;
    // No changes allowed: SDL converts to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0) {
        m_audioUnavailable = true;
        return false;
    }
    m_frequency = frequency;
    m_format = format;
    m_channels = channels;
    return true;
}
