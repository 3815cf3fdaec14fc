#include "platform/display/CSdlSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

void PutLE(std::vector<uint8_t>* bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A mono 16-bit PCM WAVE file of the given number of silent samples.
std::vector<uint8_t> MakeWave(uint32_t frequency, uint32_t samples)
{
    std::vector<uint8_t> wave;
    auto tag = [&](const char* t) { wave.insert(wave.end(), t, t + 4); };
    tag("RIFF");
    PutLE(&wave, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(&wave, 16, 4);
    PutLE(&wave, 1, 2); // PCM
    PutLE(&wave, 1, 2); // mono
    PutLE(&wave, frequency, 4);
    PutLE(&wave, frequency * 2, 4);
    PutLE(&wave, 2, 2);
    PutLE(&wave, 16, 2);
    tag("data");
    PutLE(&wave, samples * 2, 4);
    wave.resize(wave.size() + samples * 2, 0);
    return wave;
}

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

} // namespace
