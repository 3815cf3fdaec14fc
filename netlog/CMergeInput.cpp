/*
 * Recognises a file by its content and merges it by one of two routes. A log goes straight to
 * CNetworkLog::MergeFile; a CSV file is read into memory, parsed into a CNetworkSightings, and its
 * records are merged only if the parser reported no problem. Refused then turns the report of
 * either route into one answer, taking the reason from the log status or from the CSV problem.
 */
#include "netlog/CMergeInput.h"

#include "netlog/CAirodumpCsvReader.h"
#include "netlog/CNetworkSightings.h"
#include "netlog/CWigleCsvReader.h"
#include "netlog/LogFileFormat.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/RegularFile.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Enough of a file's start to recognise each format: a byte order mark, blank lines, a header's start.
constexpr size_t kSniffBytes = 256;

std::string FirstBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so KindOf is left with the path alone.
    FileReadStatus status;
    const int fd = OpenRegularFile(path, &status);
    if (fd < 0)
        return {};
    std::string bytes(kSniffBytes, '\0');
    ssize_t got = 0;
    do {
        // A signal can interrupt the read before any byte arrives, in which case it is repeated.
        got = ::read(fd, bytes.data(), bytes.size());
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    // Cuts the zero padding of a file shorter than kSniffBytes, so that the format checks see only
    // its real bytes.
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

} // namespace

MergeInputKind CMergeInput::KindOf(const std::string& path)
{
    const std::string start = FirstBytes(path);
    if (start.starts_with(LogFile::kMagic))
        return MergeInputKind::Log;
    if (CWigleCsvReader::IsWigleCsv(start))
        return MergeInputKind::WigleCsv;
    if (CAirodumpCsvReader::IsAirodumpCsv(start))
        return MergeInputKind::AirodumpCsv;
    // The name counts only after the content: a CSV file called drive.qdl.csv has been recognised
    // above already.
    return path.find(".qdl") != std::string::npos ? MergeInputKind::Log : MergeInputKind::Unknown;
}

MergeInputReport CMergeInput::Merge(CNetworkLog& log, WStringView path)
{
    MergeInputReport report;
    const std::string fileName = WideToFileName(path);
    report.kind = KindOf(fileName);
    if (report.kind == MergeInputKind::Log) {
        report.log = log.MergeFile(path);
        return report;
    }
    if (report.kind == MergeInputKind::Unknown) {
        report.csv.problem = "is not a Quendal log, a WiGLE CSV file or an airodump-ng CSV file";
        return report;
    }
    std::string text;
    const FileReadStatus status = ReadRegularFile(fileName, kMaxCsvBytes, &text);
    if (status != FileReadStatus::Read) {
        // errno belongs to the failed read, so no other call may come between the two.
        report.csv.problem = FileReadProblem(status, kMaxCsvBytes, errno);
        return report;
    }
    CNetworkSightings sightings;
    switch (report.kind) {
    case MergeInputKind::WigleCsv:
        report.csv = CWigleCsvReader::Read(text, fileName, &sightings);
        break;
    case MergeInputKind::AirodumpCsv:
        report.csv = CAirodumpCsvReader::Read(text, fileName, &sightings);
        break;
    case MergeInputKind::Log:
    // Both kinds have returned above, so these cases are never reached.
    case MergeInputKind::Unknown:
        break;
    }
    if (!report.csv.problem.empty())
        return report;
    report.log = log.MergeRecords(sightings.Records());
    return report;
}

bool CMergeInput::Refused(const MergeInputReport& report, std::string* reason)
{
    if (report.kind == MergeInputKind::Log) {
        // A truncated log is not refused, because the complete records before its end have been
        // merged.
        if (report.log.status == LogReadStatus::Read || report.log.status == LogReadStatus::Truncated)
            return false;
        *reason = ReadFailureText(report.log.status, report.log.systemError);
        return true;
    }
    *reason = report.csv.problem;
    // For a CSV file that was accepted, reason has been overwritten with the empty problem text;
    // for an accepted log it is left as it was.
    return !reason->empty();
}
