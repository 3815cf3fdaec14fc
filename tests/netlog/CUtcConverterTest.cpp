#include "netlog/CUtcConverter.h"
#include "NetworkLogFixture.h"

#include <cstdlib>
#include <optional>

namespace {

class CUtcConverterTest : public ::testing::Test {
protected:
    ScopedTimeZone m_zone;
};

// One converter for a whole sequence, as one export uses it: the offsets it remembers must be those of
// each time's own minute, across the change to summer time and back, and for minutes that share a slot.
TEST_F(CUtcConverterTest, EachTimeTakesTheOffsetOfItsOwnMinute)
{
    struct Case {
        double local;
        const char* utc;
    };
    CUtcConverter converter;
    for (Case c : {Case{OleDate(2009, 3, 29, 1, 59, 59), "2009-03-29T00:59:59Z"},
                   Case{OleDate(2009, 3, 29, 3, 0, 0), "2009-03-29T01:00:00Z"},
                   Case{OleDate(2009, 3, 29, 1, 59, 30), "2009-03-29T00:59:30Z"},
                   Case{OleDate(2009, 3, 29, 2, 15, 59), "2009-03-29T01:15:59Z"},
                   Case{OleDate(2009, 3, 29, 3, 15, 59), "2009-03-29T01:15:59Z"},
                   Case{OleDate(2009, 7, 1, 12, 0, 0), "2009-07-01T10:00:00Z"},
                   Case{OleDate(2009, 12, 31, 23, 30, 0), "2009-12-31T22:30:00Z"},
                   Case{OleDate(100, 1, 1, 0, 0, 0), "0099-12-31T23:00:00Z"}}) {
        std::string text;
        EXPECT_TRUE(converter.AppendIso(text, c.local)) << c.utc;
        EXPECT_EQ(text, c.utc);
    }
    std::string text;
    EXPECT_FALSE(converter.AppendSpaced(text, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(converter.AppendSpaced(text, 1e300));
    EXPECT_EQ(text, "");
}

} // namespace
