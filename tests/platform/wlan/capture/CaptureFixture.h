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
    Bytes f{beacon.subtype, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        f.push_back(0xFF);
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
    Le32(&r, (1u << 1) | (1u << 3) | (1u << 5));
    r.push_back(flags);
    r.push_back(0); // pad: the channel is 2-aligned
    Le16(&r, mhz);
    Le16(&r, 0x00A0);
    r.push_back(static_cast<BYTE>(signal));
    r[2] = static_cast<BYTE>(r.size());
    return r;
}

inline Bytes RadiotapFrame(int8_t signal, uint16_t mhz, const Beacon& beacon)
{
    Bytes f = Radiotap(signal, mhz);
    Append(&f, Frame(beacon));
    return f;
}

inline void Be32(Bytes* b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b->push_back(static_cast<BYTE>(v >> shift));
}

// wlan-ng's Prism header: message code, length, device name, ten items of did, status, length, data;
// the fourth item is the rssi, the third the channel.
inline Bytes Prism(int32_t rssi, uint32_t channel, uint16_t rssiStatus = 0)
{
    Bytes p;
    Le32(&p, 0x44);
    Le32(&p, 144);
    Append(&p, Bytes(16, 0));
    for (uint32_t item = 1; item <= 10; ++item) {
        Le32(&p, item << 16 | 0x44);
        Le16(&p, item == 4 ? rssiStatus : 0);
        Le16(&p, 4);
        Le32(&p, item == 4 ? static_cast<uint32_t>(rssi) : item == 3 ? channel : 0);
    }
    return p;
}

// The AVS header, big-endian, 64 bytes; signal type 2 is dBm.
inline Bytes Avs(int32_t signal, uint32_t channel, uint32_t signalType = 2)
{
    Bytes a;
    Be32(&a, 0x80211001);
    Be32(&a, 64);
    Append(&a, Bytes(16, 0)); // MAC and host times
    for (uint32_t field : {4u, channel, 20u, 0u, 0u, signalType, static_cast<uint32_t>(signal), 0xFFFFFFA1u, 0u, 0u})
        Be32(&a, field);
    return a;
}

// A PPI header around bare 802.11 with its 802.11-common field; flags 0x0001 an FCS at the end, 0x0004
// a failed one.
inline Bytes Ppi(int8_t signal, uint16_t mhz, uint16_t flags = 0, uint32_t innerLinkType = 105)
{
    Bytes p{0, 0};
    Le16(&p, 8 + 4 + 20);
    Le32(&p, innerLinkType);
    Le16(&p, 2);
    Le16(&p, 20);
    Append(&p, Bytes(8, 0)); // TSF
    Le16(&p, flags);
    Le16(&p, 2);
    Le16(&p, mhz);
    Le16(&p, 0x00A0);
    Append(&p, {0, 0, static_cast<BYTE>(signal), 0xA1});
    return p;
}

struct Record {
    uint64_t us; // capture time
    Bytes frame;
    uint32_t originalSize = 0; // the frame's length on the air, when the snap length cut it
};

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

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
        Le32(&b, static_cast<uint32_t>(r.us / 1000000));
        Le32(&b, static_cast<uint32_t>(r.us % 1000000));
        Le32(&b, static_cast<uint32_t>(r.frame.size()));
        Le32(&b, r.originalSize ? r.originalSize : static_cast<uint32_t>(r.frame.size()));
        Append(&b, r.frame);
    }
    WriteBytes(path, b);
}

// One interface of a pcapng section: its link type and the options that set its clock.
struct PcapngInterface {
    uint16_t linkType = 127;
    int timeResolution = -1; // if_tsresol's byte; -1 leaves the option out (microseconds)
    bool hasTimeOffset = false;
    int64_t timeOffsetSeconds = 0; // if_tsoffset
};

struct PcapngPacket {
    uint32_t interface = 0;
    uint64_t stamp = 0; // in the interface's units
    Bytes frame;
    uint32_t originalSize = 0; // 0: the frame's own size
};

inline void PutBlock(Bytes* out, uint32_t type, const Bytes& body)
{
    Bytes padded = body;
    while (padded.size() % 4)
        padded.push_back(0);
    uint32_t total = static_cast<uint32_t>(12 + padded.size());
    Le32(out, type);
    Le32(out, total);
    Append(out, padded);
    Le32(out, total);
}

inline Bytes PcapngSection(const std::vector<PcapngInterface>& interfaces, const std::vector<PcapngPacket>& packets)
{
    Bytes b;
    Bytes section;
    Le32(&section, 0x1A2B3C4D);
    Le16(&section, 1);
    Le16(&section, 0);
    Le32(&section, 0xFFFFFFFF);
    Le32(&section, 0xFFFFFFFF);
    PutBlock(&b, 0x0A0D0D0A, section);
    for (const PcapngInterface& i : interfaces) {
        Bytes interface;
        Le16(&interface, i.linkType);
        Le16(&interface, 0);
        Le32(&interface, 65535);
        if (i.timeResolution >= 0) {
            Le16(&interface, 9);
            Le16(&interface, 1);
            Append(&interface, {static_cast<BYTE>(i.timeResolution), 0, 0, 0});
        }
        if (i.hasTimeOffset) {
            Le16(&interface, 14);
            Le16(&interface, 8);
            AppendLE(&interface, i.timeOffsetSeconds);
        }
        Le32(&interface, 0); // end of options
        PutBlock(&b, 1, interface);
    }
    for (const PcapngPacket& p : packets) {
        Bytes packet;
        Le32(&packet, p.interface);
        Le32(&packet, static_cast<uint32_t>(p.stamp >> 32));
        Le32(&packet, static_cast<uint32_t>(p.stamp));
        Le32(&packet, static_cast<uint32_t>(p.frame.size()));
        Le32(&packet, p.originalSize ? p.originalSize : static_cast<uint32_t>(p.frame.size()));
        Append(&packet, p.frame);
        PutBlock(&b, 6, packet);
    }
    return b;
}

inline void WritePcapng(const std::string& path, const std::vector<Record>& records, uint16_t linkType = 127)
{
    std::vector<PcapngPacket> packets;
    for (const Record& r : records)
        packets.push_back({0, r.us, r.frame});
    PcapngInterface interface;
    interface.linkType = linkType;
    WriteBytes(path, PcapngSection({interface}, packets));
}

} // namespace capture_fixture
