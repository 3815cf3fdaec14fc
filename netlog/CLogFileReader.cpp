/*
 * Reads a log file through one block buffer that Next and NextRecords share. Open must come first:
 * it checks the magic, notes the file's size and the announced count, and sizes the buffer. Both
 * readers take bytes from m_bufferPos on, call Fill when less than one record is left, and advance
 * m_recordsRead, so they can be mixed without losing or repeating a record.
 */
#include "netlog/CLogFileReader.h"

#include "netlog/LogFileFormat.h"
#include "platform/base/LittleEndian.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

CLogFileReader::~CLogFileReader()
{
    if (m_file)
        std::fclose(m_file);
}

LogReadStatus CLogFileReader::Open(const std::string& path)
{
    FileReadStatus opened;
    int fd = OpenRegularFile(path, &opened);
    m_file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!m_file) {
        // Saved before close, which may overwrite errno.
        m_openError = errno;
        if (fd >= 0)
            ::close(fd);
        return LogReadStatus::CannotOpen;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        m_openError = errno;
        // The stream stays open here and is closed by the destructor.
        return LogReadStatus::CannotOpen;
    }
    m_fileSize = static_cast<uint64_t>(info.st_size);

    uint8_t header[LogFile::kHeaderSize];
    size_t got = std::fread(header, 1, sizeof(header), m_file);
    // Only the magic decides whether this is a log; a file that ends within the count field passes
    // with a count of 0.
    if (got < LogFile::kMagic.size() || std::memcmp(header, LogFile::kMagic.data(), LogFile::kMagic.size()) != 0)
        return LogReadStatus::NotLog;
    m_countComplete = got == sizeof(header);
    m_headerCount = m_countComplete ? GetI32LE(header + LogFile::kMagic.size()) : 0;
    m_buffer.resize(std::min<size_t>(kBlockRecords, RecordsToRead()) * LogFile::kRecordSize);
    return LogReadStatus::Read;
}

uint64_t CLogFileReader::RecordsPresent() const
{
    // The size test keeps the unsigned subtraction from wrapping, and the division drops a partial
    // record at the end.
    return m_fileSize < LogFile::kHeaderSize ? 0 : (m_fileSize - LogFile::kHeaderSize) / LogFile::kRecordSize;
}

uint32_t CLogFileReader::RecordsToRead() const
{
    // With 1000 records announced and 300 and a half present, the result is 300. It is at most
    // INT32_MAX, so the narrowing loses nothing.
    uint64_t announced = static_cast<uint64_t>(std::max(m_headerCount, 0));
    return static_cast<uint32_t>(std::min(announced, RecordsPresent()));
}

bool CLogFileReader::IsComplete() const
{
    return m_countComplete && m_headerCount >= 0 &&
           m_fileSize == LogFile::kHeaderSize + uint64_t(m_headerCount) * LogFile::kRecordSize;
}

bool CLogFileReader::Next(CNetworkRecord* record)
{
    if (!m_file || RecordsLeft() == 0)
        return false;
    if (m_bufferEnd - m_bufferPos < LogFile::kRecordSize && !Fill())
        return false;
    *record = LogFile::DecodeRecord(m_buffer.data() + m_bufferPos);
    m_bufferPos += LogFile::kRecordSize;
    ++m_recordsRead;
    return true;
}

std::span<const uint8_t> CLogFileReader::NextRecords()
{
    if (!m_file || RecordsLeft() == 0)
        return {};
    if (m_bufferEnd - m_bufferPos < LogFile::kRecordSize && !Fill())
        return {};
    const size_t buffered = (m_bufferEnd - m_bufferPos) / LogFile::kRecordSize;
    // Bytes in the buffer beyond the announced count are not delivered.
    const uint32_t records = static_cast<uint32_t>(std::min<size_t>(buffered, RecordsLeft()));
    const std::span<const uint8_t> bytes(m_buffer.data() + m_bufferPos, records * LogFile::kRecordSize);
    m_bufferPos += bytes.size();
    m_recordsRead += records;
    return bytes;
}

// The records the header announces that have not been delivered yet.
uint32_t CLogFileReader::RecordsLeft() const
{
    // Cannot wrap, since Next and NextRecords never count more records than are left here.
    return static_cast<uint32_t>(std::max(m_headerCount, 0)) - m_recordsRead;
}

// Moves the unread bytes to the front and reads up to a block more; false when no complete record is
// left (the file ended, or shrank since it was opened).
bool CLogFileReader::Fill()
{
    // Open leaves the buffer empty when it finds no record to read.
    if (m_buffer.empty())
        return false;
    size_t left = m_bufferEnd - m_bufferPos;
    std::memmove(m_buffer.data(), m_buffer.data() + m_bufferPos, left);
    m_bufferPos = 0;
    m_bufferEnd = left;
    // The limit covers the bytes kept from before as well, because their record has not been
    // counted as read yet.
    size_t bytes = std::min<uint64_t>(m_buffer.size(), uint64_t(RecordsLeft()) * LogFile::kRecordSize);
    // A short read is not taken as the end; only a read of 0 bytes is, whether by end of file or
    // by error.
    while (m_bufferEnd < bytes) {
        size_t got = std::fread(m_buffer.data() + m_bufferEnd, 1, bytes - m_bufferEnd, m_file);
        if (got == 0)
            break;
        m_bufferEnd += got;
    }
    return m_bufferEnd >= LogFile::kRecordSize;
}
