// The nl80211 backend without a radio: its real requests go to a stand-in for the kernel, which
// answers in the kernel's attribute layout. The adapter is the loopback interface, which every
// machine has; the stand-in decides what nl80211 says of it.
#include "platform/wlan/CNl80211Backend.h"

#include "FakeNl80211.h"
#include "platform/wlan/NdisLayout.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <net/if.h>

using namespace fake_nl80211;

namespace {

const WString kAdapter = u"lo";

// A network of the dump: its BSSID ends in n, its element block holds a name and long vendor elements.
std::vector<BYTE> Elements(int n, size_t vendorElements)
{
    const std::string name = "Net-" + std::to_string(n);
    std::vector<BYTE> ies;
    // Each vendor element takes 2 + 255 = 257 bytes, the longest an element can be.
    ies.reserve(2 + name.size() + 257 * vendorElements);
    ies.push_back(0);
    ies.push_back(static_cast<BYTE>(name.size()));
    for (char c : name)
        ies.push_back(static_cast<BYTE>(c));
    for (size_t i = 0; i < vendorElements; ++i) {
        for (BYTE b : {221, 255, 0x00, 0x50, 0xF2, 0x04})
            ies.push_back(b);
        // Four of the 255 content bytes are already in, so 251 follow. They are filled with the
        // element's index, so a lost or swapped element shows up in a comparison.
        ies.resize(ies.size() + 251, static_cast<BYTE>(i));
    }
    return ies;
}

// Writes one BSS into a scan message. bssidBytes can cut the address short to make an entry
// without a full BSSID; it must not exceed 6, the size of the array it is read from.
void ScanResult(nl_msg* m, int n, const std::vector<BYTE>& ies, bool associated, size_t bssidBytes = 6)
{
    // n is spread over two bytes, so addresses stay distinct past 255: 299 becomes 0x01, 0x2B.
    const BYTE mac[6] = {0x02, 0x00, 0x00, 0x00, static_cast<BYTE>(n >> 8), static_cast<BYTE>(n)};
    nla_put_u32(m, NL80211_ATTR_IFINDEX, if_nametoindex("lo"));
    // The attributes up to nla_nest_end belong to the BSS, and that call sets the nest's final
    // length, so none of them may be put after it.
    nlattr* bss = nla_nest_start(m, NL80211_ATTR_BSS);
    nla_put(m, NL80211_BSS_BSSID, static_cast<int>(bssidBytes), mac);
    nla_put_u32(m, NL80211_BSS_FREQUENCY, 2412 + 5 * static_cast<uint32_t>(n % 11));
    nla_put_u16(m, NL80211_BSS_CAPABILITY, 0x0011);
    // The attribute is in hundredths of a dBm and unsigned, so the negative value travels as its
    // two's complement. Network 123 sends -5230, which is -52.3 dBm.
    nla_put_u32(m, NL80211_BSS_SIGNAL_MBM, static_cast<uint32_t>(-4000 - 10 * n));
    nla_put(m, NL80211_BSS_INFORMATION_ELEMENTS, static_cast<int>(ies.size()), ies.data());
    // The status is left out for other networks, as only the BSS in use has one.
    if (associated)
        nla_put_u32(m, NL80211_BSS_STATUS, NL80211_BSS_STATUS_ASSOCIATED);
    nla_nest_end(m, bss);
}

} // namespace

TEST(CNl80211Backend, AScanDumpOfManyNetworksWithLongElementBlocksArrivesWhole)
{
    constexpr int kNetworks = 300;
    FakeNl80211 kernel;
    kernel.On(NL80211_CMD_GET_SCAN, [](const Request&, const CNl80211Socket::ReplyHandler& reply) {
        // One message goes out for each network, as in a kernel dump. Element blocks reach 8 * 257
        // bytes and the name's, 2065 in all, and network 123 is the associated one.
        for (int n = 0; n < kNetworks; ++n) {
            Reply message(NL80211_CMD_NEW_SCAN_RESULTS,
                          [&](nl_msg* m) { ScanResult(m, n, Elements(n, 1 + n % 8), n == 123); });
            reply(message.get());
        }
        // Zero tells the backend that the dump ended well.
        return 0;
    });
    CNl80211Backend backend(kernel.Kernel());
    ASSERT_TRUE(backend.CanOpenDriver());
    std::vector<WlanBss> list;
    LONG error = 0;
    ASSERT_TRUE(backend.QueryBssidList(kAdapter, &list, &error));
    ASSERT_EQ(static_cast<size_t>(kNetworks), list.size());
    for (int n = 0; n < kNetworks; ++n) {
        SCOPED_TRACE(n);
        const WlanBss& bss = list[static_cast<size_t>(n)];
        // Only the low byte is compared, so network 299 is checked as 43; the order of the list
        // tells the rest.
        EXPECT_EQ(static_cast<BYTE>(n), bss.mac[5]);
        const std::vector<BYTE> ies = Elements(n, 1 + n % 8);
        // The kernel sends elements only, so the backend has to put the fixed fields in front of
        // them.
        ASSERT_EQ(kIeFixedBytes + ies.size(), bss.ies.size());
        EXPECT_TRUE(std::equal(ies.begin(), ies.end(), bss.ies.begin() + kIeFixedBytes));
        EXPECT_EQ(0, std::memcmp(bss.ssid.data(), ("Net-" + std::to_string(n)).c_str(), bss.ssidLength));
        // The fraction is dropped towards zero: for n = 123, -52.3 dBm becomes -52, the same as
        // -40 - 12.
        EXPECT_EQ(-40 - n / 10, bss.signalDbm);
        // The frequency arrives in MHz and is stored in kHz, so 2412 becomes 2412000.
        EXPECT_EQ((2412 + 5u * (n % 11)) * 1000, bss.dsConfig);
    }
    std::array<BYTE, 6> mac{};
    bool associated = false;
    // The association is found with a scan dump of its own, which is the second of the two
    // requests counted below.
    ASSERT_TRUE(backend.QueryAssociatedBssid(kAdapter, &mac, &associated, &error));
    EXPECT_TRUE(associated);
    EXPECT_EQ(123, mac[5]);

    const std::vector<Request> requests = kernel.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(NL80211_CMD_GET_SCAN, requests[0].command);
    EXPECT_TRUE(requests[0].flags & NLM_F_DUMP);
    EXPECT_EQ(if_nametoindex("lo"), requests[0].u32.at(NL80211_ATTR_IFINDEX));
}

// A message that does not hold a BSS is passed over; a dump that the kernel breaks off is a failure,
// not a shorter list.
TEST(CNl80211Backend, ADumpCutShortIsNoList)
{
    // The handler holds this by reference, so the test can change how the next dump ends without a
    // new handler.
    int endStatus = 0;
    FakeNl80211 kernel;
    kernel.On(NL80211_CMD_GET_SCAN, [&](const Request&, const CNl80211Socket::ReplyHandler& reply) {
        for (int n = 0; n < 3; ++n) {
            Reply message(NL80211_CMD_NEW_SCAN_RESULTS,
                          [&](nl_msg* m) { ScanResult(m, n, Elements(n, 2), false, n == 1 ? 3 : 6); });
            reply(message.get());
        }
        return endStatus;
    });
    CNl80211Backend backend(kernel.Kernel());
    std::vector<WlanBss> list;
    LONG error = 0;
    ASSERT_TRUE(backend.QueryBssidList(kAdapter, &list, &error));
    ASSERT_EQ(2u, list.size()) << "the BSS with a 3-byte BSSID is passed over";
    // Network 2 has moved up to index 1, as the one passed over leaves no gap.
    EXPECT_EQ(2, list[1].mac[5]);

    // The same three messages still arrive before the error, yet the query must fail as a whole.
    endStatus = -EINTR;
    list.clear();
    EXPECT_FALSE(backend.QueryBssidList(kAdapter, &list, &error));
    EXPECT_EQ(ERROR_GEN_FAILURE, error);
}

TEST(CNl80211Backend, TheKernelsErrorsBecomeDriverErrors)
{
    const struct {
        int errnoValue;
        LONG error;
    } cases[] = {{EPERM, ERROR_ACCESS_DENIED}, {ENODEV, ERROR_FILE_NOT_FOUND}, {EBUSY, ERROR_GEN_FAILURE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        FakeNl80211 kernel;
        // The kernel reports an error as a negative errno, so the positive value in the table is
        // negated here.
        auto refuse = [&](const Request&, const CNl80211Socket::ReplyHandler&) { return -c.errnoValue; };
        kernel.On(NL80211_CMD_TRIGGER_SCAN, refuse);
        kernel.On(NL80211_CMD_GET_SCAN, refuse);
        kernel.On(NL80211_CMD_GET_INTERFACE, refuse);
        CNl80211Backend backend(kernel.Kernel());
        LONG error = 0;
        EXPECT_FALSE(backend.RequestScan(kAdapter, &error));
        EXPECT_EQ(c.error, error);
        error = 0;
        std::vector<WlanBss> list;
        EXPECT_FALSE(backend.QueryBssidList(kAdapter, &list, &error));
        EXPECT_EQ(c.error, error);
        // Starts at 1, so a 0 afterwards can only have been written by the query.
        DWORD medium = 1;
        // A refusal is an answer here, not a failure: the call succeeds for all three errno
        // values.
        EXPECT_TRUE(backend.QueryPhysicalMedium(kAdapter, &medium, &error));
        EXPECT_EQ(0u, medium) << "an interface nl80211 will not describe is not wireless";
        // Each of the three calls sends a single request, with no second try after the refusal.
        ASSERT_EQ(3u, kernel.Requests().size());
        EXPECT_EQ(NL80211_CMD_TRIGGER_SCAN, kernel.Requests()[0].command);
        EXPECT_EQ(if_nametoindex("lo"), kernel.Requests()[0].u32.at(NL80211_ATTR_IFINDEX));
    }
}

TEST(CNl80211Backend, AnInterfaceThatDoesNotExistAsksTheKernelNothing)
{
    FakeNl80211 kernel;
    CNl80211Backend backend(kernel.Kernel());
    LONG error = 0;
    EXPECT_FALSE(backend.RequestScan(u"nosuch0", &error));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error);
    std::vector<WlanBss> list;
    // At 27 characters the name is longer than an interface name can be. It gives the same error
    // as a name that is merely not found, and both are refused before a request is sent.
    EXPECT_FALSE(backend.QueryBssidList(u"a-name-longer-than-ifnamsiz", &list, &error));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error);
    EXPECT_TRUE(kernel.Requests().empty());
}
