#include "platform/display/CSdlSound.h"

#include "platform/base/Gcc12FalsePositives.h"
#include "platform/base/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

GCC_12_FALSE_POSITIVES_BEGIN
// A mono 16-bit PCM WAVE file of the given number of silent samples.
std::vector<uint8_t> MakeWave(uint32_t frequency, uint32_t samples)
{
    std::vector<uint8_t> wave;
    auto tag = [&](const char* t) { wave.insert(wave.end(), t, t + 4); };
    tag("RIFF");
    AppendLE<uint32_t>(&wave, 36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    AppendLE<uint32_t>(&wave, 16);
    AppendLE<uint16_t>(&wave, 1); // PCM
    AppendLE<uint16_t>(&wave, 1); // mono
    AppendLE<uint32_t>(&wave, frequency);
    AppendLE<uint32_t>(&wave, frequency * 2);
    AppendLE<uint16_t>(&wave, 2);
    AppendLE<uint16_t>(&wave, 16);
    tag("data");
    AppendLE<uint32_t>(&wave, samples * 2);
    wave.resize(wave.size() + samples * 2, 0);
    return wave;
}
GCC_12_FALSE_POSITIVES_END

TEST(CSdlSoundTest, PlaysGoodFilesAndShrugsOffDamagedOnes)
{
    // SDL's silent driver: the device opens and takes samples on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CSdlSound sound;
    std::vector<uint8_t> good = MakeWave(22050, 2205);
    sound.Play(good);
    EXPECT_EQ(sound.OpenFrequency(), 22050);
    sound.Play(MakeWave(44100, 100));
    EXPECT_EQ(sound.OpenFrequency(), 44100) << "another format reopens the device";

    const std::vector<std::vector<uint8_t>> unreadable = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 20),
        std::vector<uint8_t>(300, 0xA5),
    };
    for (const auto& bytes : unreadable) {
        sound.Play(bytes);
        EXPECT_EQ(sound.OpenFrequency(), 44100) << "a file that cannot be read leaves the device as it was";
    }

    // A data chunk that claims far more bytes than follow plays the samples that are there.
    std::vector<uint8_t> lyingLength = good;
    lyingLength[40] = 0xFF;
    lyingLength[41] = 0xFF;
    lyingLength[42] = 0xFF;
    lyingLength[43] = 0x7F;
    sound.Play(lyingLength);
    EXPECT_EQ(sound.OpenFrequency(), 22050);
}

TEST(CSdlSoundTest, WithoutAnAudioDeviceSoundsAreDroppedSilently)
{
    // A driver that does not exist stands for a machine without audio: SDL's audio cannot start.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    CSdlSound sound;
    sound.Play(MakeWave(22050, 2205));
    sound.Play(MakeWave(22050, 2205));
    EXPECT_EQ(sound.OpenFrequency(), 0);
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
