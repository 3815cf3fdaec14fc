/*
 * Parses scenario texts with CScenarioParser and checks the resulting networks and adapters, or
 * the error that names file, line and reason. One test follows a full network line into its BSS
 * fields and element block, and another asks CScenario for signal and range at chosen times. A
 * table of bad lines fixes the error texts, and the example in the documentation has to parse as
 * it stands.
 */
#include "platform/wlan/CScenarioParser.h"

#include "platform/wlan/NdisLayout.h"
#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <iterator>

namespace {

// The file name only appears in error messages. A failed parse is recorded but does not stop the
// caller, which still gets the scenario back.
CScenario ParseOk(const std::string& text)
{
    CScenario scenario;
    std::string error;
    EXPECT_TRUE(CScenarioParser::Parse(text, "t.scn", &scenario, &error)) << error;
    return scenario;
}

} // namespace

TEST(CScenarioParser, NetworkLineSetsEveryField)
{
    // A # starts a comment only outside quotes: the one in the ssid is part of the name. Times
    // take an s suffix or plain milliseconds, so 1s and 2000 can stand in one list.
    CScenario scenario = ParseOk("# comment\n\n"
                                 "network 00:1A:2b:3c:4d:5e ssid=\"a \\\"b\\\" \\x80#\" ssid-length=40 freq=5180 "
                                 "mode=adhoc privacy=on ie=rsn,hex:dd040050f201 rssi-layout=16 "
                                 "signal=1s:-90,2000:-50 time=0-3s   # trailing comment\n");
    ASSERT_EQ(1u, scenario.networks.size());
    const CScenario::Network& network = scenario.networks[0];
    const WlanBss& bss = network.bss;
    EXPECT_EQ(0x1A, bss.mac[1]);
    // Eight bytes once the escapes are resolved: \x80 is a single byte, and the quotes lose their
    // backslashes.
    EXPECT_EQ(0, std::memcmp(bss.ssid.data(), "a \"b\" \x80#", 8));
    // The stated length wins over the eight bytes that the text really has.
    EXPECT_EQ(40u, bss.ssidLength);
    EXPECT_EQ(5180000u, bss.dsConfig);
    EXPECT_EQ(0u, bss.infrastructureMode);
    EXPECT_EQ(1u, bss.privacy);
    EXPECT_TRUE(network.rssi16);
    EXPECT_EQ(3000u, network.window.to);
    ASSERT_EQ(2u, network.signal.size());
    EXPECT_EQ(1000u, network.signal[0].first);
    // Fixed fields with the IBSS and privacy bits, the SSID element (cut to 32 bytes), RSN, the raw one.
    ASSERT_EQ(12u + 2 + 32 + 22 + 6, bss.ies.size());
    EXPECT_EQ(kCapabilityIbss | kCapabilityPrivacy, GetU16LE(&bss.ies[10]));
    // Offset 68 is where the hex element starts, so the elements follow the order given in ie=.
    EXPECT_EQ(0xDD, bss.ies[12 + 34 + 22]);
}

TEST(CScenarioParser, SignalFollowsTheKeyframes)
{
    CScenario scenario = ParseOk("network 00:00:00:00:00:01 ssid=hidden channel=14 signal=10s:-95,20s:-45,40s:-95\n"
                                 "network 00:00:00:00:00:02 ssid=\"c\" channel=1 signal=-60 time=5s-6s\n");
    const CScenario::Network& peak = scenario.networks[0];
    // Channel 14 lies outside the 5 MHz raster, which would put it at 2477 MHz.
    EXPECT_EQ(2484000u, peak.bss.dsConfig);
    // The network is in range from its first keyframe to its last, both included: 10000 and 40000
    // are in, 9999 and 40001 are out.
    EXPECT_FALSE(CScenario::InRange(peak, 9999));
    EXPECT_EQ(-95, CScenario::SignalAt(peak, 10000));
    // The signal runs in a straight line between keyframes: halfway from -95 to -45 it is -70.
    EXPECT_EQ(-70, CScenario::SignalAt(peak, 15000));
    EXPECT_EQ(-45, CScenario::SignalAt(peak, 20000));
    EXPECT_EQ(-70, CScenario::SignalAt(peak, 30000));
    EXPECT_TRUE(CScenario::InRange(peak, 40000));
    EXPECT_FALSE(CScenario::InRange(peak, 40001));
    // At 5500 the first network has not yet reached its first keyframe, so only the second counts,
    // inside its window of 5 to 6 seconds.
    EXPECT_EQ(1u, scenario.NetworksAt(5500).size());
    // The 16-bit layout puts -60, or 0xFFC4, in the upper half and leaves the lower half zero; the
    // other one extends the sign over all 32 bits.
    EXPECT_EQ(0xFFC40000u, CScenario::RssiField(-60, true));
    EXPECT_EQ(0xFFFFFFC4u, CScenario::RssiField(-60, false));
}

TEST(CScenarioParser, BadLinesAreRefusedWithFileLineAndReason)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Blank lines count in the line number, and a duplicate is reported at its second place.
    const Case cases[] = {
        {"driver maybe\n", "t.scn:1: expected 'driver ok' or 'driver missing'"},
        {"\nfrobnicate\n", "t.scn:2: unknown keyword 'frobnicate'"},
        {"adapter wlan0\n", "t.scn:1: expected 'adapter NAME wireless|wired|medium-fails'"},
        {"adapter a wireless\nadapter a wired\n", "t.scn:2: adapter 'a' is listed twice"},
        {"network 00:11:22:33:44 ssid=hidden signal=-5\n", "t.scn:1: '00:11:22:33:44' is not a MAC address"},
        {"network 00:11:22:33:44:55 signal=-50\n", "t.scn:1: a network needs ssid="},
        {"network 00:11:22:33:44:55 ssid=hidden\n", "t.scn:1: a network needs signal="},
        {"network 00:11:22:33:44:55 ssid=\"unclosed signal=-5\n", "t.scn:1: a quoted text is not closed"},
        {"network 00:11:22:33:44:55 ssid=\"123456789012345678901234567890123\" signal=-5\n",
         "t.scn:1: ssid has more than 32 bytes"},
        {"network 00:11:22:33:44:55 ssid=\"\\x4\" signal=-5\n", "t.scn:1: ssid must be"},
        {"network 00:11:22:33:44:55 ssid=hidden signal=20s:-50,10s:-60\n", "t.scn:1: signal must be"},
        {"network 00:11:22:33:44:55 ssid=hidden signal=-300\n", "t.scn:1: signal must be"},
        {"network 00:11:22:33:44:55 ssid=hidden signal=-5 channel=0\n", "t.scn:1: channel must be 1 to 196"},
        {"network 00:11:22:33:44:55 ssid=hidden signal=-5 ie=hex:3\n", "t.scn:1: ie must list"},
        {"network 00:11:22:33:44:55 ssid=hidden signal=-5 colour=red\n", "t.scn:1: unknown network key 'colour'"},
        {"network 00:11:22:33:44:55 ssid=hidden signal=-5 time=9-3\n", "t.scn:1: time must be FROM-TO"},
        {"associate wlan0 00:11:22:33:44:55 when=now\n", "t.scn:1: expected time=FROM-TO"},
        {"fail everything\n", "t.scn:1: unknown request 'everything'"},
        {"fail scan time=99999999999\n", "t.scn:1: expected adapter=NAME or time=FROM-TO"},
    };
    for (const Case& c : cases) {
        // A new scenario for each case keeps an adapter from an earlier one from counting as a
        // duplicate.
        CScenario scenario;
        std::string error;
        EXPECT_FALSE(CScenarioParser::Parse(c.text, "t.scn", &scenario, &error)) << c.text;
        // rfind from position 0 matches only at the start, so an expected text may stop before the
        // full message ends.
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << c.text << " gave: " << error;
    }
}

TEST(CScenarioParser, UnreadableFileIsNamed)
{
    CScenario scenario;
    std::string error;
    EXPECT_FALSE(CScenarioParser::ParseFile("/nonexistent/x.scn", &scenario, &error));
    // The reason after the path is the system's own text for a missing file.
    EXPECT_EQ("/nonexistent/x.scn: No such file or directory", error);
}

TEST(CScenarioParser, DocumentedExampleIsValid)
{
    const std::string text = ReadBytes("docs/scenario-file.md");
    // The example is the text between the first bare fence and the next one; the 4 skips the
    // opening fence and its newline.
    size_t start = text.find("```\n");
    size_t end = text.find("```", start + 4);
    ASSERT_NE(std::string::npos, end);
    CScenario scenario = ParseOk(text.substr(start + 4, end - start - 4));
    // Both counts follow the documented example, so a network or adapter added there needs a new
    // number here.
    EXPECT_EQ(5u, scenario.networks.size());
    EXPECT_EQ(4u, scenario.adapters.size());
}
