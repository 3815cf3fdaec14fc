#pragma once
// The records of a capture file, pcap or pcapng, read one at a time in file order, so that a file of
// any length costs the memory of one record. The file may be gzip-compressed (.pcap.gz, .pcapng.gz,
// .cap.gz, told by its content, not its name): zlib inflates it as it is read. Each record carries
// the link type of its own interface, since a pcapng file may hold interfaces of several, and its
// capture time in signed microseconds since 1970, so that a stamp before 1970 stays in the past.
// Every length the file gives is checked before it is used.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct gzFile_s;

struct CaptureRecord {
    int linkType = 0;
    bool timed = false; // false for a pcapng simple packet block, which carries no time
    int64_t timeUs = 0;
    const BYTE* data = nullptr; // valid until the next read
    size_t capturedSize = 0;
    uint64_t originalSize = 0; // the frame's length on the air: more than capturedSize when the snap length cut it
};

enum class CaptureRead {
    Record,
    Damaged, // a record that does not hold together; the next one can still be read
    End,     // the file ended between two records
    Cut,     // the file ends inside a record, or its framing is lost: nothing further can be read
};

class CCaptureFileReader {
public:
    static constexpr size_t kMaxRecordBytes = 262144;   // libpcap's own limit for a frame
    static constexpr size_t kMaxBlockBytes = 16u << 20; // a pcapng block, options included
    static constexpr size_t kMaxInterfaces = 4096;

    CCaptureFileReader() = default;
    ~CCaptureFileReader();
    CCaptureFileReader(const CCaptureFileReader&) = delete;
    CCaptureFileReader& operator=(const CCaptureFileReader&) = delete;

    // Takes fd, open for reading, and reads the file's header: for pcapng, every interface up to the
    // first packet. False with the reason for a file that is no pcap or pcapng capture.
    bool Open(int fd, std::string* error);

    // The link types of the interfaces of the current section, in their order: pcap's one; after Open,
    // pcapng's up to the first packet.
    std::vector<int> InterfaceLinkTypes() const;

    CaptureRead Next(CaptureRecord* record);

    // Why the last Next gave Damaged or Cut.
    const std::string& Problem() const { return m_problem; }

private:
    struct Interface {
        int linkType = 0;
        uint64_t unitsPerSecond = 1000000; // 0 for a resolution no clock has
        int64_t offsetSeconds = 0;
        uint32_t snapLength = 0;
    };
    enum class Fill { Whole, Empty, Short, Failed }; // Failed: zlib found the compressed data cut or damaged

    Fill ReadBytes(BYTE* into, size_t count);
    bool OpenPcap(const BYTE* magic, std::string* error);
    bool OpenPcapng(std::string* error);
    CaptureRead NextPcap(CaptureRecord* record);
    CaptureRead NextPcapng(CaptureRecord* record);
    CaptureRead ReadBlock(uint32_t* type);
    bool StartSection();
    bool AddInterface();
    CaptureRead PacketFromBlock(uint32_t type, CaptureRecord* record);
    CaptureRead Cut(const std::string& problem);
    CaptureRead Cut(Fill fill, const std::string& problem);
    CaptureRead Damaged(const std::string& problem);
    uint16_t U16(const BYTE* p) const;
    uint32_t U32(const BYTE* p) const;

    gzFile_s* m_file = nullptr;
    std::vector<BYTE> m_input; // what zlib gave and the records have not taken yet
    size_t m_inputPos = 0;
    size_t m_inputEnd = 0;
    bool m_pcapng = false;
    bool m_bigEndian = false;
    bool m_nanoseconds = false;  // pcap's nanosecond variant
    bool m_blockPending = false; // pcapng: Open read the first packet's block ahead
    uint32_t m_pendingType = 0;
    std::vector<Interface> m_interfaces;
    std::vector<BYTE> m_buffer; // the current record or block
    std::string m_problem;
    std::string m_zlibProblem;
};
