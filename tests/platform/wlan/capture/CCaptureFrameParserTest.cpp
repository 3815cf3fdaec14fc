/*
 * Feeds captured frames to the parser and checks both the kind it reports and the fields it
 * extracts. A frame is built as a driver header followed by a management frame, and the link type
 * tells the parser which header to expect. The tests keep three outcomes apart: a beacon or probe
 * response that can be read, a frame of no interest, and a frame whose bytes contradict
 * themselves. The fourth argument of Parse says that the snap length cut the frame, which turns
 * some damage into an expected loss.
 */
#include "platform/wlan/capture/CCaptureFrameParser.h"

#include "CaptureFixture.h"

#include <gtest/gtest.h>

using namespace capture_fixture;

namespace {

constexpr int kRadiotap = CCaptureFrameParser::kLinkTypeRadiotap;
constexpr int kBare = CCaptureFrameParser::kLinkTypeIeee80211;

Bytes WithRadiotap(Bytes radiotap, const Bytes& frame)
{
    Append(&radiotap, frame);
    return radiotap;
}

// Takes bytes off the end; drop must not exceed the size, or the unsigned subtraction wraps.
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
    // The body starts after the 24-byte header: 12 bytes of fixed fields, 5 for "Net" with its id
    // and length, and 3 for the channel element.
    EXPECT_EQ(12u + 5 + 3, beacon.bodySize) << "fixed fields, SSID and DS parameter set";
    EXPECT_EQ(0x01, beacon.body[10]) << "the capability's low byte";

    // A probe response has the same fixed fields and elements as a beacon, so it is reported as
    // the same kind.
    Beacon probe;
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
    EXPECT_EQ(-100, beacon.signalDbm);
    EXPECT_EQ(0u, beacon.radiotapMhz);

    // A valid 9-byte header whose present word announces only the flags. Having radiotap is not
    // enough; without a signal field the level falls back to -100.
    Bytes flagsOnly{0, 0, 9, 0, 0x02, 0, 0, 0, 0x00};
    Bytes frame = WithRadiotap(flagsOnly, Frame(Beacon{}));
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), false, &beacon));
    EXPECT_EQ(-100, beacon.signalDbm);
}

TEST(CCaptureFrameParser, AlignsRadiotapFieldsFromTheHeadersStart)
{
    // TSFT (8 bytes, 8-aligned), flags, rate, channel, antenna signal: the layout many drivers write.
    Bytes radiotap{0, 0, 0, 0};
    // Bits 0 to 3 and 5. The timestamp takes offsets 8 to 15, flags 16, rate 17, the channel 18 to
    // 21 and the signal 22, so the header is 23 bytes long. A parser that skipped the timestamp or
    // misplaced its alignment would read the channel and the signal from the wrong bytes.
    Le32(&radiotap, 0x2F);
    for (int i = 0; i < 8; ++i)
        radiotap.push_back(0x77);
    Append(&radiotap, {0x00, 0x04});
    Le16(&radiotap, 5180);
    Le16(&radiotap, 0x0140);
    radiotap.push_back(static_cast<BYTE>(-71));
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
    // Flag 0x10 says that the frame ends with its 4-byte check sequence. Left in the body, those
    // bytes would be read as an element with id 0xDE and a length of 0xAD, which runs past the
    // end.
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
    // The first frame byte, 0x08, has the type bits of a data frame, so this is sound but of no
    // interest.
    Bytes dataFrame = WithRadiotap(Radiotap(-50, 2412), Bytes(30, 0x08));
    Bytes badVersion = RadiotapFrame(-50, 2412, Beacon{});
    badVersion[0] = 1;
    Bytes radiotapTooLong = RadiotapFrame(-50, 2412, Beacon{});
    // Together the two bytes announce a header of 0x0FFF = 4095 bytes.
    radiotapTooLong[2] = 0xFF;
    radiotapTooLong[3] = 0x0F;
    Bytes fieldsPastHeader{0, 0, 8, 0, 0x2F, 0, 0, 0}; // announces five fields, holds none
    // Only the sound data frame is Other; the rest are Damaged because a length, a version or a
    // flag rules the bytes out. The cut by 12 leaves 59 - 12 = 47 bytes, which is the 15-byte
    // radiotap header, the 24-byte frame header and only 8 of the 12 fixed bytes.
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
    CCaptureFrameParser parser;
    for (const auto& c : cases) {
        CapturedBeacon beacon;
        EXPECT_EQ(c.kind, parser.Parse(kRadiotap, c.frame.data(), c.frame.size(), false, &beacon)) << c.name;
    }
}

// Each driver's header gives the signal where it says dBm, the channel, and the frame behind it.
TEST(CCaptureFrameParser, ReadsPrismAvsAndPpiHeaders)
{
    const Bytes beacon = Frame(Beacon{});
    Bytes withFcs = beacon;
    Append(&withFcs, {0xDE, 0xAD, 0xBE, 0xEF});
    Bytes prismDefault = Prism(-61, 6);
    prismDefault[0] = 0x41; // the other numbering of the item ids
    // The ten items follow a 24-byte start and take 12 bytes each, with the id first. The first id
    // becomes 0x1041 and the second 0x2041; the values stay as they were, so the same signal and
    // channel must come out.
    for (size_t item = 0; item < 10; ++item) {
        const uint32_t number = static_cast<uint32_t>(item + 1);
        PutU32LE(&prismDefault[24 + 12 * item], number << 12 | 0x41);
    }
    // Headers that carry a channel number must yield MHz: 6 gives 2407 + 5 * 6 = 2437 and 36 gives
    // 5000 + 5 * 36 = 5180, while 14 is the exception at 2484. A signal that is not usable as dBm
    // gives -100 without spoiling the frame or its channel.
    const struct {
        const char* name;
        int linkType;
        Bytes header;
        Bytes frame;
        int32_t signal;
        uint32_t mhz;
    } cases[] = {
        {"Prism", CCaptureFrameParser::kLinkTypePrism, Prism(-61, 6), beacon, -61, 2437},
        {"Prism, the other item ids", CCaptureFrameParser::kLinkTypePrism, prismDefault, beacon, -61, 2437},
        {"Prism, an rssi that is no dBm", CCaptureFrameParser::kLinkTypePrism, Prism(40, 1), beacon, -100, 2412},
        {"Prism, an rssi without a value", CCaptureFrameParser::kLinkTypePrism, Prism(-61, 36, 1), beacon, -100, 5180},
        {"AVS", CCaptureFrameParser::kLinkTypeAvs, Avs(-72, 11), beacon, -72, 2462},
        {"AVS on the Prism link type", CCaptureFrameParser::kLinkTypePrism, Avs(-72, 14), beacon, -72, 2484},
        {"AVS, a signal in other units", CCaptureFrameParser::kLinkTypeAvs, Avs(-72, 11, 1), beacon, -100, 2462},
        {"PPI", CCaptureFrameParser::kLinkTypePpi, Ppi(-55, 5180), beacon, -55, 5180},
        {"PPI, a frame check sequence at the end", CCaptureFrameParser::kLinkTypePpi, Ppi(-55, 2412, 0x0001), withFcs,
         -55, 2412},
    };
    CCaptureFrameParser parser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes frame = c.header;
        Append(&frame, c.frame);
        CapturedBeacon captured;
        ASSERT_EQ(FrameKind::Beacon, parser.Parse(c.linkType, frame.data(), frame.size(), false, &captured));
        EXPECT_EQ(c.signal, captured.signalDbm);
        EXPECT_EQ(c.mhz, captured.radiotapMhz);
        // The expected size comes from the frame without a check sequence, 44 - 24 = 20, so the
        // case with four bytes more must have dropped them.
        EXPECT_EQ(beacon.size() - 24, captured.bodySize) << "the frame check sequence is left out";
        EXPECT_EQ(0x01, captured.bssid[5]);
    }
}

TEST(CCaptureFrameParser, RefusesDriverHeadersThatDoNotHoldTogether)
{
    const Bytes beacon = Frame(Beacon{});
    // Takes the header by value, so the damaged headers below stay unchanged when the frame is
    // added.
    auto behind = [&](Bytes header) {
        Append(&header, beacon);
        return header;
    };
    Bytes prismTooLong = Prism(-61, 6);
    PutU32LE(&prismTooLong[4], 4000);
    Bytes avsTooShort = Avs(-60, 6);
    // The AVS length is big-endian at offsets 4 to 7, so this last byte sets its low part.
    avsTooShort[7] = 40;
    Bytes ppiFieldPastHeader = Ppi(-50, 2412);
    // The first PPI field starts at offset 8 with its type, and its length follows at offset 10.
    ppiFieldPastHeader[10] = 200;
    Bytes ppiVersion = Ppi(-50, 2412);
    ppiVersion[0] = 1;
    // Damaged is for headers that contradict themselves. A PPI header around another link type and
    // the Ethernet link type are merely not handled, so they count as Other.
    const struct {
        const char* name;
        int linkType;
        Bytes frame;
        FrameKind kind;
    } cases[] = {
        {"a Prism header longer than the frame", CCaptureFrameParser::kLinkTypePrism, behind(prismTooLong),
         FrameKind::Damaged},
        {"an AVS header shorter than its fields", CCaptureFrameParser::kLinkTypeAvs, behind(avsTooShort),
         FrameKind::Damaged},
        {"an AVS header of another version", CCaptureFrameParser::kLinkTypeAvs, behind(Prism(-60, 6)),
         FrameKind::Damaged},
        {"a PPI field past the header", CCaptureFrameParser::kLinkTypePpi, behind(ppiFieldPastHeader),
         FrameKind::Damaged},
        {"PPI version 1", CCaptureFrameParser::kLinkTypePpi, behind(ppiVersion), FrameKind::Damaged},
        {"PPI says the checksum failed", CCaptureFrameParser::kLinkTypePpi, behind(Ppi(-50, 2412, 0x0004)),
         FrameKind::Damaged},
        {"PPI around radiotap", CCaptureFrameParser::kLinkTypePpi, behind(Ppi(-50, 2412, 0, 127)), FrameKind::Other},
        {"a PPI header cut short", CCaptureFrameParser::kLinkTypePpi, Bytes{0, 0, 32, 0, 105}, FrameKind::Damaged},
        {"Ethernet", 1, beacon, FrameKind::Other},
    };
    CCaptureFrameParser parser;
    for (const auto& c : cases) {
        CapturedBeacon captured;
        EXPECT_EQ(c.kind, parser.Parse(c.linkType, c.frame.data(), c.frame.size(), false, &captured)) << c.name;
    }
}

// A frame the snap length cut gives its fixed fields and the elements that end before the cut; one cut
// before its fixed fields gives nothing, and is not damaged.
TEST(CCaptureFrameParser, AFrameCutByTheSnapLengthGivesItsWholeElements)
{
    Beacon wpa2;
    // The element takes 22 bytes with its id and length, and it is the last one, so every cut
    // below falls on it.
    wpa2.extra = Element(48, std::string(20, '\x01'));
    Bytes frame = RadiotapFrame(-50, 2412, wpa2);
    const size_t radiotap = Radiotap(-50, 2412).size();
    const size_t beforeRsn = radiotap + 24 + 12 + 5 + 3; // SSID "Net" and the DS parameter set
    CCaptureFrameParser parser;
    CapturedBeacon captured;
    // The cuts leave none of the last element, only its id, and all but its final byte. Each time
    // the element is dropped whole and the 20 bytes before it are kept.
    for (size_t cut : {beforeRsn, beforeRsn + 1, beforeRsn + 21}) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), cut, true, &captured));
        EXPECT_EQ(12u + 5 + 3, captured.bodySize);
        EXPECT_EQ(-50, captured.signalDbm);
    }
    // The cut flag alone takes nothing away: when the last element is complete, it is kept.
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, frame.data(), frame.size(), true, &captured));
    EXPECT_EQ(12u + 5 + 3 + 22, captured.bodySize);
    // Here the id and length are present but the 20-byte body is not.
    EXPECT_EQ(FrameKind::Damaged, parser.Parse(kRadiotap, frame.data(), beforeRsn + 2, false, &captured))
        << "not cut by the snap length, the same bytes are damaged";
    // 30 bytes after radiotap are the 24-byte header and half of the fixed fields; the next check
    // stops inside the radiotap header itself. Neither holds enough to describe a network, but the
    // cut explains why, so both are Other.
    EXPECT_EQ(FrameKind::Other, parser.Parse(kRadiotap, frame.data(), radiotap + 30, true, &captured));
    EXPECT_EQ(FrameKind::Other, parser.Parse(kRadiotap, frame.data(), 6, true, &captured));

    Bytes withFcs = WithRadiotap(Radiotap(-50, 2412, 0x10), Frame(wpa2));
    Append(&withFcs, {1, 2, 3, 4});
    // The flags still announce a check sequence, but the cut took exactly those four bytes.
    // Removing four more would leave the last element short, and it would be lost.
    ASSERT_EQ(FrameKind::Beacon, parser.Parse(kRadiotap, withFcs.data(), withFcs.size() - 4, true, &captured));
    EXPECT_EQ(12u + 5 + 3 + 22, captured.bodySize) << "a cut frame lost its frame check sequence, not its last element";
}
