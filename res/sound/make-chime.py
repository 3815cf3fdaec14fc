#!/usr/bin/env python3
"""Writes chime.wav, the sound for a newly found open network: two bell-like notes, a fifth apart,
each fading away; mono, 8-bit unsigned PCM, 11025 samples per second, 1.25 seconds."""

import math
import struct
import sys
import wave

RATE = 11025
SECONDS = 1.25
NOTES = [(0.00, 1046.5), (0.16, 1568.0)]  # (start in seconds, frequency in Hz)


def sample(t):
    value = 0.0
    for start, frequency in NOTES:
        if t < start:
            continue
        age = t - start
        envelope = math.exp(-age * 4.0) * min(1.0, age * 400.0)
        # A quieter partial an octave up gives the note its bell colour.
        value += envelope * (math.sin(2 * math.pi * frequency * age) + 0.3 * math.sin(4 * math.pi * frequency * age))
    fade_out = min(1.0, (SECONDS - t) * 20.0)
    return 0.38 * value * fade_out


def main(path):
    frames = bytearray()
    for i in range(int(RATE * SECONDS)):
        frames.append(max(0, min(255, round(128 + 127 * sample(i / RATE)))))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "chime.wav")
