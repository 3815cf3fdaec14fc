/*
 * Turns a pcap or pcapng capture, plain or gzip-compressed, into a sequence of frames. Open reads
 * the first four bytes to tell the formats apart and must succeed before Next is called. ReadBytes
 * feeds all parsing from one chunk buffer, and U16 and U32 decode in the byte order that the file
 * or section header showed. Pcapng blocks are read whole into m_buffer; interface blocks fill
 * m_interfaces, and packets refer to them by index. A record's data points into m_buffer, so it
 * holds only until the next read.
 */
#include "platform/wlan/capture/CCaptureFileReader.h"

#include "platform/base/LittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <unistd.h>

namespace {

constexpr size_t kGzipBufferBytes = 256 * 1024;
constexpr size_t kReadChunkBytes = 256 * 1024;

constexpr uint32_t kPcapMicroseconds = 0xA1B2C3D4;
constexpr uint32_t kPcapNanoseconds = 0xA1B23C4D;
constexpr size_t kPcapHeaderSize = 24;
constexpr size_t kPcapLinkTypeOffset = 20;
constexpr uint32_t kPcapLinkTypeMask = 0x03FFFFFF; // the upper bits may tell of a frame check sequence
constexpr size_t kPcapRecordHeaderSize = 16;

constexpr uint32_t kBlockSection = 0x0A0D0D0A; // the same in either byte order
constexpr uint32_t kBlockInterface = 1;
constexpr uint32_t kBlockObsoletePacket = 2;
constexpr uint32_t kBlockSimplePacket = 3;
constexpr uint32_t kBlockEnhancedPacket = 6;
constexpr uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr size_t kBlockHeaderSize = 8; // type, total length; the total length is repeated at the end
constexpr size_t kBlockTrailerSize = 4;
// 12 bytes of framing, then byte-order magic (4), version (4) and section length (8).
constexpr size_t kSectionMinimum = 28;
constexpr size_t kInterfaceFixedSize = 8; // link type, reserved, snap length
constexpr size_t kEnhancedFixedSize = 20; // interface, time high and low, captured and original length
constexpr size_t kObsoleteFixedSize = 20; // interface (2), drops (2), time high and low, lengths
constexpr size_t kSimpleFixedSize = 4;    // original length

constexpr uint16_t kOptionEnd = 0;
constexpr uint16_t kOptionTimeResolution = 9;
constexpr uint16_t kOptionTimeOffset = 14;

uint32_t SwapIf(bool swap, uint32_t value)
{
    return swap ? __builtin_bswap32(value) : value;
}

// 5 gives 8, and 8 stays 8.
size_t PaddedTo4(size_t size)
{
    return (size + 3) & ~size_t{3};
}

// The clock units per second of an if_tsresol option: 10^n, or 2^n with the high bit set; 0 for a
// resolution beyond what 64 bits count.
uint64_t UnitsPerSecond(BYTE resolution)
{
    const unsigned exponent = resolution & 0x7F;
    // 0x8A gives 2^10 = 1024. A shift by 64 or more would be undefined.
    if (resolution & 0x80)
        return exponent < 64 ? uint64_t{1} << exponent : 0;
    // 10^19 is the largest power of ten that fits in 64 unsigned bits.
    if (exponent > 19)
        return 0;
    uint64_t units = 1;
    for (unsigned i = 0; i < exponent; ++i)
        units *= 10;
    return units;
}

// A plain cast of a value out of range would wrap to an unrelated time.
int64_t ClampToInt64(__int128 value)
{
    constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
    constexpr __int128 kMin = std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::clamp(value, kMin, kMax));
}

} // namespace

// Closes the descriptor as well, including after an Open that failed once gzdopen had taken it.
CCaptureFileReader::~CCaptureFileReader()
{
    if (m_file)
        gzclose(m_file);
}

uint16_t CCaptureFileReader::U16(const BYTE* p) const
{
    const uint16_t value = GetU16LE(p);
    return m_bigEndian ? static_cast<uint16_t>(value >> 8 | value << 8) : value;
}

uint32_t CCaptureFileReader::U32(const BYTE* p) const
{
    return SwapIf(m_bigEndian, GetU32LE(p));
}

// Delivers exactly count bytes or tells why not: Empty when the data ends before the first byte,
// Short when it ends after some, Failed when zlib reports an error. A request may span chunks:
// with 10 bytes left and 16 wanted, it copies 10, refills and copies 6.
CCaptureFileReader::Fill CCaptureFileReader::ReadBytes(BYTE* into, size_t count)
{
    size_t got = 0;
    for (;;) {
        const size_t take = std::min(count - got, m_inputEnd - m_inputPos);
        std::copy_n(m_input.data() + m_inputPos, take, into + got);
        m_inputPos += take;
        got += take;
        if (got == count)
            return Fill::Whole;
        // Whole chunks at a time: zlib's per-call work would otherwise cost as much as the frames'.
        m_input.resize(kReadChunkBytes);
        const int read = gzread(m_file, m_input.data(), static_cast<unsigned>(m_input.size()));
        m_inputPos = 0;
        m_inputEnd = read > 0 ? static_cast<size_t>(read) : 0;
        if (read <= 0)
            break;
    }
    // Asked after a zero return too: a gzip stream that is cut short stops like a complete one,
    // and only gzerror shows the difference.
    int zlibError = Z_OK;
    const char* zlibMessage = gzerror(m_file, &zlibError);
    if (zlibError != Z_OK) {
        // zlib names the file by its descriptor ("<fd:3>: "), which tells a user nothing.
        std::string message = zlibMessage;
        if (message.starts_with("<fd:") && message.find(": ") != std::string::npos)
            message.erase(0, message.find(": ") + 2);
        m_zlibProblem = "the compressed data is cut or damaged (" + message + ")";
        return Fill::Failed;
    }
    return got == 0 ? Fill::Empty : Fill::Short;
}

// Takes over fd whatever the outcome: gzdopen adopts it, or it is closed here.
bool CCaptureFileReader::Open(int fd, std::string* error)
{
    m_file = gzdopen(fd, "rb");
    if (!m_file) {
        ::close(fd);
        *error = "cannot be read";
        return false;
    }
    // zlib accepts a new buffer size only before the first read.
    gzbuffer(m_file, kGzipBufferBytes);
    BYTE magic[4];
    const Fill fill = ReadBytes(magic, sizeof magic);
    if (fill == Fill::Failed) {
        *error = m_zlibProblem;
        return false;
    }
    if (fill == Fill::Empty) {
        *error = "the file is empty";
        return false;
    }
    if (fill == Fill::Short) {
        *error = "not a pcap or pcapng capture";
        return false;
    }
    if (GetU32LE(magic) == kBlockSection) {
        // The first block's type, read again with its block: gzread fills the whole first chunk, or
        // the file ends, so the magic lies whole at its start.
        m_inputPos -= sizeof magic;
        return OpenPcapng(error);
    }
    return OpenPcap(magic, error);
}

bool CCaptureFileReader::OpenPcap(const BYTE* magic, std::string* error)
{
    // File bytes A1 B2 C3 D4 give 0xD4C3B2A1 here; only the swapped value matches, so that file is
    // big-endian.
    const uint32_t little = GetU32LE(magic);
    const uint32_t big = __builtin_bswap32(little);
    if (little == kPcapMicroseconds || little == kPcapNanoseconds) {
        m_nanoseconds = little == kPcapNanoseconds;
    } else if (big == kPcapMicroseconds || big == kPcapNanoseconds) {
        m_bigEndian = true;
        m_nanoseconds = big == kPcapNanoseconds;
    } else {
        *error = "not a pcap or pcapng capture";
        return false;
    }
    // The magic is already consumed, so it is copied in front and the other 20 bytes are read.
    BYTE fileHeader[kPcapHeaderSize];
    std::copy_n(magic, 4, fileHeader);
    const Fill header = ReadBytes(fileHeader + 4, sizeof fileHeader - 4);
    if (header != Fill::Whole) {
        *error = header == Fill::Failed ? m_zlibProblem : "truncated file: it ends inside the pcap header";
        return false;
    }
    // A pcap file has one link type for all its frames; kept as interface 0, it serves
    // InterfaceLinkTypes and NextPcap.
    Interface only;
    only.linkType = static_cast<int>(U32(fileHeader + kPcapLinkTypeOffset) & kPcapLinkTypeMask);
    m_interfaces.push_back(only);
    return true;
}

// Reads ahead to the first packet block, so that the interfaces declared before it are known when
// Open returns. That block stays in m_buffer for the first NextPcapng, with its type in
// m_pendingType. A file that ends without a packet still opens.
bool CCaptureFileReader::OpenPcapng(std::string* error)
{
    m_pcapng = true;
    for (;;) {
        uint32_t type = 0;
        const CaptureRead read = ReadBlock(&type);
        if (read == CaptureRead::End)
            return true;
        if (read == CaptureRead::Cut) {
            if (m_interfaces.empty()) {
                *error = m_problem;
                return false;
            }
            // The cut is met again, and reported, by the first read.
            m_blockPending = true;
            // No packet block has type 0, so it marks the stored cut.
            m_pendingType = 0;
            return true;
        }
        if (type == kBlockEnhancedPacket || type == kBlockSimplePacket || type == kBlockObsoletePacket) {
            m_blockPending = true;
            m_pendingType = type;
            return true;
        }
    }
}

CaptureRead CCaptureFileReader::Cut(const std::string& problem)
{
    m_problem = problem;
    return CaptureRead::Cut;
}

// A zlib failure replaces the caller's text, which describes data that simply ended.
CaptureRead CCaptureFileReader::Cut(Fill fill, const std::string& problem)
{
    return Cut(fill == Fill::Failed ? m_zlibProblem : problem);
}

// Used for packet blocks that were read whole: the stream stands at the next block, and another
// Next can go on from there.
CaptureRead CCaptureFileReader::Damaged(const std::string& problem)
{
    m_problem = problem;
    return CaptureRead::Damaged;
}

std::vector<int> CCaptureFileReader::InterfaceLinkTypes() const
{
    std::vector<int> linkTypes;
    for (const Interface& interface : m_interfaces)
        linkTypes.push_back(interface.linkType);
    return linkTypes;
}

CaptureRead CCaptureFileReader::Next(CaptureRecord* record)
{
    return m_pcapng ? NextPcapng(record) : NextPcap(record);
}

CaptureRead CCaptureFileReader::NextPcap(CaptureRecord* record)
{
    BYTE header[kPcapRecordHeaderSize];
    const Fill fill = ReadBytes(header, sizeof header);
    if (fill == Fill::Empty)
        return CaptureRead::End;
    if (fill != Fill::Whole)
        return Cut(fill, "truncated file: it ends inside a record header");
    const uint32_t captured = U32(header + 8);
    // Checked before the resize, so a damaged length cannot ask for a huge buffer.
    if (captured > kMaxRecordBytes)
        return Cut("a record of " + std::to_string(captured) + " bytes, more than any frame: the file is damaged");
    m_buffer.resize(captured);
    // A frame of 0 bytes is a valid record with nothing to read.
    const Fill frame = captured ? ReadBytes(m_buffer.data(), captured) : Fill::Whole;
    if (frame != Fill::Whole)
        return Cut(frame, "truncated file: it ends inside a frame of " + std::to_string(captured) + " bytes");
    // Widened to 64 bits before the multiplication. In a nanosecond file, 2 s and 500000000 give
    // 2000000 + 500000 = 2500000 microseconds.
    const int64_t seconds = U32(header);
    const int64_t fraction = U32(header + 4);
    record->linkType = m_interfaces[0].linkType;
    record->timed = true;
    record->timeUs = seconds * 1000000 + (m_nanoseconds ? fraction / 1000 : fraction);
    record->data = m_buffer.data();
    record->capturedSize = captured;
    record->originalSize = U32(header + 12);
    return CaptureRead::Record;
}

// Reads one block and leaves its body, without type and lengths, in m_buffer. Section and
// interface blocks take effect here; they and unknown types also return Record, and the callers
// loop past them to the next packet.
CaptureRead CCaptureFileReader::ReadBlock(uint32_t* type)
{
    BYTE header[kBlockHeaderSize + 4];
    const Fill fill = ReadBytes(header, kBlockHeaderSize);
    if (fill == Fill::Empty)
        return CaptureRead::End;
    if (fill != Fill::Whole)
        return Cut(fill, "truncated file: it ends inside a block header");
    size_t bodyStart = kBlockHeaderSize;
    if (GetU32LE(header) == kBlockSection) {
        // A section's byte order is known only from the magic that follows its length.
        const Fill magicRead = ReadBytes(header + kBlockHeaderSize, 4);
        if (magicRead != Fill::Whole)
            return Cut(magicRead, "truncated file: it ends inside a section header");
        const uint32_t magic = GetU32LE(header + kBlockHeaderSize);
        if (magic != kByteOrderMagic && magic != __builtin_bswap32(kByteOrderMagic))
            return Cut("not a pcapng section: its byte-order magic is wrong");
        // Must be set before the type and length are decoded, as U32 depends on it. A later
        // section may change the order again.
        m_bigEndian = magic != kByteOrderMagic;
        bodyStart += 4;
    }
    *type = U32(header);
    const uint32_t total = U32(header + 4);
    // The least total is 12 bytes, or 16 for a section, whose magic is already read. Anything
    // smaller would make the subtractions below wrap around.
    if (total < bodyStart + kBlockTrailerSize || total % 4 != 0 || total > kMaxBlockBytes)
        return Cut("a block of " + std::to_string(total) + " bytes: the file is damaged");
    // A 28-byte section has a 16-byte body: 4 bytes come from header, 12 are still to be read.
    const size_t already = bodyStart - kBlockHeaderSize;
    m_buffer.resize(total - kBlockHeaderSize - kBlockTrailerSize);
    std::copy(header + kBlockHeaderSize, header + bodyStart, m_buffer.begin());
    BYTE trailer[kBlockTrailerSize];
    Fill rest =
        m_buffer.size() > already ? ReadBytes(m_buffer.data() + already, m_buffer.size() - already) : Fill::Whole;
    // Consumes the repeated length, so the next read starts at a block header.
    if (rest == Fill::Whole)
        rest = ReadBytes(trailer, sizeof trailer);
    if (rest != Fill::Whole)
        return Cut(rest, "truncated file: it ends inside a block of " + std::to_string(total) + " bytes");
    if (*type == kBlockSection)
        return StartSection() ? CaptureRead::Record : Cut("a section header of " + std::to_string(total) + " bytes");
    if (*type == kBlockInterface && !AddInterface())
        return Cut(m_problem);
    return CaptureRead::Record;
}

bool CCaptureFileReader::StartSection()
{
    // A new section declares its interfaces anew.
    m_interfaces.clear();
    // Adds the framing back to the body size: a 24-byte section passes the check in ReadBlock but
    // fails here.
    return m_buffer.size() + kBlockHeaderSize + kBlockTrailerSize >= kSectionMinimum;
}

// Packets name an interface by its position in m_interfaces, so skipping a bad block would shift
// the ones after it. On false, m_problem holds the reason.
bool CCaptureFileReader::AddInterface()
{
    if (m_buffer.size() < kInterfaceFixedSize) {
        m_problem = "an interface block of " + std::to_string(m_buffer.size()) + " bytes: the file is damaged";
        return false;
    }
    if (m_interfaces.size() >= kMaxInterfaces) {
        m_problem = "more than " + std::to_string(kMaxInterfaces) + " interfaces in one section";
        return false;
    }
    Interface interface;
    interface.linkType = U16(m_buffer.data());
    interface.snapLength = U32(m_buffer.data() + 4);
    size_t pos = kInterfaceFixedSize;
    // pos never passes the end of the buffer, which keeps this unsigned subtraction from wrapping.
    while (m_buffer.size() - pos >= 4) {
        const uint16_t code = U16(m_buffer.data() + pos);
        const uint16_t length = U16(m_buffer.data() + pos + 2);
        pos += 4;
        // An option longer than the rest of the block ends the list; the interface is still added
        // with what was read so far.
        if (code == kOptionEnd || length > m_buffer.size() - pos)
            break;
        // The 64-bit offset is joined from two 32-bit words, the high one first in a big-endian
        // section and second in a little-endian one.
        const BYTE* value = m_buffer.data() + pos;
        if (code == kOptionTimeResolution && length >= 1)
            interface.unitsPerSecond = UnitsPerSecond(value[0]);
        else if (code == kOptionTimeOffset && length >= 8)
            interface.offsetSeconds = static_cast<int64_t>(uint64_t{U32(value + (m_bigEndian ? 0 : 4))} << 32 |
                                                           U32(value + (m_bigEndian ? 4 : 0)));
        // Values are padded to 4 bytes, so a 1-byte value moves pos by 4. The minimum covers a
        // last option without its padding.
        pos += std::min(PaddedTo4(length), m_buffer.size() - pos);
    }
    m_interfaces.push_back(interface);
    return true;
}

CaptureRead CCaptureFileReader::NextPcapng(CaptureRecord* record)
{
    for (;;) {
        uint32_t type = m_pendingType;
        // The first call takes what OpenPcapng left, a packet block in m_buffer or a cut; later
        // calls read on.
        if (m_blockPending) {
            m_blockPending = false;
            if (type == 0)
                return Cut(m_problem);
        } else {
            const CaptureRead read = ReadBlock(&type);
            if (read != CaptureRead::Record)
                return read;
        }
        if (type == kBlockEnhancedPacket || type == kBlockSimplePacket || type == kBlockObsoletePacket)
            return PacketFromBlock(type, record);
    }
}

// Enhanced and obsolete blocks differ in the width of the interface number, but time and lengths
// sit at the same offsets, so one branch reads both. The record is complete only when the result
// is Record.
CaptureRead CCaptureFileReader::PacketFromBlock(uint32_t type, CaptureRecord* record)
{
    const BYTE* body = m_buffer.data();
    const size_t size = m_buffer.size();
    const size_t fixed = type == kBlockSimplePacket     ? kSimpleFixedSize
                         : type == kBlockEnhancedPacket ? kEnhancedFixedSize
                                                        : kObsoleteFixedSize;
    if (size < fixed)
        return Damaged("a packet block of " + std::to_string(size) + " bytes");
    uint32_t interfaceId = 0;
    uint64_t stamp = 0;
    size_t captured = 0;
    if (type == kBlockSimplePacket) {
        record->originalSize = U32(body);
        // A simple packet stores no captured length, so it is the least of the original length,
        // the room in the block and the snap length, where 0 means no limit. With original length
        // 5 and room for 8, 5 bytes are taken and 3 are padding.
        captured = std::min<uint64_t>(record->originalSize, size - fixed);
        if (!m_interfaces.empty() && m_interfaces[0].snapLength != 0)
            captured = std::min<size_t>(captured, m_interfaces[0].snapLength);
    } else {
        interfaceId = type == kBlockEnhancedPacket ? U32(body) : U16(body);
        stamp = uint64_t{U32(body + 4)} << 32 | U32(body + 8);
        captured = U32(body + 12);
        record->originalSize = U32(body + 16);
        if (captured > size - fixed)
            return Damaged("a packet of " + std::to_string(captured) + " bytes in a block of " + std::to_string(size) +
                           " bytes");
    }
    // Also catches a simple packet, whose id stays 0, in a section without interfaces.
    if (interfaceId >= m_interfaces.size())
        return Damaged("a packet of interface " + std::to_string(interfaceId) + ", which the section does not declare");
    const Interface& interface = m_interfaces[interfaceId];
    // Keeps a zero divisor out of the time calculation; simple packets carry no time and pass.
    if (type != kBlockSimplePacket && interface.unitsPerSecond == 0)
        return Damaged("a packet of interface " + std::to_string(interfaceId) + ", whose time resolution no clock has");
    record->linkType = interface.linkType;
    record->timed = type != kBlockSimplePacket;
    // The product can exceed 64 bits, hence __int128. A stamp of 3500000000 at 10^9 units per
    // second is 3500000 microseconds, and an offset of 10 s makes it 13500000.
    record->timeUs = record->timed ? ClampToInt64(static_cast<__int128>(stamp) * 1000000 / interface.unitsPerSecond +
                                                  static_cast<__int128>(interface.offsetSeconds) * 1000000)
                                   : 0;
    record->data = body + fixed;
    record->capturedSize = captured;
    return CaptureRead::Record;
}
