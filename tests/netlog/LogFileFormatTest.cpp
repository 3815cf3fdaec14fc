/*
 * Checks the header bytes of a log file for zero, positive and negative record counts.
 */
#include "netlog/LogFileFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(LogFileFormatTest, HeaderIsTheMagicThenTheCountLittleEndian)
{
    struct Case {
        int32_t count;
        std::string bytes;
    };
    // The s suffix keeps the zero bytes, at which a plain C string would end.
    for (const Case& c : {Case{0, "QDL00\0\0\0\0"s}, Case{3, "QDL00\x03\0\0\0"s},
                          Case{0x01020304, "QDL00\x04\x03\x02\x01"s}, Case{-2, "QDL00\xfe\xff\xff\xff"s}}) {
        uint8_t header[LogFile::kHeaderSize];
        LogFile::EncodeHeader(c.count, header);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(header), sizeof(header)), c.bytes) << c.count;
    }
}

} // namespace
