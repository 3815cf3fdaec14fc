/*
 * Appends a private copy of the wave bytes, stamped with GetTickCount(), on each call, so entries
 * outlive the caller's buffer and stay in call order.
 */
#include "platform/sys/CRecordingSound.h"

#include "platform/sys/Clock.h"

void CRecordingSound::Play(std::span<const uint8_t> waveFile)
{
    m_sounds.push_back({GetTickCount(), std::vector<uint8_t>(waveFile.begin(), waveFile.end())});
}

void CRecordingSound::PlayResource(int resourceId, std::span<const uint8_t> waveFile)
{
    m_sounds.push_back({GetTickCount(), std::vector<uint8_t>(waveFile.begin(), waveFile.end()), resourceId});
}
