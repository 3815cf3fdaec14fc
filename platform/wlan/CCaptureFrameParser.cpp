/*
 * Classifies one captured frame at a time and, for a beacon or probe response, fills a result with
 * pointers into the caller's buffer. Parse peels off the radiotap header and a trailing checksum,
 * then ReadManagementFrame judges what remains. Later steps rely on the length checks of earlier
 * ones, so their order matters. Radiotap parsing overwrites one member buffer per frame, so an
 * object cannot serve two threads at once.
 */
#include "platform/wlan/CCaptureFrameParser.h"

#include "platform/base/LittleEndian.h"
#include "platform/wlan/NdisLayout.h"

#include <tins/exceptions.h>
#include <tins/radiotap.h>
#include <tins/utils/radiotap_parser.h>

namespace {

constexpr size_t kRadiotapHeaderSize = 8; // version, pad, length (2), first present word (4)
constexpr BYTE kRadiotapFlagFcsAtEnd = 0x10;
constexpr BYTE kRadiotapFlagBadFcs = 0x40;
constexpr size_t kFcsSize = 4;

constexpr size_t kManagementHeaderSize = 24; // frame control, duration, three addresses, sequence
constexpr size_t kBssidOffset = 16;          // the third address
constexpr BYTE kSubtypeBeacon = 0x80;        // first frame control byte: version 0, type 0, subtype 8
constexpr BYTE kSubtypeProbeResponse = 0x50; // subtype 5

// Whether the elements after the fixed fields hold together: no element reaches past the body.
bool ElementsWhole(const BYTE* body, size_t size)
{
    // The caller must pass at least kIeFixedBytes, or the unsigned size - pos would wrap. With 5
    // bytes left, a length byte of 3 gives a total of 5 and passes, while 4 gives 6 and fails. A
    // single leftover byte is accepted.
    size_t pos = kIeFixedBytes;
    while (size - pos >= 2) {
        size_t total = 2 + static_cast<size_t>(body[pos + 1]);
        if (total > size - pos)
            return false;
        pos += total;
    }
    return true;
}

} // namespace

bool CCaptureFrameParser::IsSupportedLinkType(int linkType)
{
    return linkType == kLinkTypeRadiotap || linkType == kLinkTypeIeee80211;
}

FrameKind CCaptureFrameParser::Parse(int linkType, const BYTE* frame, size_t size, CapturedBeacon* out)
{
    *out = CapturedBeacon();
    // Every link type but radiotap is taken as a bare frame, so callers check IsSupportedLinkType
    // first; signal and frequency then keep their defaults.
    if (linkType != kLinkTypeRadiotap)
        return ReadManagementFrame(frame, size, out);
    RadiotapFields radiotap;
    if (!ReadRadiotap(frame, size, &radiotap) || (radiotap.flags & kRadiotapFlagBadFcs))
        return FrameKind::Damaged;
    size_t frameSize = size - radiotap.length;
    // The checksum must go before the elements are walked, or its bytes would be read as an
    // element. A 100-byte capture with a 24-byte radiotap header leaves 76 bytes, then 72.
    if (radiotap.flags & kRadiotapFlagFcsAtEnd) {
        if (frameSize < kFcsSize)
            return FrameKind::Damaged;
        frameSize -= kFcsSize;
    }
    FrameKind kind = ReadManagementFrame(frame + radiotap.length, frameSize, out);
    out->signalDbm = radiotap.signalDbm;
    out->radiotapMhz = radiotap.mhz;
    return kind;
}

bool CCaptureFrameParser::ReadRadiotap(const BYTE* frame, size_t size, RadiotapFields* fields)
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
                fields->flags = field[0];
                break;
            case Tins::RadioTap::CHANNEL:
                // The field is a 2-byte frequency and 2 bytes of flags; all four must be there
                // though only the frequency is kept.
                if (!holds(4))
                    return false;
                fields->mhz = GetU16LE(field);
                break;
            case Tins::RadioTap::DBM_SIGNAL:
                if (!holds(1))
                    return false;
                // The byte is signed: 0xC4 becomes -60 dBm. A repeated signal field does not
                // replace the first.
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

FrameKind CCaptureFrameParser::ReadManagementFrame(const BYTE* frame, size_t size, CapturedBeacon* out)
{
    if (size < 2)
        return FrameKind::Damaged;
    // Tested before the full length, so a short frame of another kind, such as an acknowledgement,
    // is Other and not Damaged.
    if (frame[0] != kSubtypeBeacon && frame[0] != kSubtypeProbeResponse)
        return FrameKind::Other;
    if (size < kManagementHeaderSize + kIeFixedBytes)
        return FrameKind::Damaged;
    const BYTE* body = frame + kManagementHeaderSize;
    size_t bodySize = size - kManagementHeaderSize;
    if (bodySize > kMaxBeaconBody || !ElementsWhole(body, bodySize))
        return FrameKind::Damaged;
    // Written only after the checks above have passed, so the pointers stay null for Other and
    // Damaged.
    out->bssid = frame + kBssidOffset;
    out->body = body;
    out->bodySize = bodySize;
    return FrameKind::Beacon;
}
