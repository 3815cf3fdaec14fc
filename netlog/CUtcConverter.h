#pragma once
// The log stores local times; the formats that others share (GPX, GeoJSON, WiGLE) want UTC. A stored
// time is turned into UTC by the machine's time zone rules for that date. Asking the C library costs
// about a microsecond, so one converter serves one export and remembers the offsets of the local minutes
// it converted last: the times of a log come in runs of nearby minutes, and zones change their offset
// only at a whole minute.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CUtcConverter {
public:
    // False for a stored value that names no date.
    bool ToUtc(double oleDate, SYSTEMTIME* utc);

    // The other way, for files that others wrote in UTC: the local time of a UTC calendar time as an OLE
    // date of the log; false when it names no date the log can store.
    static bool ToLocalOleDate(const SYSTEMTIME& utc, double* oleDate);

    // "2009-03-01T13:05:09Z" (ISO 8601), or "2009-03-01 13:05:09" with a space for the T and no Z; false,
    // appending nothing, for a value that names no date.
    bool AppendIso(std::string& out, double oleDate);
    bool AppendSpaced(std::string& out, double oleDate);

private:
    bool Append(std::string& out, double oleDate, char between, const char* after);

    struct Offset {
        int64_t minute = INT64_MIN; // the local minute, counted from 1970
        int64_t seconds = 0;        // UTC minus local time in that minute
    };
    static constexpr size_t kOffsets = 16; // by minute modulo 16: a first and a last sighting both stay
    Offset m_offsets[kOffsets];
};
