/*
 * Feeds CGpsTrack whole tracks written as string literals and checks the points that come out, or
 * the message when the text is refused. The parameterized suite runs one faulty text per case,
 * while the plain tests cover how line and nofix stretches expand into points, how a time is
 * looked up and how a file is loaded. Each test builds its own track and error string, so order
 * matters only inside a test: Parse or LoadFile fills the track, and Points and PointAt then read
 * it.
 */
#include "platform/gnss/CGpsTrack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct BadTrack {
    // GoogleTest uses this as the last part of the test's name, so it must be unique in the list
    // and hold only letters, digits and underscores.
    const char* name;
    // Turned into a string_view from a plain pointer, so the text ends at its first zero byte and
    // a case cannot contain one.
    const char* text;
    const char* error; // expected start of the message
};

class CGpsTrackRefusal : public testing::TestWithParam<BadTrack> {};

TEST_P(CGpsTrackRefusal, RefusesWholeTrackWithLineAndFault)
{
    CGpsTrack track;
    std::string error;
    // A good track goes in first, so that the check for no points below proves that a refused
    // Parse drops the earlier point rather than merely adding none.
    ASSERT_TRUE(track.Parse(std::string_view("quendal-track 1\n0 1 2 1 5 9 1\n"), &error));
    EXPECT_FALSE(track.Parse(std::string_view(GetParam().text), &error));
    EXPECT_TRUE(track.Points().empty());
    // Searching backwards from position 0 can match only at index 0, which makes this a test for a
    // prefix. A case may therefore leave off the rest of the message.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

// Several cases sit right on a limit: 4294967296 is one more than 32 bits hold, and 256 is one
// more than a byte holds. The literals with the byte order mark are split before the 0 because a
// hex escape takes every hex digit that follows it, so \xBF0 would be read as one oversized
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, CGpsTrackRefusal,
    testing::Values(
        BadTrack{"Empty", "", "not a track: the file is empty"},
        BadTrack{"OnlyComments", "# nothing\n\n", "not a track: the file is empty"},
        BadTrack{"WrongHeader", "quendal-scenario 1\n", "line 1: not a track"},
        BadTrack{"FutureVersion", "quendal-track 2\n", "line 1: not a track"},
        BadTrack{"TooFewFields", "quendal-track 1\n1000 47.5 19.0 1.2 7 11\n", "line 2: a point has 7 fields"},
        BadTrack{"TimeNotNumber", "quendal-track 1\n1e3 47.5 19.0 1.2 7 11 1\n", "line 2: time '1e3'"},
        BadTrack{"TimeNegative", "quendal-track 1\n-1 47.5 19.0 1.2 7 11 1\n", "line 2: time '-1'"},
        BadTrack{"TimeBeyond32Bits", "quendal-track 1\n4294967296 47.5 19.0 1.2 7 11 1\n", "line 2: time"},
        BadTrack{"LatitudeOutOfRange", "quendal-track 1\n0 90.5 19.0 1.2 7 11 1\n", "line 2: latitude '90.5'"},
        BadTrack{"LongitudeNaN", "quendal-track 1\n0 47.5 nan 1.2 7 11 1\n", "line 2: longitude 'nan'"},
        BadTrack{"TrailingJunkInNumber", "quendal-track 1\n0 47.5x 19 1.2 7 11 1\n", "line 2: latitude"},
        BadTrack{"HdopNegative", "quendal-track 1\n0 47.5 19 -1 7 11 1\n", "line 2: HDOP '-1'"},
        BadTrack{"TooManySatellites", "quendal-track 1\n0 47.5 19 1 256 11 1\n", "line 2: satellite counts"},
        BadTrack{"QualityNotWhole", "quendal-track 1\n0 47.5 19 1 7 11 1.5\n", "line 2: fix quality"},
        BadTrack{"TimeRepeats", "quendal-track 1\n0 47.5 19 1 7 11 1\n0 47.5 19 1 7 11 1\n",
                 "line 3: time 0 ms is not after the previous point's 0 ms"},
        BadTrack{"LineOverlapsPoint", "quendal-track 1\n5000 47.5 19 1 7 11 1\nline 4000 6000 1000 0 0 1 1 1 7 11 1\n",
                 "line 3: time 4000 ms"},
        BadTrack{"LineBackwards", "quendal-track 1\nline 6000 4000 1000 0 0 1 1 1 7 11 1\n", "line 2: a stretch"},
        BadTrack{"LineZeroStep", "quendal-track 1\nline 0 4000 0 0 0 1 1 1 7 11 1\n", "line 2: the step"},
        BadTrack{"LineTooManyPoints", "quendal-track 1\nline 0 4294967295 1 0 0 1 1 1 7 11 1\n",
                 "line 2: the track would have more than"},
        BadTrack{"NoFixFieldCount", "quendal-track 1\nnofix 0 1000 1000 0\n", "line 2: a nofix stretch has 6"},
        BadTrack{"UnknownWord", "quendal-track 1\nteleport 0 1000\n", "line 2: a point has 7 fields"},
        BadTrack{"ControlCharactersEscaped", "quendal-track 1\n\x1b[2J 47.5 19 1 7 11 1\n",
                 "line 2: time '\\x1B[2J' is"},
        BadTrack{"ByteOrderMarkNotBeforeTheHeader",
                 "quendal-track 1\n\xEF\xBB\xBF"
                 "0 47.5 19 1 7 11 1\n",
                 "line 2: time '\xEF\xBB\xBF"
                 "0' is"}),
    [](const testing::TestParamInfo<BadTrack>& info) { return info.param.name; });

TEST(CGpsTrack, ReadsPointsStretchesAndStretchesWithoutFix)
{
    CGpsTrack track;
    std::string error;
    // One text mixes CRLF and LF line ends, a leading tab, doubled spaces and a comment after a
    // point, so the parse succeeds only if each of them is tolerated.
    ASSERT_TRUE(track.Parse(std::string_view("# leading comment\r\n"
                                             "quendal-track 1\r\n"
                                             "\t0 47.5 19.25 1.2 7 11 2   # a DGPS fix\r\n"
                                             "line 1000 4000 1500  47.0 19.0  48.0 20.0  0.9 9 12 1\n"
                                             "nofix 5000 7000 1000 0 3\n"
                                             "8000 47.5 19.25 1.2 7 11 0\n"),
                            &error))
        << error;
    const std::vector<TrackPoint>& points = track.Points();
    // One point at 0, three from the line at 1000, 2500 and 4000, three from the nofix at 5000,
    // 6000 and 7000, and one at 8000.
    ASSERT_EQ(points.size(), 1u + 3u + 3u + 1u);

    EXPECT_EQ(points[0].timeMs, 0u);
    EXPECT_DOUBLE_EQ(points[0].longitude, 19.25);
    EXPECT_FLOAT_EQ(points[0].hdop, 1.2f);
    EXPECT_EQ(points[0].quality, 2u);

    // 4000 - 1000 is two steps of 1500, so the stretch ends on TO itself.
    EXPECT_EQ(points[1].timeMs, 1000u);
    EXPECT_EQ(points[2].timeMs, 2500u);
    EXPECT_EQ(points[3].timeMs, 4000u);
    // 2500 is halfway from 1000 to 4000, so the position is halfway too: 47.0 to 48.0 gives 47.5,
    // and 19.0 to 20.0 gives 19.5.
    EXPECT_DOUBLE_EQ(points[2].latitude, 47.5);
    EXPECT_DOUBLE_EQ(points[2].longitude, 19.5);
    EXPECT_DOUBLE_EQ(points[3].latitude, 48.0);
    EXPECT_EQ(points[2].satellitesUsed, 9u);
    EXPECT_EQ(points[2].satellitesInView, 12u);

    for (size_t i = 4; i < 7; ++i) {
        EXPECT_EQ(points[i].timeMs, 5000u + 1000u * (i - 4));
        EXPECT_EQ(points[i].quality, 0u);
        EXPECT_EQ(points[i].satellitesInView, 3u);
        EXPECT_EQ(points[i].latitude, 0.0);
    }
    // Without a fix the written position and HDOP are dropped.
    EXPECT_EQ(points[7].latitude, 0.0);
    EXPECT_EQ(points[7].hdop, 0.0f);
    // The satellite counts are kept even though quality 0 discards the position.
    EXPECT_EQ(points[7].satellitesUsed, 7u);
}

TEST(CGpsTrack, AByteOrderMarkBeforeTheHeaderIsAccepted)
{
    CGpsTrack track;
    std::string error;
    ASSERT_TRUE(track.Parse(std::string_view("\xEF\xBB\xBFquendal-track 1\n0 47.5 19 1 7 11 1\n"), &error)) << error;
    EXPECT_EQ(track.Points().size(), 1u);
}

TEST(CGpsTrack, LineWhoseStepMissesItsEndStopsBeforeIt)
{
    CGpsTrack track;
    std::string error;
    ASSERT_TRUE(track.Parse(std::string_view("quendal-track 1\nline 0 2500 1000 0 0 1 1 1 7 11 1\n"
                                             "2600 0 0 1 7 11 1\n"),
                            &error))
        << error;
    // The line gives points at 0, 1000 and 2000, as 3000 would lie past its end at 2500; the
    // fourth is the separate point at 2600.
    ASSERT_EQ(track.Points().size(), 4u);
    EXPECT_EQ(track.Points()[2].timeMs, 2000u);
    // Positions are scaled by the written end time, not by the last point produced: 2000 / 2500 is
    // 0.8 of the way from 0 to 1.
    EXPECT_DOUBLE_EQ(track.Points()[2].latitude, 0.8);
}

TEST(CGpsTrack, PointInForceIsTheLastAtOrBeforeTheTime)
{
    CGpsTrack track;
    std::string error;
    ASSERT_TRUE(track.Parse(std::string_view("quendal-track 1\n1000 1 1 1 7 11 1\n2000 2 2 1 7 11 1\n"), &error));
    // There is no point in force before the first one, so a caller must check for null; the
    // dereferences below rely on times from 1000 on.
    EXPECT_EQ(track.PointAt(999), nullptr);
    EXPECT_EQ(track.PointAt(1000)->latitude, 1.0);
    // Look-up does not interpolate: one millisecond before the second point the first still holds
    // unchanged.
    EXPECT_EQ(track.PointAt(1999)->latitude, 1.0);
    EXPECT_EQ(track.PointAt(2000)->latitude, 2.0);
    EXPECT_EQ(track.PointAt(UINT32_MAX)->latitude, 2.0);
}

TEST(CGpsTrack, LoadsAFileAndNamesOneItCannotOpen)
{
    std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "CGpsTrackTest.trk";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile reads it.
    std::ofstream(path) << "quendal-track 1\n0 47.5 19 1 7 11 1\n";
    CGpsTrack track;
    std::string error;
    EXPECT_TRUE(track.LoadFile(path.string(), &error)) << error;
    EXPECT_EQ(track.Points().size(), 1u);
    // Removing the file makes the same path fail next, while the loaded point is still there to be
    // dropped.
    std::filesystem::remove(path);

    EXPECT_FALSE(track.LoadFile(path.string(), &error));
    // The message is the bare system text without the path, so a caller that wants the file named
    // must add the path itself.
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(track.Points().empty());
}

} // namespace
