#pragma once
// The channel people know, from the channel number the decoder stores. The decoder keeps a driver's
// DSConfig of 14 or less as it is and turns a centre frequency into (kHz - 2407000) / 5000, which is the
// right number in the 2.4 GHz band up to channel 13 only: 2484 MHz (channel 14) gives 15, 5 GHz channel c
// gives 518 + c and 6 GHz channel c gives 708 + c. Stored values stay as the decoder makes them (log files
// and the merge rely on them); every text people read converts them here.

#include <cstdint>
#include <string>

enum class WifiBand : uint8_t {
    Unknown, // a value no channel of the three bands gives: shown as stored
    Band2_4GHz,
    Band5GHz,
    Band6GHz,
};

struct WifiChannel {
    WifiBand band = WifiBand::Unknown;
    uint32_t number = 0;       // the channel within its band, or the stored value when the band is unknown
    uint32_t frequencyMhz = 0; // the channel's centre frequency; 0 when the band is unknown
};

constexpr WifiChannel ChannelOf(uint32_t stored)
{
    if (stored >= 1 && stored <= 13)
        return {WifiBand::Band2_4GHz, stored, 2407 + 5 * stored};
    if (stored == 14 || stored == 15)
        return {WifiBand::Band2_4GHz, 14, 2484};
    if (stored >= 519 && stored <= 695)
        return {WifiBand::Band5GHz, stored - 518, 5000 + 5 * (stored - 518)};
    // 5935 MHz, 6 GHz channel 2, lies below channel 1 and gives 705.
    if (stored == 705)
        return {WifiBand::Band6GHz, 2, 5935};
    if (stored >= 709 && stored <= 708 + 233)
        return {WifiBand::Band6GHz, stored - 708, 5950 + 5 * (stored - 708)};
    return {WifiBand::Unknown, stored, 0};
}

// The channel number as people read it: "6", "14", "36".
inline std::string ChannelText(uint32_t stored)
{
    return std::to_string(ChannelOf(stored).number);
}

// The band as people name it: "2.4 GHz", "5 GHz", "6 GHz", or "" when unknown.
constexpr const char* BandText(WifiBand band)
{
    switch (band) {
    case WifiBand::Band2_4GHz:
        return "2.4 GHz";
    case WifiBand::Band5GHz:
        return "5 GHz";
    case WifiBand::Band6GHz:
        return "6 GHz";
    case WifiBand::Unknown:
        break;
    }
    return "";
}
