#include "platform/wlan/capture/CCaptureFrameParser.h"

#include "platform/base/LittleEndian.h"
#include "platform/wlan/NdisLayout.h"

#include <tins/exceptions.h>
#include <tins/radiotap.h>
#include <tins/utils/radiotap_parser.h>

#include <algorithm>

namespace {

constexpr size_t kRadiotapHeaderSize = 8; // version, pad, length (2), first present word (4)
constexpr BYTE kRadiotapFlagFcsAtEnd = 0x10;
constexpr BYTE kRadiotapFlagBadFcs = 0x40;
constexpr size_t kFcsSize = 4;

constexpr size_t kManagementHeaderSize = 24; // frame control, duration, three addresses, sequence
constexpr size_t kBssidOffset = 16;          // the third address
constexpr BYTE kSubtypeBeacon = 0x80;        // first frame control byte: version 0, type 0, subtype 8
constexpr BYTE kSubtypeProbeResponse = 0x50; // subtype 5

constexpr uint32_t kAvsVersionMask = 0xFFFFFFF0; // 0x80211001 and its later versions
constexpr uint32_t kAvsVersion = 0x80211000;
constexpr size_t kAvsChannelOffset = 28;
constexpr size_t kAvsSignalTypeOffset = 44;
constexpr size_t kAvsSignalOffset = 48;
constexpr size_t kAvsMinimumSize = 52; // up to the signal; the whole version 1 header has 64 bytes
constexpr uint32_t kAvsSignalDbm = 2;

// Prism: message code (4), message length (4), device name (16), then items of did (4), status (2),
// length (2), data (4). Two numberings of the item ids are in use.
constexpr size_t kPrismFirstItem = 24;
constexpr size_t kPrismItemSize = 12;
constexpr uint32_t kPrismRssi[] = {0x00040044, 0x00004041};
constexpr uint32_t kPrismChannel[] = {0x00030044, 0x00003041};
constexpr uint16_t kPrismItemPresent = 0;

// PPI: version, flags, length (2), link type of the frame (4), then fields of type (2), length (2).
constexpr size_t kPpiHeaderSize = 8;
constexpr BYTE kPpiFlagAligned = 0x01; // every field starts on a 4-byte boundary
constexpr uint16_t kPpiField80211Common = 2;
constexpr size_t kPpiCommonSize = 20; // TSF (8), flags, rate, frequency, channel flags (2 each), FHSS, signal, noise
constexpr uint16_t kPpiCommonFcsAtEnd = 0x0001;
constexpr uint16_t kPpiCommonBadFcs = 0x0004;

uint32_t GetU32BE(const BYTE* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A channel number as Prism and AVS give it, as a frequency: channels above 14 are 5 GHz ones.
uint32_t ChannelMhz(uint32_t channel)
{
    if (channel == 0 || channel > 200)
        return 0;
    if (channel == 14)
        return 2484;
    return channel < 14 ? 2407 + 5 * channel : 5000 + 5 * channel;
}

// A signal given in dBm as a 32-bit number: believed when it is one a radio can hear.
bool PlausibleDbm(int32_t value)
{
    return value >= -127 && value < 0;
}

// The end of the last element that a cut left whole.
size_t WholeElementsEnd(const BYTE* body, size_t size)
{
    size_t pos = kIeFixedBytes;
    while (size - pos >= 2) {
        size_t total = 2 + static_cast<size_t>(body[pos + 1]);
        if (total > size - pos)
            break;
        pos += total;
    }
    return pos;
}

// Whether the elements after the fixed fields hold together: no element reaches past the body.
bool ElementsWhole(const BYTE* body, size_t size)
{
    return size - WholeElementsEnd(body, size) < 2;
}

} // namespace

bool CCaptureFrameParser::IsSupportedLinkType(int linkType)
{
    return LinkTypeName(linkType) != nullptr;
}

const char* CCaptureFrameParser::LinkTypeName(int linkType)
{
    switch (linkType) {
    case kLinkTypeIeee80211:
        return "802.11";
    case kLinkTypePrism:
        return "Prism";
    case kLinkTypeRadiotap:
        return "radiotap";
    case kLinkTypeAvs:
        return "AVS";
    case kLinkTypePpi:
        return "PPI";
    default:
        return nullptr;
    }
}

FrameKind CCaptureFrameParser::Parse(int linkType, const BYTE* frame, size_t size, bool cut, CapturedBeacon* out)
{
    *out = CapturedBeacon();
    if (!IsSupportedLinkType(linkType))
        return FrameKind::Other;
    HeaderFields header;
    if (!ReadHeader(linkType, frame, size, &header))
        return cut ? FrameKind::Other : FrameKind::Damaged;
    if (header.badFcs)
        return FrameKind::Damaged;
    if (!header.bare80211)
        return FrameKind::Other;
    size_t frameSize = size - header.length;
    // A cut frame lost its end, frame check sequence included.
    if (header.fcsAtEnd && !cut) {
        if (frameSize < kFcsSize)
            return FrameKind::Damaged;
        frameSize -= kFcsSize;
    }
    FrameKind kind = ReadManagementFrame(frame + header.length, frameSize, cut, out);
    out->signalDbm = header.signalDbm;
    out->radiotapMhz = header.mhz;
    return kind;
}

bool CCaptureFrameParser::ReadHeader(int linkType, const BYTE* frame, size_t size, HeaderFields* fields)
{
    switch (linkType) {
    case kLinkTypeIeee80211:
        return true;
    case kLinkTypeRadiotap:
        return ReadRadiotap(frame, size, fields);
    case kLinkTypePrism:
        // Drivers that give Prism headers may give AVS ones on the same link type.
        if (size >= 4 && (GetU32BE(frame) & kAvsVersionMask) == kAvsVersion)
            return ReadAvs(frame, size, fields);
        return ReadPrism(frame, size, fields);
    case kLinkTypeAvs:
        return ReadAvs(frame, size, fields);
    case kLinkTypePpi:
        return ReadPpi(frame, size, fields);
    default:
        return false;
    }
}

bool CCaptureFrameParser::ReadPrism(const BYTE* frame, size_t size, HeaderFields* fields)
{
    if (size < kPrismFirstItem)
        return false;
    fields->length = GetU32LE(frame + 4);
    if (fields->length < kPrismFirstItem || fields->length > size)
        return false;
    for (size_t pos = kPrismFirstItem; fields->length - pos >= kPrismItemSize; pos += kPrismItemSize) {
        const BYTE* item = frame + pos;
        if (GetU16LE(item + 4) != kPrismItemPresent)
            continue;
        const uint32_t did = GetU32LE(item);
        const uint32_t data = GetU32LE(item + 8);
        if (did == kPrismRssi[0] || did == kPrismRssi[1]) {
            if (PlausibleDbm(static_cast<int32_t>(data)))
                fields->signalDbm = static_cast<int32_t>(data);
        } else if (did == kPrismChannel[0] || did == kPrismChannel[1]) {
            fields->mhz = ChannelMhz(data);
        }
    }
    return true;
}

bool CCaptureFrameParser::ReadAvs(const BYTE* frame, size_t size, HeaderFields* fields)
{
    if (size < kAvsMinimumSize || (GetU32BE(frame) & kAvsVersionMask) != kAvsVersion)
        return false;
    fields->length = GetU32BE(frame + 4);
    if (fields->length < kAvsMinimumSize || fields->length > size)
        return false;
    const int32_t signal = static_cast<int32_t>(GetU32BE(frame + kAvsSignalOffset));
    if (GetU32BE(frame + kAvsSignalTypeOffset) == kAvsSignalDbm && PlausibleDbm(signal))
        fields->signalDbm = signal;
    fields->mhz = ChannelMhz(GetU32BE(frame + kAvsChannelOffset));
    return true;
}

bool CCaptureFrameParser::ReadPpi(const BYTE* frame, size_t size, HeaderFields* fields)
{
    if (size < kPpiHeaderSize || frame[0] != 0)
        return false;
    fields->length = GetU16LE(frame + 2);
    if (fields->length < kPpiHeaderSize || fields->length > size)
        return false;
    fields->bare80211 = GetU32LE(frame + 4) == kLinkTypeIeee80211;
    const bool aligned = frame[1] & kPpiFlagAligned;
    size_t pos = kPpiHeaderSize;
    while (fields->length - pos >= 4) {
        const uint16_t type = GetU16LE(frame + pos);
        const size_t dataSize = GetU16LE(frame + pos + 2);
        const size_t dataAt = pos + 4;
        if (dataSize > fields->length - dataAt)
            return false;
        if (type == kPpiField80211Common && dataSize >= kPpiCommonSize) {
            const BYTE* common = frame + dataAt;
            const uint16_t flags = GetU16LE(common + 8);
            fields->fcsAtEnd = flags & kPpiCommonFcsAtEnd;
            fields->badFcs = flags & kPpiCommonBadFcs;
            fields->mhz = GetU16LE(common + 12);
            const int32_t signal = static_cast<int8_t>(common[18]);
            if (PlausibleDbm(signal))
                fields->signalDbm = signal;
        }
        pos = dataAt + dataSize;
        if (aligned)
            pos = std::min<size_t>((pos + 3) & ~size_t{3}, fields->length);
    }
    return true;
}

bool CCaptureFrameParser::ReadRadiotap(const BYTE* frame, size_t size, HeaderFields* fields)
{
    if (size < kRadiotapHeaderSize || frame[0] != 0)
        return false;
    fields->length = GetU16LE(frame + 2);
    if (fields->length < kRadiotapHeaderSize || fields->length > size)
        return false;
    // libtins' parser starts at the first present word and aligns fields from the header's start.
    m_radiotap.assign(frame + 4, frame + fields->length);
    try {
        Tins::Utils::RadioTapParser parser(m_radiotap);
        if (!parser.has_fields())
            return true;
        bool signalSeen = false;
        do {
            // Later namespaces repeat the fields per antenna; the first one describes the frame.
            if (parser.current_namespace_index() != 0)
                break;
            const uint8_t* field = parser.current_option_ptr();
            const uint8_t* end = m_radiotap.data() + m_radiotap.size();
            auto holds = [&](ptrdiff_t bytes) { return field >= m_radiotap.data() && end - field >= bytes; };
            switch (parser.current_field()) {
            case Tins::RadioTap::FLAGS:
                if (!holds(1))
                    return false;
                fields->fcsAtEnd = field[0] & kRadiotapFlagFcsAtEnd;
                fields->badFcs = field[0] & kRadiotapFlagBadFcs;
                break;
            case Tins::RadioTap::CHANNEL:
                if (!holds(4))
                    return false;
                fields->mhz = GetU16LE(field);
                break;
            case Tins::RadioTap::DBM_SIGNAL:
                if (!holds(1))
                    return false;
                if (!signalSeen)
                    fields->signalDbm = static_cast<int8_t>(field[0]);
                signalSeen = true;
                break;
            default:
                break;
            }
        } while (parser.advance_field());
    } catch (const Tins::exception_base&) {
        return false;
    }
    return true;
}

FrameKind CCaptureFrameParser::ReadManagementFrame(const BYTE* frame, size_t size, bool cut, CapturedBeacon* out)
{
    if (size < 2)
        return cut ? FrameKind::Other : FrameKind::Damaged;
    if (frame[0] != kSubtypeBeacon && frame[0] != kSubtypeProbeResponse)
        return FrameKind::Other;
    if (size < kManagementHeaderSize + kIeFixedBytes)
        return cut ? FrameKind::Other : FrameKind::Damaged;
    const BYTE* body = frame + kManagementHeaderSize;
    size_t bodySize = size - kManagementHeaderSize;
    if (bodySize > kMaxBeaconBody)
        return FrameKind::Damaged;
    if (cut)
        bodySize = WholeElementsEnd(body, bodySize);
    else if (!ElementsWhole(body, bodySize))
        return FrameKind::Damaged;
    out->bssid = frame + kBssidOffset;
    out->body = body;
    out->bodySize = bodySize;
    return FrameKind::Beacon;
}
