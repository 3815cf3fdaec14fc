#pragma once
// The neighbourhood and the track of the whole-drive tests.

#include <array>

// Four networks from the start, one more at 4 s and one at 20 s, all open ones but the secured two.
inline constexpr const char* kScenario =
    "adapter wlan0 wireless\n"
    "network 00:1a:2b:00:00:01 ssid=\"Corner-Open\" channel=6 signal=-48\n"
    "network 00:1a:2b:00:00:02 ssid=\"Home-WPA2\" channel=11 privacy=on ie=rsn "
    "signal=-60\n"
    "network 00:1a:2b:00:00:03 ssid=\"Old-WEP\" channel=1 privacy=on signal=-75\n"
    "network 02:1a:2b:00:00:04 ssid=\"Laptop-Peer\" channel=3 mode=adhoc signal=-66\n"
    "network 00:1a:2b:00:00:05 ssid=\"Late-Open\" channel=9 signal=4s:-70,900s:-70\n"
    "network 00:1a:2b:00:00:06 ssid=\"Bus-Stop\" channel=1 signal=20s:-58,900s:-58\n";
inline constexpr const char* kTrack = "quendal-track 1\nline 0 900000 500 47.4979 19.0402 47.5000 19.0500 1.1 7 10 1\n";
inline constexpr std::array<const char*, 6> kNames = {"Corner-Open", "Home-WPA2", "Old-WEP",
                                                      "Laptop-Peer", "Late-Open", "Bus-Stop"};
