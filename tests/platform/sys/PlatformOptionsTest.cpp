/*
 * Checks the command-line parser that picks out the platform's own options and hands back
 * everything else. ParsePlatformOptions fills a PlatformOptions and a list of remaining arguments,
 * or returns false with a message in error. ParseGpsdAddress, tested on its own at the end, splits
 * a gpsd source into host and port.
 */
#include "platform/sys/PlatformOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformOptions, TakesBackendOptionsAndPassesTheRestInOrder)
{
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    // Values are given both as a separate argument and after an equals sign. An option the parser
    // does not know, --ticks, goes to rest, and its 5 follows as an ordinary argument.
    ASSERT_TRUE(ParsePlatformOptions({"scan", "--wlan", "sim:city.scn", "--ticks", "5", "--gps=none", "--demo",
                                      "--screen", "320x240", "--clock", "2009-03-01 14:05:09", "--registry", "r.reg"},
                                     &o, &rest, &error))
        << error;
    EXPECT_EQ(o.wlan, "sim:city.scn");
    EXPECT_TRUE(o.wlanGiven);
    EXPECT_EQ(o.gps, "none");
    EXPECT_TRUE(o.gpsGiven);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.screenWidth, 320);
    EXPECT_EQ(o.screenHeight, 240);
    EXPECT_EQ(o.clock, "2009-03-01 14:05:09");
    EXPECT_EQ(o.registry, "r.reg");
    EXPECT_EQ(rest, (std::vector<std::string>{"scan", "--ticks", "5"}));
}

TEST(PlatformOptions, TakesTheCaptureSourcesAndTheHopTime)
{
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    // Read before any parsing, so this pins the default.
    EXPECT_EQ(o.hopMs, 250);
    ASSERT_TRUE(ParsePlatformOptions({"--wlan", "monitor:mon0", "--hop=100"}, &o, &rest, &error)) << error;
    EXPECT_EQ(o.wlan, "monitor:mon0");
    EXPECT_EQ(o.hopMs, 100);
    ASSERT_TRUE(ParsePlatformOptions({"--wlan", "pcap:drive.pcapng"}, &o, &rest, &error)) << error;
    EXPECT_EQ(o.wlan, "pcap:drive.pcapng");
    // A source that needs a name is refused without one, and a number must be in range and have
    // nothing after it: 9 is too small, and 250ms has trailing text.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--wlan", "pcap:"}, {"--wlan", "monitor:"}, {"--hop", "9"}, {"--hop", "250ms"}}) {
        EXPECT_FALSE(ParsePlatformOptions(bad, &o, &rest, &error)) << bad[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlatformOptions, AnOptionGivenTwiceTakesTheLastValue)
{
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    // --gps=gpsd:host replaces the earlier none even though another argument stands between them,
    // and repeating the --demo flag is no error.
    ASSERT_TRUE(
        ParsePlatformOptions({"--gps", "none", "scan", "--gps=gpsd:host", "--demo", "--demo"}, &o, &rest, &error))
        << error;
    EXPECT_EQ(o.gps, "gpsd:host");
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(rest, (std::vector<std::string>{"scan"}));
}

TEST(PlatformOptions, RefusesBadValuesWithAMessage)
{
    // Two entries differ in kind from the rest: --registry stands last and so lacks its value,
    // while --demo is a plain flag and may not be given one.
    const std::vector<std::vector<std::string>> bad = {
        {"--wlan", "wifi"},        {"--wlan", "sim:"},
        {"--gps", "serial"},       {"--display", "x11"},
        {"--screen", "240"},       {"--screen", "10x10"},
        {"--screen", "240x320x2"}, {"--scale", "0"},
        {"--scale", "12"},         {"--registry"},
        {"--clock", "tomorrow"},   {"--demo=yes"},
        {"--gps", "gpsd:"},        {"--gps", "gpsd:h:0"},
        {"--gps", "gpsd:h:99999"}, {"--gps", "gpsd:h:abc"},
        {"--gps", "gpsd:[::1"},    {"--ssid-code-page", "NO-SUCH-CODE-PAGE"},
        {"--ssid-code-page", ""},
    };
    for (const auto& args : bad) {
        // New objects for each case, so an error left by one cannot satisfy the check of the next.
        PlatformOptions o;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(ParsePlatformOptions(args, &o, &rest, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlatformOptions, ReadsGpsdHostAndPort)
{
    struct Address {
        const char* option;
        bool ok;
        const char* host;
        const char* port;
    };
    // Without a port, 2947 is used. An IPv6 address needs brackets because its own colons would be
    // confused with the one before the port, and brackets may hold nothing else, so [gps.local] is
    // refused. Ports are digits only, from 1 to 65535, which rules out 0, 65536 and +80.
    const Address cases[] = {
        {"gpsd", true, "localhost", "2947"},
        {"gpsd:gps.local", true, "gps.local", "2947"},
        {"gpsd:127.0.0.1:12947", true, "127.0.0.1", "12947"},
        {"gpsd:[::1]:2948", true, "::1", "2948"},
        {"gpsd:[::1]", true, "::1", "2947"},
        {"gpsd:[2001:db8::7]:65535", true, "2001:db8::7", "65535"},
        {"gpsd:", false, "", ""},
        {"gpsd::2947", false, "", ""},
        {"gpsd:host:", false, "", ""},
        {"gpsd:host:0", false, "", ""},
        {"gpsd:host:65536", false, "", ""},
        {"gpsd:host:99999", false, "", ""},
        {"gpsd:host:+80", false, "", ""},
        {"gpsd:host:29x7", false, "", ""},
        {"gpsd:host:abc", false, "", ""},
        {"gpsd:host:1:2", false, "", ""},
        {"gpsd:[::1", false, "", ""},
        {"gpsd:[::1]2947", false, "", ""},
        {"gpsd:[]:2947", false, "", ""},
        {"gpsd:[gps.local]", false, "", ""},
        {"gpsd:[::1]]", false, "", ""},
        {"gpsd:host]:2947", false, "", ""},
        {"gpsdx", false, "", ""},
    };
    for (const Address& c : cases) {
        std::string host, port;
        EXPECT_EQ(ParseGpsdAddress(c.option, &host, &port), c.ok) << c.option;
        // Host and port are compared only on success; the empty strings in the refused cases are
        // just fillers.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.option;
            EXPECT_EQ(port, c.port) << c.option;
        }
    }
}

} // namespace
