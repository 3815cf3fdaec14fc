/*
 * Steps through a capture while keeping one frame read ahead. Open validates the file and its link
 * type and loads the first frame; ReplayUntil parses the pending frame, passes a beacon to the
 * sink and then calls ReadNext for the following one. Because the frame beyond the limit stays
 * pending, a later call with a larger offset continues where the last one stopped.
 */
#include "platform/wlan/CCaptureReplay.h"

#include "platform/sys/RegularFile.h"

#include <tins/exceptions.h>
#include <tins/sniffer.h>

#include <pcap/pcap.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// Defined here because the header only forward-declares Tins::FileSniffer, and unique_ptr needs
// the complete type to destroy it.
CCaptureReplay::CCaptureReplay() = default;
CCaptureReplay::~CCaptureReplay() = default;

bool CCaptureReplay::Open(const std::string& path, std::string* error)
{
    FileReadStatus status = FileReadStatus::Read;
    int fd = OpenRegularFile(path, &status);
    if (fd < 0) {
        *error = path + ": " + FileReadProblem(status, 0, errno);
        return false;
    }
    ::close(fd);
    try {
        m_sniffer = std::make_unique<Tins::FileSniffer>(path);
    } catch (const Tins::exception_base& failure) {
        std::string reason = failure.what();
        *error = reason.starts_with(path + ":") ? reason : path + ": " + reason;
        return false;
    }
    m_linkType = pcap_datalink(m_sniffer->get_pcap_handle());
    if (!CCaptureFrameParser::IsSupportedLinkType(m_linkType)) {
        *error = path + ": link type " + std::to_string(m_linkType) +
                 " is not 802.11 (radiotap 127 or plain 802.11 105 are read)";
        m_sniffer.reset();
        return false;
    }
    ReadNext();
    m_counts.firstUs = m_pendingUs;
    m_counts.lastUs = m_pendingUs;
    return true;
}

void CCaptureReplay::ReadNext()
{
    m_hasPending = false;
    pcap_t* pcap = m_sniffer->get_pcap_handle();
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    int status = pcap_next_ex(pcap, &header, &data);
    // The regular end of the file: nothing is counted and no cut reason is set.
    if (status == PCAP_ERROR_BREAK)
        return;
    ++m_counts.framesRead;
    if (status != 1) {
        ++m_counts.framesSkipped;
        m_cutReason = pcap_geterr(pcap);
        return;
    }
    const uint64_t us = static_cast<uint64_t>(header->ts.tv_sec) * 1000000 + static_cast<uint64_t>(header->ts.tv_usec);
    // A step back in time is flattened: after 5000000, a frame stamped 4999000 also gets 5000000.
    m_pendingUs = m_counts.timed ? std::max(us, m_counts.lastUs) : us;
    m_counts.timed = true;
    m_pendingData = data;
    m_pendingSize = header->caplen;
    m_hasPending = true;
}

void CCaptureReplay::ReplayUntil(uint64_t offsetUs, const BeaconSink& sink)
{
    // Saturates instead of wrapping, so a huge offset replays the whole file.
    const uint64_t limit = offsetUs > UINT64_MAX - m_counts.firstUs ? UINT64_MAX : m_counts.firstUs + offsetUs;
    while (m_hasPending && m_pendingUs <= limit) {
        m_counts.lastUs = m_pendingUs;
        CapturedBeacon beacon;
        FrameKind kind = m_parser.Parse(m_linkType, m_pendingData, m_pendingSize, &beacon);
        if (kind == FrameKind::Damaged) {
            ++m_counts.framesSkipped;
        } else if (kind == FrameKind::Beacon) {
            ++m_counts.beacons;
            sink(beacon, m_pendingUs);
        }
        // Must come after the sink: reading on invalidates the bytes the beacon points to, so a
        // sink has to copy what it keeps.
        ReadNext();
    }
}
