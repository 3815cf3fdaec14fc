/*
 * Builds capture bytes from the inside out: Element makes the tagged parts, Frame puts them into a
 * management frame, and RadiotapFrame sets a radiotap header before it. WritePcap and WritePcapng
 * then wrap a list of Record in the framing of their file format. The builders append to or return
 * plain byte vectors, so a test can damage single bytes at known offsets before it parses or
 * writes them. Numbers are appended little-endian throughout.
 */
#pragma once
// Small 802.11 captures made byte by byte for the capture tests: radiotap headers, beacons, and the
// pcap and pcapng files that hold them.

#include "platform/base/Gcc12FalsePositives.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace capture_fixture {

using Bytes = std::vector<BYTE>;

inline void Le16(Bytes* b, uint16_t v)
{
    AppendLE(b, v);
}

inline void Le32(Bytes* b, uint32_t v)
{
    AppendLE(b, v);
}

inline void Append(Bytes* b, const Bytes& more)
{
    b->insert(b->end(), more.begin(), more.end());
}

// The length field is a single byte, so the body must stay within 255 bytes for the element to be
// well formed.
GCC_12_FALSE_POSITIVES_BEGIN
inline Bytes Element(BYTE id, const std::string& body)
{
    Bytes e{id, static_cast<BYTE>(body.size())};
    e.insert(e.end(), body.begin(), body.end());
    return e;
}
GCC_12_FALSE_POSITIVES_END

struct Beacon {
    BYTE last = 1; // the BSSID is 00:11:22:33:<fifth>:<last>
    BYTE fifth = 0x44;
    std::string ssid = "Net";
    int channel = 6; // the DS parameter set; 0 leaves it out
    uint16_t capability = 0x0001;
    BYTE subtype = 0x80; // 0x50 for a probe response
    Bytes extra;         // more elements after the DS parameter set
};

// The management frame: header, fixed fields, SSID, DS parameter set, extra elements.
inline Bytes Frame(const Beacon& beacon)
{
    // With the defaults the frame is 44 bytes: a 24-byte header, 12 bytes of fixed fields, 5 for
    // the SSID "Net" and 3 for the DS parameter set. Tests compute cut points and body sizes from
    // these numbers.
    Bytes f{beacon.subtype, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        f.push_back(0xFF);
    // An access point sends its own beacons, so the transmitter address and the BSSID are the same
    // six bytes.
    for (int copy = 0; copy < 2; ++copy)
        Append(&f, {0x00, 0x11, 0x22, 0x33, beacon.fifth, beacon.last});
    Le16(&f, 0);
    for (int i = 0; i < 8; ++i)
        f.push_back(static_cast<BYTE>(i));
    Le16(&f, 100);
    Le16(&f, beacon.capability);
    Append(&f, Element(0, beacon.ssid));
    if (beacon.channel)
        Append(&f, Element(3, std::string(1, static_cast<char>(beacon.channel))));
    Append(&f, beacon.extra);
    return f;
}

// A radiotap header of flags, channel and antenna signal, as most monitor-mode drivers give it.
inline Bytes Radiotap(int8_t signal, uint16_t mhz, BYTE flags = 0)
{
    Bytes r{0, 0, 0, 0};
    // The present bits announce flags, channel and antenna signal, and the fields below must
    // follow in rising bit order.
    Le32(&r, (1u << 1) | (1u << 3) | (1u << 5));
    r.push_back(flags);
    r.push_back(0); // pad: the channel is 2-aligned
    Le16(&r, mhz);
    Le16(&r, 0x00A0);
    r.push_back(static_cast<BYTE>(signal));
    // The length is known only now, so it is patched in. It comes to 15, which fits the low byte;
    // the high byte stays 0.
    r[2] = static_cast<BYTE>(r.size());
    return r;
}

inline Bytes RadiotapFrame(int8_t signal, uint16_t mhz, const Beacon& beacon)
{
    Bytes f = Radiotap(signal, mhz);
    Append(&f, Frame(beacon));
    return f;
}

struct Record {
    uint64_t us; // capture time
    Bytes frame;
};

inline void WritePcap(const std::string& path, const std::vector<Record>& records, uint32_t linkType = 127)
{
    Bytes b;
    Le32(&b, 0xA1B2C3D4);
    Le16(&b, 2);
    Le16(&b, 4);
    Le32(&b, 0);
    Le32(&b, 0);
    Le32(&b, 65535);
    Le32(&b, linkType);
    for (const Record& r : records) {
        // The stamp is split into whole seconds and the rest: 1500000 us becomes 1 and 500000.
        Le32(&b, static_cast<uint32_t>(r.us / 1000000));
        Le32(&b, static_cast<uint32_t>(r.us % 1000000));
        Le32(&b, static_cast<uint32_t>(r.frame.size()));
        Le32(&b, static_cast<uint32_t>(r.frame.size()));
        Append(&b, r.frame);
    }
    // The stream is a temporary that closes at the end of this statement, so a test can open the
    // path straight afterwards.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

inline void WritePcapng(const std::string& path, const std::vector<Record>& records, uint16_t linkType = 127)
{
    auto block = [](Bytes* out, uint32_t type, const Bytes& body) {
        Bytes padded = body;
        while (padded.size() % 4)
            padded.push_back(0);
        // The 12 bytes are the type and the two copies of the length. A 59-byte frame makes a
        // packet body of 79 bytes, padded to 80, for a total of 92; the packet's own size fields
        // still say 59, which tells the padding from the data.
        uint32_t total = static_cast<uint32_t>(12 + padded.size());
        Le32(out, type);
        Le32(out, total);
        Append(out, padded);
        Le32(out, total);
    };
    Bytes b;
    Bytes section;
    Le32(&section, 0x1A2B3C4D);
    Le16(&section, 1);
    Le16(&section, 0);
    Le32(&section, 0xFFFFFFFF);
    Le32(&section, 0xFFFFFFFF);
    block(&b, 0x0A0D0D0A, section);
    Bytes interface;
    Le16(&interface, linkType);
    Le16(&interface, 0);
    Le32(&interface, 65535);
    block(&b, 1, interface);
    for (const Record& r : records) {
        Bytes packet;
        Le32(&packet, 0);
        // The high half of the 64-bit stamp goes first, although each half is itself
        // little-endian. The interface block has no options, so the stamps count in the default
        // unit of microseconds.
        Le32(&packet, static_cast<uint32_t>(r.us >> 32));
        Le32(&packet, static_cast<uint32_t>(r.us));
        Le32(&packet, static_cast<uint32_t>(r.frame.size()));
        Le32(&packet, static_cast<uint32_t>(r.frame.size()));
        Append(&packet, r.frame);
        block(&b, 6, packet);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

} // namespace capture_fixture
