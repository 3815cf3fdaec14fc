#pragma once
// One frame of an 802.11 capture, read far enough to know whether it announces a network: a beacon or
// a probe response, bare (link type 105) or behind the header a capturing driver put before it:
// radiotap (127, read with libtins), Prism (119, which may also carry an AVS header), AVS (163) or PPI
// (192). The headers' own layouts and the management frame's are read here, so that a frame costs no
// allocation. Network names and every other byte of a frame are whatever anyone nearby sent: each
// length is checked before it is used, and a frame that does not hold together is reported damaged.
// A frame that the capture's snap length cut gives what it holds whole: its fixed fields and every
// element that ends before the cut.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A beacon or probe response; the pointers point into the frame and live as long as it does.
struct CapturedBeacon {
    const BYTE* bssid = nullptr; // 6 bytes
    const BYTE* body = nullptr;  // the 12 fixed bytes (timestamp, beacon interval, capability), then elements
    size_t bodySize = 0;
    int32_t signalDbm = -100; // the capture header's signal in dBm; -100 when it gives none
    uint32_t radiotapMhz = 0; // the capture header's channel frequency (radiotap or another); 0 when it gives none
};

enum class FrameKind {
    Beacon,  // a beacon or a probe response, whole
    Other,   // a sound frame of another kind, or one the snap length cut too short to tell
    Damaged, // inconsistent lengths, a failed checksum as the radio saw it
};

class CCaptureFrameParser {
public:
    static constexpr int kLinkTypeIeee80211 = 105;
    static constexpr int kLinkTypePrism = 119;
    static constexpr int kLinkTypeRadiotap = 127;
    static constexpr int kLinkTypeAvs = 163;
    static constexpr int kLinkTypePpi = 192;
    static bool IsSupportedLinkType(int linkType);
    // "radiotap", "802.11", "Prism", "AVS", "PPI"; nullptr for a link type that is not read.
    static const char* LinkTypeName(int linkType);

    // cut: the snap length kept fewer bytes than the frame had on the air.
    FrameKind Parse(int linkType, const BYTE* frame, size_t size, bool cut, CapturedBeacon* out);

private:
    // What a capture header says of the frame behind it.
    struct HeaderFields {
        size_t length = 0;
        bool fcsAtEnd = false;
        bool badFcs = false;
        bool bare80211 = true; // false when a PPI header wraps a link type other than bare 802.11
        int32_t signalDbm = -100;
        uint32_t mhz = 0;
    };
    bool ReadHeader(int linkType, const BYTE* frame, size_t size, HeaderFields* fields);
    bool ReadRadiotap(const BYTE* frame, size_t size, HeaderFields* fields);
    static bool ReadPrism(const BYTE* frame, size_t size, HeaderFields* fields);
    static bool ReadAvs(const BYTE* frame, size_t size, HeaderFields* fields);
    static bool ReadPpi(const BYTE* frame, size_t size, HeaderFields* fields);
    static FrameKind ReadManagementFrame(const BYTE* frame, size_t size, bool cut, CapturedBeacon* out);

    std::vector<uint8_t> m_radiotap; // reused for every frame: libtins' radiotap parser reads a vector
};
