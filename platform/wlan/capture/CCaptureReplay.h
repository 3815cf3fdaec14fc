#pragma once
// A capture file (pcap or pcapng, plain or gzip-compressed: CCaptureFileReader) read frame by frame
// in file order, up to a point in capture time, so that a replay holds one frame at a time however
// long the file. Every frame is parsed by its interface's link type (CCaptureFrameParser); beacons and
// probe responses go to the caller, damaged frames are counted and skipped, frames that the snap
// length cut are counted and give what they hold whole. A file that ends inside a frame, or whose
// framing is lost, ends the replay there, counted as one skipped frame.

#include "platform/wlan/capture/CCaptureFileReader.h"
#include "platform/wlan/capture/CCaptureFrameParser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CaptureCounts {
    uint64_t framesRead = 0;    // every frame, damaged ones included
    uint64_t framesSkipped = 0; // damaged frames, and the frame a cut file ends inside
    uint64_t framesCut = 0;     // frames the snap length cut, read as far as they go
    uint64_t beacons = 0;       // beacons and probe responses
    bool timed = false;         // a stamped frame, and so a capture time, was read
    int64_t firstUs = 0;        // capture time of the first stamped frame, microseconds since 1970
    int64_t lastUs = 0;         // of the last frame replayed so far
};

class CCaptureReplay {
public:
    // offsetUs counts from the first stamped frame.
    using BeaconSink = std::function<void(const CapturedBeacon& beacon, uint64_t offsetUs)>;

    // False with "FILE: reason" for a file that cannot be read, is no capture, or holds no 802.11.
    bool Open(const std::string& path, std::string* error);

    // Replays every frame up to offsetUs after the first stamped frame. Capture times never go back: a
    // frame stamped earlier than the one before it, or not stamped at all, counts as heard at the same
    // time as that one.
    void ReplayUntil(uint64_t offsetUs, const BeaconSink& sink);

    // The link types of the frames read so far, in the order first met; before any frame, the file's
    // first 802.11 one.
    const std::vector<int>& LinkTypes() const { return m_linkTypes; }
    bool Ended() const { return !m_hasPending; }
    // Why the capture ended early ("truncated file ..."); empty when it ended whole.
    const std::string& CutReason() const { return m_cutReason; }
    const CaptureCounts& Counts() const { return m_counts; }

private:
    void ReadNext();
    void NoteLinkType(int linkType);

    CCaptureFileReader m_reader;
    CCaptureFrameParser m_parser;
    CaptureCounts m_counts;
    std::string m_cutReason;
    std::vector<int> m_linkTypes;
    bool m_linkTypeRead = false;
    int64_t m_latestUs = 0; // the latest stamp read, never going back
    // The frame read ahead, not replayed yet; the reader keeps its bytes until the next read.
    bool m_hasPending = false;
    CaptureRecord m_pending;
    uint64_t m_pendingOffsetUs = 0;
};
