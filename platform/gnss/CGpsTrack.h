#pragma once
// A recorded or written receiver track: the reports a receiver gave at known times, replayed by the sim
// backend. The text form is described in docs/track-file.md.

#include "platform/base/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TrackPoint {
    uint32_t timeMs = 0; // since the device was opened
    double latitude = 0.0;
    double longitude = 0.0;
    float hdop = 0.0f;
    DWORD satellitesUsed = 0;
    DWORD satellitesInView = 0;
    DWORD quality = 0; // 0: no fix at this time; latitude, longitude and hdop are then 0
};

class CGpsTrack {
public:
    // Bounds on what a file may ask for, so a hostile or mistaken file cannot exhaust memory.
    static constexpr size_t kMaxPoints = 1'000'000;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Replaces the track with the one in text. False, with the track left empty and error saying the
    // line and the fault, for text that is not a track.
    bool Parse(std::string_view text, std::string* error);
    bool Parse(std::span<const uint8_t> bytes, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);

    // The point in force at timeMs (the last one at or before it); nullptr before the first point.
    const TrackPoint* PointAt(uint32_t timeMs) const;

    const std::vector<TrackPoint>& Points() const { return m_points; }

private:
    bool ParseLine(const std::vector<std::string_view>& words, std::string* error);
    bool ParsePoint(const std::vector<std::string_view>& words, std::string* error);
    bool ParseLineSegment(const std::vector<std::string_view>& words, std::string* error);
    bool ParseNoFix(const std::vector<std::string_view>& words, std::string* error);
    // Appends a point every step ms from from to to, moving on the straight line between the two
    // positions; point gives the other fields.
    bool AppendStretch(uint32_t from, uint32_t to, uint32_t step, double lat0, double lon0, double lat1, double lon1,
                       TrackPoint point, std::string* error);
    bool Append(const TrackPoint& point, std::string* error);

    std::vector<TrackPoint> m_points; // strictly increasing timeMs
};
