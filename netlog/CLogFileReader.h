#pragma once
// Reads a log file record by record. The header's count is only a claim: records are taken while
// complete ones follow, so a short or hostile file yields fewer records, never a read past its end, and
// nothing is sized by the count before the bytes are there.

#include "netlog/CNetworkRecord.h"
#include "netlog/LogReadReport.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

class CLogFileReader {
public:
    // Records are read in blocks of at most this many, so a large file costs few reads and little memory.
    static constexpr size_t kBlockRecords = 4096;

    CLogFileReader() = default;
    ~CLogFileReader();
    CLogFileReader(const CLogFileReader&) = delete;
    CLogFileReader& operator=(const CLogFileReader&) = delete;

    // Opens the file and checks its header: Read when records may follow, CannotOpen or NotLog
    // otherwise. A file too short for the count field counts as announcing no record.
    LogReadStatus Open(const std::string& path);

    // The count as stored, which may be negative or larger than the file.
    int32_t HeaderCount() const { return m_headerCount; }
    uint64_t FileSize() const { return m_fileSize; }
    // Complete 135-byte records after the header, whatever the count says.
    uint64_t RecordsPresent() const;
    // The records that Next will deliver: the count (a negative one as 0), bounded by those present.
    uint32_t RecordsToRead() const;
    // True when the file is exactly the header and the records its count announces.
    bool IsComplete() const;

    // The next record as stored, nothing pending; false after the last one.
    bool Next(CNetworkRecord* record);
    // The next complete records as stored, a whole number of kRecordSize bytes and at most a block of
    // them, counted as read; empty after the last one. The bytes stay valid until the next call.
    std::span<const uint8_t> NextRecords();
    uint32_t RecordsRead() const { return m_recordsRead; }

    // Why Open answered CannotOpen, as an errno value (EISDIR or EINVAL for what is no regular file).
    int OpenError() const { return m_openError; }

private:
    bool Fill();
    uint32_t RecordsLeft() const;

    std::FILE* m_file = nullptr;
    uint64_t m_fileSize = 0;
    int32_t m_headerCount = 0;
    bool m_countComplete = false;
    uint32_t m_recordsRead = 0;
    int m_openError = 0;
    std::vector<uint8_t> m_buffer;
    size_t m_bufferPos = 0;
    size_t m_bufferEnd = 0;
};
