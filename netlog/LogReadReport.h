#pragma once
// What a load or merge of a log file did. The program's pages ignore it (they show no message); the
// command-line tools report it.

#include <cstdint>

enum class LogReadStatus {
    Read,       // the header and every record it announces were read
    Truncated,  // the file ended inside the records: the complete ones were kept
    NotLogPath, // the path does not contain ".qdl"
    CannotOpen, // no such file, no permission, or not a regular file
    NotLog,     // the file does not start with the magic
};

struct LogReadReport {
    LogReadStatus status = LogReadStatus::CannotOpen;
    uint32_t recordsRead = 0;    // complete records read from the file
    uint32_t recordsAdded = 0;   // of those, the ones that became new records of the log
    uint32_t recordsSkipped = 0; // repeats of an id or MAC address already loaded, or no memory left
};
