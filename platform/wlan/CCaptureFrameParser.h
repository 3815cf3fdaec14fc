#pragma once
// One frame of an 802.11 capture, read far enough to know whether it announces a network: a beacon or
// a probe response, behind a radiotap header (link type 127) or bare (link type 105). The radiotap
// header is read with libtins; the management frame's fixed layout is read here, so that a frame costs
// no allocation. Network names and every other byte of a frame are whatever anyone nearby sent: each
// length is checked before it is used, and a frame that does not hold together is reported damaged.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A beacon or probe response; the pointers point into the frame and live as long as it does.
struct CapturedBeacon {
    const BYTE* bssid = nullptr; // 6 bytes
    const BYTE* body = nullptr;  // the 12 fixed bytes (timestamp, beacon interval, capability), then elements
    size_t bodySize = 0;
    int32_t signalDbm = -100; // the radiotap antenna signal; -100 when the frame carries none
    uint32_t radiotapMhz = 0; // the radiotap channel's frequency; 0 when the frame carries none
};

enum class FrameKind {
    Beacon,  // a beacon or a probe response, whole
    Other,   // a sound frame of another kind
    Damaged, // cut, inconsistent lengths, a failed checksum as the radio saw it
};

class CCaptureFrameParser {
public:
    static constexpr int kLinkTypeIeee80211 = 105;
    static constexpr int kLinkTypeRadiotap = 127;
    static bool IsSupportedLinkType(int linkType);

    FrameKind Parse(int linkType, const BYTE* frame, size_t size, CapturedBeacon* out);

private:
    struct RadiotapFields {
        size_t length = 0;
        BYTE flags = 0;
        int32_t signalDbm = -100;
        uint32_t mhz = 0;
    };
    bool ReadRadiotap(const BYTE* frame, size_t size, RadiotapFields* fields);
    static FrameKind ReadManagementFrame(const BYTE* frame, size_t size, CapturedBeacon* out);

    std::vector<uint8_t> m_radiotap; // reused for every frame: libtins' radiotap parser reads a vector
};
