/*
 * Checks that a channel survives the way from the driver's frequency to the number the program
 * stores and back. The first test sends the centre frequencies through ChannelFromDsConfig and
 * reads the result with ChannelOf; the second starts from stored numbers, including ones that
 * belong to no band.
 */
#include "wifi/WifiChannel.h"

#include "wifi/CBssidListDecoder.h"

#include <gtest/gtest.h>

namespace {

// The range includes both ends, and frequencyMhz gives the expected centre of a channel in it.
struct Band {
    WifiBand band;
    uint32_t first;
    uint32_t last;
    uint32_t (*frequencyMhz)(uint32_t channel);
};

// Every channel of the three bands, decoded from its centre frequency as a driver reports it (kHz), reads
// back as its own number, band and frequency.
TEST(WifiChannelTest, EveryChannelOfTheThreeBandsReadsBackFromItsFrequency)
{
    const Band bands[] = {
        {WifiBand::Band2_4GHz, 1, 14, [](uint32_t c) { return c == 14 ? 2484u : 2407u + 5 * c; }},
        {WifiBand::Band5GHz, 1, 177, [](uint32_t c) { return 5000u + 5 * c; }},
        // 6 GHz channel 2 lies below channel 1.
        {WifiBand::Band6GHz, 1, 233, [](uint32_t c) { return c == 2 ? 5935u : 5950u + 5 * c; }},
    };
    for (const Band& band : bands) {
        for (uint32_t channel = band.first; channel <= band.last; ++channel) {
            const uint32_t mhz = band.frequencyMhz(channel);
            // The stored number is rounded down, so ChannelOf has to restore the remainder: 5180
            // MHz is stored as 554, and 2407 + 5 * 554 is only 5177.
            const WifiChannel read = ChannelOf(CBssidListDecoder::ChannelFromDsConfig(mhz * 1000));
            EXPECT_EQ(read.band, band.band) << mhz << " MHz";
            EXPECT_EQ(read.number, channel) << mhz << " MHz";
            EXPECT_EQ(read.frequencyMhz, mhz) << mhz << " MHz";
        }
    }
}

TEST(WifiChannelTest, ChannelNumbersFromTheDriverAndUnknownValuesStayAsStored)
{
    struct Case {
        uint32_t stored;
        WifiBand band;
        const char* text;
    };
    // Channel 14 is stored as 14 or, from its frequency, as 15. The first 5 GHz channel is stored
    // as 519, so 518 is unknown, as is 700, between 695 for channel 177 and 705 for 6 GHz channel
    // 2.
    for (Case c :
         {Case{6, WifiBand::Band2_4GHz, "6"}, Case{14, WifiBand::Band2_4GHz, "14"},
          Case{15, WifiBand::Band2_4GHz, "14"}, Case{554, WifiBand::Band5GHz, "36"}, Case{0, WifiBand::Unknown, "0"},
          Case{16, WifiBand::Unknown, "16"}, Case{518, WifiBand::Unknown, "518"}, Case{700, WifiBand::Unknown, "700"},
          Case{858512, WifiBand::Unknown, "858512"}}) {
        EXPECT_EQ(ChannelOf(c.stored).band, c.band) << c.stored;
        EXPECT_EQ(ChannelText(c.stored), c.text) << c.stored;
    }
    EXPECT_EQ(ChannelOf(700).frequencyMhz, 0u);
    EXPECT_STREQ(BandText(ChannelOf(554).band), "5 GHz");
}

} // namespace
