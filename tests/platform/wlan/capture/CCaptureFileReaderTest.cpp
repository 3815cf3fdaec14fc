// The capture reader on files of each layout it meets: pcap in either byte order with micro- or
// nanosecond stamps, pcapng in either byte order with its three kinds of packet block, and files
// whose framing does not hold.
#include "platform/wlan/capture/CCaptureFileReader.h"

#include "CaptureFixture.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <unistd.h>
#include <utility>

using namespace capture_fixture;

namespace {

class CCaptureFileReaderTest : public ::testing::Test {
protected:
    // Opens the bytes as a capture; false with the reason.
    bool Open(const Bytes& bytes, std::string* error)
    {
        WriteBytes(m_path, bytes);
        return m_reader.Open(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC), error);
    }

    CCaptureFileReader m_reader;
    CTestFolder m_folder{"reader"};
    const std::string m_path = (m_folder.Path() / "capture").string();
};

void Be16(Bytes* b, uint16_t v)
{
    b->push_back(static_cast<BYTE>(v >> 8));
    b->push_back(static_cast<BYTE>(v));
}

// 32-bit fields one after the other, big-endian.
void Be32s(Bytes* b, std::initializer_list<uint32_t> fields)
{
    for (uint32_t field : fields)
        Be32(b, field);
}

// A pcap file of one record, stamped 1.5 s after 1970 plus the fraction given in its own units.
Bytes OnePcapRecord(bool bigEndian, bool nanoseconds, uint32_t fraction, uint32_t captured, uint32_t original)
{
    Bytes b;
    // Magic, version 2.4 as two 16-bit halves, time zone, accuracy, snap length, link type, then the
    // record's header.
    const uint32_t fields[] = {
        nanoseconds ? 0xA1B23C4Du : 0xA1B2C3D4u, 0x00020004, 0, 0, 65535, 105, 1, fraction, captured, original};
    for (uint32_t field : fields)
        bigEndian ? Be32(&b, field) : Le32(&b, field);
    if (!bigEndian) {
        // Little-endian, the version's major half comes first.
        std::swap(b[4], b[6]);
        std::swap(b[5], b[7]);
    }
    Append(&b, Bytes(captured, 0xAB));
    return b;
}

} // namespace

TEST_F(CCaptureFileReaderTest, ReadsPcapInEitherByteOrderAndEitherResolution)
{
    const struct {
        bool bigEndian;
        bool nanoseconds;
        uint32_t fraction;
    } cases[] = {{false, false, 500000}, {true, false, 500000}, {false, true, 500000000}, {true, true, 500000999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bigEndian) + std::to_string(c.nanoseconds));
        CCaptureFileReader reader;
        WriteBytes(m_path, OnePcapRecord(c.bigEndian, c.nanoseconds, c.fraction, 40, 90));
        std::string error;
        ASSERT_TRUE(reader.Open(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC), &error)) << error;
        EXPECT_EQ(std::vector<int>{105}, reader.InterfaceLinkTypes());
        CaptureRecord record;
        ASSERT_EQ(CaptureRead::Record, reader.Next(&record));
        EXPECT_EQ(1500000, record.timeUs);
        EXPECT_EQ(40u, record.capturedSize);
        EXPECT_EQ(90u, record.originalSize);
        EXPECT_EQ(0xAB, record.data[39]);
        EXPECT_EQ(CaptureRead::End, reader.Next(&record));
    }
}

TEST_F(CCaptureFileReaderTest, ReadsEveryPacketBlockOfABigEndianPcapng)
{
    auto block = [](Bytes* out, uint32_t type, const Bytes& body) {
        Be32(out, type);
        Be32(out, static_cast<uint32_t>(12 + body.size()));
        Append(out, body);
        Be32(out, static_cast<uint32_t>(12 + body.size()));
    };
    Bytes b;
    Bytes section;
    Be32(&section, 0x1A2B3C4D);
    Be16(&section, 1);
    Be16(&section, 0);
    Append(&section, Bytes(8, 0xFF));
    block(&b, 0x0A0D0D0A, section);
    Bytes interface;
    Be16(&interface, 127);
    Be16(&interface, 0);
    Be32(&interface, 8); // snap length: a simple packet block keeps at most 8 bytes
    Be16(&interface, 9);
    Be16(&interface, 1);
    Append(&interface, {0x83, 0, 0, 0}); // 2^-3 s
    block(&b, 1, interface);
    Bytes enhanced;
    Be32s(&enhanced, {0, 0, 12, 4, 4}); // interface, time 1.5 s, captured, original
    Append(&enhanced, {1, 2, 3, 4});
    block(&b, 6, enhanced);
    Bytes simple;
    Be32(&simple, 12);
    Append(&simple, Bytes(12, 7));
    block(&b, 3, simple);
    Bytes obsolete;
    Be32s(&obsolete, {0, 0, 16, 4, 4}); // interface and drops, time 2 s, captured, original
    Append(&obsolete, {9, 9, 9, 9});
    block(&b, 2, obsolete);
    std::string error;
    ASSERT_TRUE(Open(b, &error)) << error;
    EXPECT_EQ(std::vector<int>{127}, m_reader.InterfaceLinkTypes());
    CaptureRecord record;
    ASSERT_EQ(CaptureRead::Record, m_reader.Next(&record));
    EXPECT_TRUE(record.timed);
    EXPECT_EQ(1500000, record.timeUs);
    EXPECT_EQ(4, record.data[3]);
    ASSERT_EQ(CaptureRead::Record, m_reader.Next(&record));
    EXPECT_FALSE(record.timed) << "a simple packet block carries no time";
    EXPECT_EQ(8u, record.capturedSize);
    EXPECT_EQ(12u, record.originalSize);
    ASSERT_EQ(CaptureRead::Record, m_reader.Next(&record));
    EXPECT_EQ(2000000, record.timeUs);
    EXPECT_EQ(CaptureRead::End, m_reader.Next(&record));
}

TEST_F(CCaptureFileReaderTest, RecordsThatDoNotHoldTogetherAreDamagedOrEndTheFile)
{
    PcapngInterface odd;
    odd.timeResolution = 20; // 10^-20 s: no 64-bit clock counts so finely
    Bytes b = PcapngSection({{127}, odd}, {{5, 0, Bytes(8, 1)}, {1, 0, Bytes(8, 1)}, {0, 0, Bytes(8, 1)}});
    Bytes packetTooLong;
    for (uint32_t field : {0u, 0u, 0u, 400u, 400u}) // captured: more than the block holds
        Le32(&packetTooLong, field);
    PutBlock(&b, 6, packetTooLong);
    PutBlock(&b, 99, Bytes(8, 0)); // a block of a kind not read
    Le32(&b, 6);
    Le32(&b, 7); // a block length no block has
    std::string error;
    ASSERT_TRUE(Open(b, &error)) << error;
    CaptureRecord record;
    EXPECT_EQ(CaptureRead::Damaged, m_reader.Next(&record));
    EXPECT_NE(std::string::npos, m_reader.Problem().find("interface 5")) << m_reader.Problem();
    EXPECT_EQ(CaptureRead::Damaged, m_reader.Next(&record));
    EXPECT_NE(std::string::npos, m_reader.Problem().find("time resolution")) << m_reader.Problem();
    EXPECT_EQ(CaptureRead::Record, m_reader.Next(&record));
    EXPECT_EQ(CaptureRead::Damaged, m_reader.Next(&record));
    EXPECT_EQ(CaptureRead::Cut, m_reader.Next(&record));
    EXPECT_NE(std::string::npos, m_reader.Problem().find("a block of 7 bytes")) << m_reader.Problem();

    CCaptureFileReader pcap;
    Bytes huge = OnePcapRecord(false, false, 0, 0, 0);
    PutU32LE(&huge[24 + 8], 300000);
    WriteBytes(m_path, huge);
    ASSERT_TRUE(pcap.Open(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC), &error)) << error;
    EXPECT_EQ(CaptureRead::Cut, pcap.Next(&record));
    EXPECT_NE(std::string::npos, pcap.Problem().find("a record of 300000 bytes")) << pcap.Problem();
}

TEST_F(CCaptureFileReaderTest, FilesThatAreNoCaptureAreRefused)
{
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"three bytes", {0xD4, 0xC3, 0xB2}, "not a pcap or pcapng capture"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a pcap or pcapng capture"},
        {"a pcap header cut short", {0xD4, 0xC3, 0xB2, 0xA1, 2, 0}, "truncated file: it ends inside the pcap header"},
        {"a section of the wrong byte order magic",
         {0x0A, 0x0D, 0x0D, 0x0A, 28, 0, 0, 0, 1, 2, 3, 4},
         "not a pcapng section: its byte-order magic is wrong"},
        {"a gzip stream that is not one",
         {0x1F, 0x8B, 8, 0, 'x', 'y', 'z', 'z', 'y', 'x'},
         "the compressed data is cut or damaged"},
    };
    for (const auto& c : cases) {
        CCaptureFileReader reader;
        WriteBytes(m_path, c.bytes);
        std::string error;
        EXPECT_FALSE(reader.Open(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC), &error)) << c.name;
        EXPECT_TRUE(error.starts_with(c.reason)) << c.name << ": " << error;
    }
}
