/*
 * Replays a capture while holding one frame read ahead of the caller. Open takes the file only if
 * a declared interface has a link type the parser reads, and loads the first frame. ReplayUntil
 * then parses the pending frame, hands it to the sink if it is a beacon, and has ReadNext fetch
 * the following one. Because of the frame ahead, framesRead can exceed what was replayed by one.
 */
#include "platform/wlan/capture/CCaptureReplay.h"

#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>

bool CCaptureReplay::Open(const std::string& path, std::string* error)
{
    FileReadStatus status = FileReadStatus::Read;
    int fd = OpenRegularFile(path, &status);
    if (fd < 0) {
        *error = path + ": " + FileReadProblem(status, 0, errno);
        return false;
    }
    std::string reason;
    if (!m_reader.Open(fd, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    const std::vector<int> declared = m_reader.InterfaceLinkTypes();
    auto firstRead = std::find_if(declared.begin(), declared.end(), CCaptureFrameParser::IsSupportedLinkType);
    if (declared.empty()) {
        *error = path + ": the capture declares no interface before its first packet";
        return false;
    }
    if (firstRead == declared.end()) {
        *error = path + ": link type " + std::to_string(declared[0]) +
                 " is not 802.11 (radiotap 127, plain 802.11 105, Prism 119, AVS 163 and PPI 192 are read)";
        return false;
    }
    m_linkTypes.push_back(*firstRead);
    ReadNext();
    return true;
}

void CCaptureReplay::NoteLinkType(int linkType)
{
    // The first replayed frame drops the entry Open put there, so the list then holds what frames
    // really carried, unsupported link types included.
    if (!m_linkTypeRead) {
        m_linkTypeRead = true;
        m_linkTypes.clear();
    }
    if (!m_linkTypes.empty() && m_linkTypes.back() == linkType)
        return;
    if (std::find(m_linkTypes.begin(), m_linkTypes.end(), linkType) == m_linkTypes.end())
        m_linkTypes.push_back(linkType);
}

void CCaptureReplay::ReadNext()
{
    m_hasPending = false;
    for (;;) {
        const CaptureRead read = m_reader.Next(&m_pending);
        if (read == CaptureRead::End)
            return;
        ++m_counts.framesRead;
        if (read == CaptureRead::Cut) {
            ++m_counts.framesSkipped;
            m_cutReason = m_reader.Problem();
            return;
        }
        if (read == CaptureRead::Record)
            break;
        ++m_counts.framesSkipped;
    }
    // A frame without a stamp leaves m_latestUs alone and so takes the offset of the frame before
    // it, or 0 before the first stamp. Stamps 100, 250 and 180 give offsets 0, 150 and 150.
    if (m_pending.timed) {
        if (!m_counts.timed) {
            m_counts.timed = true;
            m_counts.firstUs = m_pending.timeUs;
            m_latestUs = m_pending.timeUs;
        }
        m_latestUs = std::max(m_latestUs, m_pending.timeUs);
    }
    // Both are stamps of one clock that never goes back, so the difference fits unsigned.
    m_pendingOffsetUs =
        m_counts.timed ? static_cast<uint64_t>(m_latestUs) - static_cast<uint64_t>(m_counts.firstUs) : 0;
    m_hasPending = true;
}

void CCaptureReplay::ReplayUntil(uint64_t offsetUs, const BeaconSink& sink)
{
    // Offsets never fall, so the first frame past the limit ends the loop and stays pending for
    // the next call.
    while (m_hasPending && m_pendingOffsetUs <= offsetUs) {
        // Taken here and not in ReadNext, where m_latestUs already belongs to a frame that may
        // never be replayed.
        m_counts.lastUs = m_latestUs;
        NoteLinkType(m_pending.linkType);
        const bool cut = m_pending.capturedSize < m_pending.originalSize;
        if (cut)
            ++m_counts.framesCut;
        CapturedBeacon beacon;
        FrameKind kind = m_parser.Parse(m_pending.linkType, m_pending.data, m_pending.capturedSize, cut, &beacon);
        if (kind == FrameKind::Damaged) {
            ++m_counts.framesSkipped;
        } else if (kind == FrameKind::Beacon) {
            ++m_counts.beacons;
            sink(beacon, m_pendingOffsetUs);
        }
        // Must follow the sink call: the beacon points into the record's bytes, which the next
        // read invalidates.
        ReadNext();
    }
}
