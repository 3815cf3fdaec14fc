#pragma once
// The program's sounds, embedded at build time.

// The chime for a newly found open network.
constexpr int IDR_WAVE_NEW_OPEN_NETWORK = 157;

// Registers the sounds with the platform's resources; the programs call it once at start-up.
void RegisterSoundResources();
