#pragma once
// Merges any file the user may bring into the log: a log file, a WiGLE CSV file or an airodump-ng CSV
// file, told apart by their first bytes. A CSV file is read whole before the log is touched, so a file
// that is refused leaves the log as it was; its networks then enter the log as the records of a merged
// log file do (docs/merge-and-upload.md).

#include "netlog/CNetworkLog.h"
#include "netlog/CsvReadReport.h"
#include "netlog/LogReadReport.h"
#include "platform/base/WString.h"

#include <string>

enum class MergeInputKind {
    Log,
    WigleCsv,
    AirodumpCsv,
    Unknown, // none of these: refused
};

struct MergeInputReport {
    MergeInputKind kind = MergeInputKind::Unknown;
    LogReadReport log; // with Log, the file's read; with the CSV kinds, the merge of its networks
    CsvReadReport csv; // with the CSV kinds: problem set when the file was refused
};

class CMergeInput {
public:
    // The kind of file path holds, by its first bytes; a path containing ".qdl" that is no CSV file is a
    // log (whose reader then says what is wrong with it).
    static MergeInputKind KindOf(const std::string& path);

    static MergeInputReport Merge(CNetworkLog& log, WStringView path);

    // True when the report says the file was refused as a whole; reason says why, to follow "FILE: ".
    static bool Refused(const MergeInputReport& report, std::string* reason);

    // The largest CSV file read: a day's drive is a few megabytes.
    static constexpr size_t kMaxCsvBytes = size_t(1) << 30;
};
