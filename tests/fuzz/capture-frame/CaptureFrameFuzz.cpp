// Parses arbitrary captured frames as the capture backends do, then keeps and decodes what passes as a
// beacon. The first byte chooses the link type (bare 802.11, radiotap, Prism, AVS or PPI) and whether
// the snap length cut the frame; the frame is copied into a
// buffer of its exact size, so AddressSanitizer sees any read past it. A beacon must point inside the
// frame and hold at least its fixed fields.
#include "platform/wlan/capture/CCaptureFrameParser.h"
#include "platform/wlan/capture/CHeardNetworks.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    constexpr int kLinkTypes[] = {CCaptureFrameParser::kLinkTypeIeee80211, CCaptureFrameParser::kLinkTypeRadiotap,
                                  CCaptureFrameParser::kLinkTypePrism, CCaptureFrameParser::kLinkTypeAvs,
                                  CCaptureFrameParser::kLinkTypePpi};
    const int linkType = kLinkTypes[(data[0] & 0x7F) % 5];
    const bool cut = data[0] & 0x80;
    std::vector<BYTE> frame(data + 1, data + size);
    CCaptureFrameParser parser;
    CapturedBeacon beacon;
    if (parser.Parse(linkType, frame.data(), frame.size(), cut, &beacon) != FrameKind::Beacon)
        return 0;
    const BYTE* end = frame.data() + frame.size();
    if (beacon.bssid < frame.data() || beacon.bssid + 6 > end || beacon.body < frame.data() || beacon.bodySize < 12 ||
        beacon.body + beacon.bodySize > end)
        std::abort();
    CHeardNetworks heard;
    heard.Hear(beacon, 1);
    if (heard.NetworksAt(1).size() != 1)
        std::abort();
    return 0;
}
