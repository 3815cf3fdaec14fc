/*
 * Reads a GPS track from line-based text into a list of points and finds the point that holds at a
 * given time. Parse strips comments, checks the header and passes each later line to ParseLine,
 * which picks one of three forms. Single points go straight to Append, while stretches are first
 * expanded by AppendStretch. Append keeps the times strictly rising, which the binary search in
 * PointAt relies on. An error travels back as false with a message; Parse adds the line number and
 * empties the list, so a failed read never leaves part of a track.
 */
#include "platform/gnss/CGpsTrack.h"

#include "platform/base/TextScanner.h"
#include "platform/sys/MessageText.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace {

constexpr std::string_view kHeader = "quendal-track";
constexpr DWORD kMaxSatellites = 255;
constexpr double kMaxHdop = 99.99;
// A carriage return anywhere on a line separates words, so files written with "\r\n" read the same.
constexpr std::string_view kTrackBlanks = " \t\r";

bool ReadTime(std::string_view word, uint32_t* value)
{
    // The upper limit of 4294967295 ms is a little under 50 days.
    return ParseWholeNumber<uint32_t>(word, 0, UINT32_MAX, value);
}

bool ReadCount(std::string_view word, DWORD* value)
{
    // The satellite limit also bounds the fix quality, which is read through this function too.
    return ParseWholeNumber<DWORD>(word, 0, kMaxSatellites, value);
}

// Returns false every time, so a caller can set the message and leave in one statement.
bool Fail(std::string* error, std::string message)
{
    *error = std::move(message);
    return false;
}

// The fix fields shared by a point and a line segment: HDOP, satellites used, in view, quality.
bool ReadFixFields(std::span<const std::string_view> words, TrackPoint* point, std::string* error)
{
    // Read as a double and narrowed only after all four fields pass. The caller must supply at
    // least four words; both callers check their field count first. On failure the point may be
    // partly filled and must be dropped.
    double hdop = 0.0;
    if (!ParseRealNumber(words[0], 0.0, kMaxHdop, &hdop))
        return Fail(error, "HDOP " + QuoteForMessage(words[0]) + " is not a number from 0 to 99.99");
    if (!ReadCount(words[1], &point->satellitesUsed) || !ReadCount(words[2], &point->satellitesInView))
        return Fail(error, "satellite counts must be whole numbers from 0 to 255");
    if (!ReadCount(words[3], &point->quality))
        return Fail(error, "fix quality " + QuoteForMessage(words[3]) + " is not a whole number from 0 to 255");
    point->hdop = static_cast<float>(hdop);
    return true;
}

bool ReadPosition(std::string_view latWord, std::string_view lonWord, double* lat, double* lon, std::string* error)
{
    if (!ParseRealNumber(latWord, -90.0, 90.0, lat))
        return Fail(error, "latitude " + QuoteForMessage(latWord) + " is not a number from -90 to 90");
    if (!ParseRealNumber(lonWord, -180.0, 180.0, lon))
        return Fail(error, "longitude " + QuoteForMessage(lonWord) + " is not a number from -180 to 180");
    return true;
}

bool ReadSpan(std::span<const std::string_view> words, uint32_t* from, uint32_t* to, uint32_t* step, std::string* error)
{
    if (!ReadTime(words[0], from) || !ReadTime(words[1], to) || !ReadTime(words[2], step))
        return Fail(error, "times must be whole milliseconds from 0 to 4294967295");
    // Equal times are allowed and give a stretch of a single point.
    if (*to < *from)
        return Fail(error, "a stretch must not end before it starts");
    // AppendStretch divides by the step, so zero must be stopped here.
    if (*step == 0)
        return Fail(error, "the step of a stretch must be at least 1 ms");
    return true;
}

// A point without a fix carries no position, whatever the file wrote there.
void DropPositionWithoutFix(TrackPoint* point)
{
    // Quality 0 means no fix. The satellite counts stay, since a receiver can see satellites
    // without having a position.
    if (point->quality != 0)
        return;
    point->latitude = 0.0;
    point->longitude = 0.0;
    point->hdop = 0.0f;
}

} // namespace

bool CGpsTrack::Parse(std::span<const uint8_t> bytes, std::string* error)
{
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool CGpsTrack::Parse(std::string_view text, std::string* error)
{
    // Cleared first, so points of an earlier track can't mix with the new ones.
    m_points.clear();
    bool headerSeen = false;
    size_t lineNumber = 0;
    // Editors on some systems start a UTF-8 file with a byte order mark; it is no part of the header.
    size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Skips the newline. After a last line without one, this is one past the text's size,
        // which also ends the loop.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // what an editor shows.
        ++lineNumber;
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::vector<std::string_view> words = SplitWords(line, kTrackBlanks);
        if (words.empty())
            continue;
        std::string message;
        bool ok;
        if (!headerSeen) {
            // Checked on the first line that has words, so comments and blank lines may stand
            // above the header.
            ok = words.size() == 2 && words[0] == kHeader && words[1] == "1";
            if (!ok)
                message = "not a track: the first line must be 'quendal-track 1'";
            headerSeen = true;
        } else {
            ok = ParseLine(words, &message);
        }
        if (!ok) {
            m_points.clear();
            *error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        }
    }
    // Text with only blanks and comments ends here too. A header with no points after it is
    // accepted and gives an empty track.
    if (!headerSeen)
        return Fail(error, "not a track: the file is empty");
    return true;
}

bool CGpsTrack::LoadFile(const std::string& path, std::string* error)
{
    m_points.clear();
    std::string text;
    FileReadStatus status = ReadRegularFile(path, kMaxFileBytes, &text);
    // errno belongs to the read just made, so no other call that could change it may come between
    // the two.
    if (status != FileReadStatus::Read)
        return Fail(error, FileReadProblem(status, kMaxFileBytes, errno));
    return Parse(std::string_view(text), error);
}

const TrackPoint* CGpsTrack::PointAt(uint32_t timeMs) const
{
    // Finds the first point later than timeMs; the one before it is the answer. With points at
    // 1000 and 2000, time 1500 gives the first, 2000 the second, and 999 null. After the last
    // point, that point keeps being returned. The pointer goes stale at the next Parse or
    // LoadFile.
    auto after = std::upper_bound(m_points.begin(), m_points.end(), timeMs,
                                  [](uint32_t t, const TrackPoint& point) { return t < point.timeMs; });
    return after == m_points.begin() ? nullptr : &*(after - 1);
}

bool CGpsTrack::ParseLine(const std::vector<std::string_view>& words, std::string* error)
{
    // Parse never passes an empty list, so words[0] exists. Any other first word is read as a
    // point, so a misspelt keyword is reported as a bad point.
    if (words[0] == "line")
        return ParseLineSegment(words, error);
    if (words[0] == "nofix")
        return ParseNoFix(words, error);
    return ParsePoint(words, error);
}

// TIME LAT LON HDOP USED INVIEW QUALITY
bool CGpsTrack::ParsePoint(const std::vector<std::string_view>& words, std::string* error)
{
    if (words.size() != 7)
        return Fail(error, "a point has 7 fields: time latitude longitude hdop used in-view quality");
    TrackPoint point;
    if (!ReadTime(words[0], &point.timeMs))
        return Fail(error, "time " + QuoteForMessage(words[0]) + " is not whole milliseconds from 0 to 4294967295");
    // The position must be in range even when the quality turns out to be 0 and the position is
    // then dropped.
    if (!ReadPosition(words[1], words[2], &point.latitude, &point.longitude, error))
        return false;
    if (!ReadFixFields(std::span(words).subspan(3), &point, error))
        return false;
    DropPositionWithoutFix(&point);
    return Append(point, error);
}

// line FROM TO STEP LAT0 LON0 LAT1 LON1 HDOP USED INVIEW QUALITY: a point every STEP ms from FROM to TO,
// on the straight line between the two positions.
bool CGpsTrack::ParseLineSegment(const std::vector<std::string_view>& words, std::string* error)
{
    if (words.size() != 12)
        return Fail(error, "a line has 12 fields: line from to step lat0 lon0 lat1 lon1 hdop used in-view quality");
    // With the keyword removed, fields 0 to 2 are the times, 3 to 6 the two positions and 7 to 10
    // the fix values.
    std::span<const std::string_view> fields = std::span(words).subspan(1);
    uint32_t from = 0, to = 0, step = 0;
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    TrackPoint point;
    if (!ReadSpan(fields, &from, &to, &step, error) || !ReadPosition(fields[3], fields[4], &lat0, &lon0, error) ||
        !ReadPosition(fields[5], fields[6], &lat1, &lon1, error) || !ReadFixFields(fields.subspan(7), &point, error))
        return false;
    return AppendStretch(from, to, step, lat0, lon0, lat1, lon1, point, error);
}

// nofix FROM TO STEP USED INVIEW: the receiver reports, but has no fix (a tunnel, a cold start).
bool CGpsTrack::ParseNoFix(const std::vector<std::string_view>& words, std::string* error)
{
    if (words.size() != 6)
        return Fail(error, "a nofix stretch has 6 fields: nofix from to step used in-view");
    std::span<const std::string_view> fields = std::span(words).subspan(1);
    uint32_t from = 0, to = 0, step = 0;
    // The quality isn't part of this form, so it keeps TrackPoint's default.
    TrackPoint point;
    if (!ReadSpan(fields, &from, &to, &step, error))
        return false;
    if (!ReadCount(fields[3], &point.satellitesUsed) || !ReadCount(fields[4], &point.satellitesInView))
        return Fail(error, "satellite counts must be whole numbers from 0 to 255");
    return AppendStretch(from, to, step, 0.0, 0.0, 0.0, 0.0, point, error);
}

bool CGpsTrack::AppendStretch(uint32_t from, uint32_t to, uint32_t step, double lat0, double lon0, double lat1,
                              double lon1, TrackPoint point, std::string* error)
{
    // From 0 to 1000 in steps of 300 gives 1000 / 300 + 1 = 4 points, at 0, 300, 600 and 900; TO
    // gets a point only when the step divides the stretch evenly. Counted in 64 bits because the
    // full time range at step 1 has 4294967296 points, one too many for 32.
    uint64_t count = (uint64_t(to) - from) / step + 1;
    // Checked before the loop, so an oversized stretch fails at once. The subtraction can't wrap,
    // because Append never lets the list grow past kMaxPoints.
    if (count > kMaxPoints - m_points.size())
        return Fail(error, "the track would have more than " + std::to_string(kMaxPoints) + " points");
    double length = double(to) - double(from);
    for (uint64_t k = 0; k < count; ++k) {
        point.timeMs = static_cast<uint32_t>(from + k * step);
        // The weight is measured against the whole stretch, not the last point made: in the
        // example above, 900 gets 0.9. A stretch of zero length uses the first position and avoids
        // dividing by zero.
        double w = length > 0 ? (double(point.timeMs) - double(from)) / length : 0.0;
        point.latitude = (1 - w) * lat0 + w * lat1;
        point.longitude = (1 - w) * lon0 + w * lon1;
        DropPositionWithoutFix(&point);
        if (!Append(point, error))
            return false;
    }
    return true;
}

bool CGpsTrack::Append(const TrackPoint& point, std::string* error)
{
    // Equal times are refused as well. The rule also holds across lines, so a stretch must start
    // after the last point actually added, which can lie before the previous stretch's TO.
    if (!m_points.empty() && point.timeMs <= m_points.back().timeMs)
        return Fail(error, "time " + std::to_string(point.timeMs) + " ms is not after the previous point's " +
                               std::to_string(m_points.back().timeMs) + " ms");
    if (m_points.size() >= kMaxPoints)
        return Fail(error, "the track would have more than " + std::to_string(kMaxPoints) + " points");
    m_points.push_back(point);
    return true;
}
