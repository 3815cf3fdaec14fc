/*
 * Checks that naming the program leaves its three compared names unchanged, and that the first
 * adapter is picked by name among the wireless ones. Each adapter case sets a simulated scenario,
 * lists its wireless adapters and passes that list to the choice.
 */
#include "app/CRunSequence.h"
#include "platform/sys/ProgramIdentity.h"
#include "tests/app/SimulatedAdapters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The globals are built before main names the program: they must meet the same names as the run after.
TEST(CRunSequenceIdentity, TheProgramsNameIsTheOneThePlatformUsesBeforeMain)
{
    // Held by value, so that a change made by NameTheProgram cannot reach the side it is compared
    // with.
    const ProgramIdentity before = CurrentProgramIdentity();
    CRunSequence::NameTheProgram();
    const ProgramIdentity& named = CurrentProgramIdentity();
    EXPECT_STREQ(named.name, before.name);
    EXPECT_STREQ(named.displayName, before.displayName);
    EXPECT_STREQ(named.programFiles, before.programFiles);
}

class CRunSequenceTest : public ::testing::Test {
protected:
    // The scenarios replace process-wide adapters, so they are put back however the test ends.
    ~CRunSequenceTest() override { UseOptionsAdapters(); }
};

TEST_F(CRunSequenceTest, TheFirstAdapterIsTheAlphabeticallyFirstWirelessOne)
{
    struct Case {
        const char* name;
        const char* scenario;
        std::vector<WString> listed;
        WString first;
    };
    // The expected lists keep the scenario's order. Without regard to case abc would sort before
    // Eth9, but it is wired, so Eth9 comes first.
    const Case cases[] = {
        {"two, reported in reverse order",
         "adapter WLAN2 wireless\nadapter ABC1 wireless\n",
         {u"WLAN2", u"ABC1"},
         u"ABC1"},
        {"case does not order",
         "adapter wlan1 wireless\nadapter Eth9 wireless\nadapter abc wired\n",
         {u"wlan1", u"Eth9"},
         u"Eth9"},
        {"one, without commas", "adapter wlan0 wireless\nadapter eth0 wired\n", {u"wlan0"}, u"wlan0"},
        {"none wireless", "adapter eth0 wired\n", {}, u""},
        {"the list cannot be read", "adapter-list unreadable\nadapter wlan0 wireless\n", {}, u""},
    };
    for (const Case& c : cases) {
        UseScenario(c.scenario);
        const std::vector<WString> listed = CRunSequence::WirelessAdapters();
        EXPECT_EQ(listed, c.listed) << c.name;
        EXPECT_EQ(CRunSequence::FirstAdapter(listed), c.first) << c.name;
    }
}

} // namespace
