/*
 * Checks which moment a simulated backend counts its scenario time from. The scenario has one
 * network, listed from 10 s to 20 s, and the tests move a virtual clock and count what the backend
 * lists. The platform clock is shared state, so each test puts nullptr back before its clock is
 * destroyed.
 */
#include "platform/wlan/CSimBackend.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/wlan/CScenarioParser.h"

#include <gtest/gtest.h>

namespace {

CScenario NetworkFrom10sTo20s()
{
    CScenario scenario;
    std::string error;
    EXPECT_TRUE(CScenarioParser::Parse("adapter wlan0 wireless\n"
                                       "network 00:00:00:00:00:01 ssid=\"n\" channel=1 signal=10s:-90,20s:-50\n",
                                       "t.scn", &scenario, &error))
        << error;
    return scenario;
}

size_t NetworksNow(CSimBackend& backend)
{
    std::vector<WlanBss> list;
    LONG error = 0;
    EXPECT_TRUE(backend.QueryBssidList(u"wlan0", &list, &error));
    return list.size();
}

const SYSTEMTIME kStart{2024, 5, 0, 10, 12, 0, 0, 0};

} // namespace

TEST(CSimBackend, TimeCountsFromTheBackendsStart)
{
    CVirtualClock clock(kStart, 4000000000u);
    clock.Advance(50000);
    SetPlatformClock(&clock);
    CSimBackend backend(NetworkFrom10sTo20s());
    clock.Advance(9999);
    EXPECT_EQ(0u, NetworksNow(backend));
    // 4000000000 + 50000 + 9999 + 400000000 passes 2^32 = 4294967296. The backend is then
    // 400009999 ms old, far past 20 s, so the network must not come back.
    clock.Advance(400000000); // across the tick count's wrap
    EXPECT_EQ(0u, NetworksNow(backend));
    SetPlatformClock(nullptr);

    CVirtualClock fresh(kStart, 123);
    SetPlatformClock(&fresh);
    CSimBackend other(NetworkFrom10sTo20s());
    fresh.Advance(15000);
    EXPECT_EQ(1u, NetworksNow(other));
    SetPlatformClock(nullptr);
}

TEST(CSimBackend, OpenedBeforeTheRunsVirtualClockFollowsIt)
{
    SetPlatformClock(nullptr);
    CSimBackend backend(NetworkFrom10sTo20s());
    CVirtualClock run(kStart, 777);
    // These 12 s pass before the clock is installed, yet they count: the backend follows the run's
    // own start.
    run.Advance(12000);
    SetPlatformClock(&run);
    EXPECT_EQ(1u, NetworksNow(backend)) << "12 s into the run";
    run.Advance(9000);
    EXPECT_EQ(0u, NetworksNow(backend));
    SetPlatformClock(nullptr);
}
