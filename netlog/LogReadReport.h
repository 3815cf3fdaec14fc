#pragma once
// What a load or merge of a log file did: the Logs page tells the user of anything but a whole read,
// the command-line tools report it on stderr.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

enum class LogReadStatus {
    Read,       // the header and every record it announces were read
    Truncated,  // the file ended inside the records: the complete ones were kept
    NotLogPath, // the path does not contain ".qdl", in any case
    CannotOpen, // no such file, no permission, or not a regular file
    NotLog,     // the file does not start with the magic
};

struct LogReadReport {
    LogReadStatus status = LogReadStatus::CannotOpen;
    uint32_t recordsRead = 0;    // complete records read from the file
    uint32_t recordsAdded = 0;   // of those, the ones that became new records of the log
    uint32_t recordsSkipped = 0; // repeats of an id or MAC address already loaded, or no memory left
    int systemError = 0;         // with CannotOpen: the errno of the failed open
};

// A short English phrase for messages of the command-line tools; see also ReadFailureText.
inline const char* LogReadStatusText(LogReadStatus status)
{
    switch (status) {
    case LogReadStatus::Read:
        return "read";
    case LogReadStatus::Truncated:
        return "ends before the records its header announces";
    case LogReadStatus::NotLogPath:
        return "is not a .qdl path";
    case LogReadStatus::CannotOpen:
        return "cannot be read";
    case LogReadStatus::NotLog:
        return "is not a Quendal log (no QDL00 header)";
    }
    return "cannot be read";
}

// The system's words for the errno of a failed open, in English.
inline std::string SystemReasonText(int systemError)
{
    // The file reader refuses a FIFO or a device with EINVAL, which the system words as an argument.
    return systemError == EINVAL ? "not a regular file" : std::strerror(systemError);
}

// The reason a read failed, with the system's reason when it has one: "cannot be read: No such file or
// directory".
inline std::string ReadFailureText(LogReadStatus status, int systemError)
{
    std::string text = LogReadStatusText(status);
    if (status != LogReadStatus::CannotOpen || systemError == 0)
        return text;
    return text + ": " + SystemReasonText(systemError);
}
