#pragma once
// A capture file (pcap or pcapng, through libtins and libpcap) read frame by frame in file order, up
// to a point in capture time, so that a replay holds one frame at a time however long the file. Every
// frame is parsed (CCaptureFrameParser); beacons and probe responses go to the caller, damaged frames
// are counted and skipped. A file that ends inside a frame, or a record libpcap refuses, ends the
// replay there, counted as one skipped frame.

#include "platform/wlan/CCaptureFrameParser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tins {
class FileSniffer;
}

struct CaptureCounts {
    uint64_t framesRead = 0;    // every frame, damaged ones included
    uint64_t framesSkipped = 0; // damaged frames, and the frame a cut file ends inside
    uint64_t beacons = 0;       // beacons and probe responses
    bool timed = false;         // a whole frame, and so a capture time, was read
    uint64_t firstUs = 0;       // capture time of the first frame, microseconds since 1970
    uint64_t lastUs = 0;        // of the last frame read so far
};

class CCaptureReplay {
public:
    using BeaconSink = std::function<void(const CapturedBeacon& beacon, uint64_t timeUs)>;

    CCaptureReplay();
    ~CCaptureReplay();
    CCaptureReplay(const CCaptureReplay&) = delete;
    CCaptureReplay& operator=(const CCaptureReplay&) = delete;

    // False with "FILE: reason" for a file that cannot be read, is no capture, or holds no 802.11.
    bool Open(const std::string& path, std::string* error);

    // Replays every frame up to offsetUs after the first frame. Capture times never go back: a frame
    // stamped earlier than the one before it counts as heard at the same time.
    void ReplayUntil(uint64_t offsetUs, const BeaconSink& sink);

    int LinkType() const { return m_linkType; }
    bool Ended() const { return !m_hasPending; }
    // Why the capture ended early ("truncated dump file ..."); empty when it ended whole.
    const std::string& CutReason() const { return m_cutReason; }
    const CaptureCounts& Counts() const { return m_counts; }

private:
    void ReadNext();

    std::unique_ptr<Tins::FileSniffer> m_sniffer;
    int m_linkType = 0;
    CCaptureFrameParser m_parser;
    CaptureCounts m_counts;
    std::string m_cutReason;
    // The frame read ahead, not replayed yet; libpcap keeps its bytes until the next read.
    bool m_hasPending = false;
    const BYTE* m_pendingData = nullptr;
    size_t m_pendingSize = 0;
    uint64_t m_pendingUs = 0;
};
