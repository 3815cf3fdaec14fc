#pragma once
// Writes a log as a native log file: the header, then every record in walk order, the layout of
// netlog/LogFileFormat.h.

#include <ostream>

class CNetworkLog;

class CLogFileWriter {
public:
    // The header's count is the number of records that follow.
    static void Write(const CNetworkLog& log, std::ostream& out);
};
