/*
 * Feeds hand-built capture frames to CCaptureFrameParser and checks the kind it reports and the
 * beacon fields it fills in. The fixture makes an 802.11 frame, and a radiotap header is put in
 * front of it unless the link type is bare. The cases cover signal and frequency from radiotap,
 * their fallback values, field alignment, a trailing checksum, and frames that must be sorted out
 * as Other or Damaged.
 */
#include "platform/wlan/CCaptureFrameParser.h"

#include "CaptureFixture.h"

#include <gtest/gtest.h>

using namespace capture_fixture;

namespace {

constexpr int kRadiotap = CCaptureFrameParser::kLinkTypeRadiotap;
constexpr int kBare = CCaptureFrameParser::kLinkTypeIeee80211;

// The header is taken by value, so the frame is appended to a copy and the caller's header can be
// used again.
Bytes WithRadiotap(Bytes radiotap, const Bytes& frame)
{
    Append(&radiotap, frame);
    return radiotap;
}

// drop must not exceed the size, or the unsigned subtraction wraps to a huge length.
Bytes Truncated(Bytes bytes, size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

} // namespace

TEST(CCaptureFrameParser, ReadsBeaconsAndProbeResponsesBehindRadiotap)
{
    CCaptureFrameParser parser;
    CapturedBeacon beacon;
    Bytes frame = RadiotapFrame(-57, 2437, Beacon{});
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), false, &beacon));
    EXPECT_EQ(-57, beacon.signalDbm);
    EXPECT_EQ(2437u, beacon.radiotapMhz);
    EXPECT_EQ(0x44, beacon.bssid[4]);
    EXPECT_EQ(1, beacon.bssid[5]);
    // 12 + (2 + 3) + (2 + 1) = 20 bytes: each element has a two-byte head before its content.
    EXPECT_EQ(12u + 5 + 3, beacon.bodySize) << "fixed fields, SSID and DS parameter set";
    EXPECT_EQ(0x01, beacon.body[10]) << "the capability's low byte";

    Beacon probe;
    // Subtype 0x50 is a probe response, which the parser reports as FrameKind::Beacon too.
    probe.subtype = 0x50;
    frame = RadiotapFrame(-60, 5180, probe);
    EXPECT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), false, &beacon));
}

TEST(CCaptureFrameParser, SignalIsMinus100WithoutRadiotapSignal)
{
    CCaptureFrameParser parser;
    CapturedBeacon beacon;
    Bytes bare = Frame(Beacon{});
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kBare, bare.data(), bare.size(), false, &beacon));
    // A bare frame has no radiotap header, so the signal falls back to -100 and the frequency to
    // 0.
    EXPECT_EQ(-100, beacon.signalDbm);
    EXPECT_EQ(0u, beacon.radiotapMhz);

    // A 9-byte header that announces only the flags field: radiotap is there, but the signal is
    // not.
    Bytes flagsOnly{0, 0, 9, 0, 0x02, 0, 0, 0, 0x00};
    Bytes frame = WithRadiotap(flagsOnly, Frame(Beacon{}));
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), false, &beacon));
    EXPECT_EQ(-100, beacon.signalDbm);
}

TEST(CCaptureFrameParser, AlignsRadiotapFieldsFromTheHeadersStart)
{
    // TSFT (8 bytes, 8-aligned), flags, rate, channel, antenna signal: the layout many drivers write.
    Bytes radiotap{0, 0, 0, 0};
    // After the 8-byte head TSFT sits at 8, flags at 16, rate at 17, the channel at 18 and the
    // signal at 22. A parser that misplaced one field would read the wrong byte for those behind
    // it.
    Le32(&radiotap, 0x2F);
    for (int i = 0; i < 8; ++i)
        radiotap.push_back(0x77);
    Append(&radiotap, {0x00, 0x04});
    Le16(&radiotap, 5180);
    Le16(&radiotap, 0x0140);
    radiotap.push_back(static_cast<BYTE>(-71));
    // The length is known only once every field is in; at 23 it fits the low byte of the two-byte
    // field.
    radiotap[2] = static_cast<BYTE>(radiotap.size());
    Bytes frame = WithRadiotap(radiotap, Frame(Beacon{}));
    CCaptureFrameParser parser;
    CapturedBeacon beacon;
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), false, &beacon));
    EXPECT_EQ(-71, beacon.signalDbm);
    EXPECT_EQ(5180u, beacon.radiotapMhz);
}

TEST(CCaptureFrameParser, LeavesTheFrameCheckSequenceOut)
{
    // Flag 0x10 says that the frame ends with its checksum, so the four bytes added below must not
    // count as body.
    Bytes frame = WithRadiotap(Radiotap(-50, 2412, 0x10), Frame(Beacon{}));
    Append(&frame, {0xDE, 0xAD, 0xBE, 0xEF});
    CCaptureFrameParser parser;
    CapturedBeacon beacon;
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), false, &beacon));
    EXPECT_EQ(12u + 5 + 3, beacon.bodySize);
}

TEST(CCaptureFrameParser, SortsFramesThatAreNoBeacons)
{
    Beacon overrun;
    overrun.extra = {221, 40, 0x00, 0x50}; // claims 40 bytes, holds 2
    Bytes dataFrame = WithRadiotap(Radiotap(-50, 2412), Bytes(30, 0x08));
    Bytes badVersion = RadiotapFrame(-50, 2412, Beacon{});
    badVersion[0] = 1;
    Bytes radiotapTooLong = RadiotapFrame(-50, 2412, Beacon{});
    // Little-endian 0x0FFF, a header length of 4095 and far more than the frame holds.
    radiotapTooLong[2] = 0xFF;
    radiotapTooLong[3] = 0x0F;
    Bytes fieldsPastHeader{0, 0, 8, 0, 0x2F, 0, 0, 0}; // announces five fields, holds none
    // Other is for sound frames of another type, Damaged for those that cannot be read. In the
    // case cut by 12 bytes, the 20-byte body keeps 8, fewer than its 12 fixed ones.
    const struct {
        const char* name;
        Bytes frame;
        FrameKind kind;
    } cases[] = {
        {"a data frame", dataFrame, FrameKind::Other},
        {"radiotap says the checksum failed", WithRadiotap(Radiotap(-50, 2412, 0x40), Frame(Beacon{})),
         FrameKind::Damaged},
        {"an element reaching past the frame", RadiotapFrame(-50, 2412, overrun), FrameKind::Damaged},
        {"cut inside the fixed fields", Truncated(RadiotapFrame(-50, 2412, Beacon{}), 12), FrameKind::Damaged},
        {"cut inside the radiotap header", Bytes{0, 0, 16, 0, 0x2A}, FrameKind::Damaged},
        {"radiotap version 1", badVersion, FrameKind::Damaged},
        {"radiotap longer than the frame", radiotapTooLong, FrameKind::Damaged},
        {"radiotap fields past its length", WithRadiotap(fieldsPastHeader, Frame(Beacon{})), FrameKind::Damaged},
        {"an empty frame", Bytes{}, FrameKind::Damaged},
    };
    // One parser takes all the cases in turn, so a damaged frame must not spoil the reading of the
    // next.
    CCaptureFrameParser parser;
    for (const auto& c : cases) {
        CapturedBeacon beacon;
        EXPECT_EQ(c.kind, parser.Parse(kRadiotap, c.frame.data(), c.frame.size(), false, &beacon)) << c.name;
    }
}
