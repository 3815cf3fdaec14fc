// quendal-cli merge: loads the first log file, merges each further file into it as the Logs page does (log
// files, WiGLE and airodump-ng CSV files), and saves the result.

#include "netlog/CMergeInput.h"
#include "netlog/CNetworkLog.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/COptionParser.h"
#include "platform/sys/CFileLock.h"
#include "platform/sys/CodePage.h"
#include "tools/CliCommand.h"
#include "tools/CliLogFile.h"

#include <cstdio>
#include <filesystem>

namespace {

// Inputs larger than this together take seconds, so each step is announced.
constexpr uintmax_t kAnnouncedBytes = 64u << 20;

uintmax_t TotalSize(const std::vector<std::string>& paths)
{
    uintmax_t total = 0;
    for (const std::string& path : paths) {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(path, ec);
        total += ec ? 0 : size;
    }
    return total;
}

// Another mapper's file, merged as a whole or refused before the log is touched.
int MergeCsvFile(const std::string& input)
{
    const MergeInputReport report = CMergeInput::Merge(theNetworkLog, FileNameToWide(input));
    std::string reason;
    if (CMergeInput::Refused(report, &reason))
        return CliFail(kExitFile, input + ": " + reason);
    if (report.csv.badRows > 0)
        std::fprintf(stderr, "quendal-cli: warning: %s: %u rows skipped that could not be read (--trace names them)\n",
                     input.c_str(), report.csv.badRows);
    if (report.csv.otherKindRows > 0)
        std::fprintf(stderr, "quendal-cli: %s: %u rows of other radios (Bluetooth, cell towers) skipped\n",
                     input.c_str(), report.csv.otherKindRows);
    WarnOfLeftOutRecords(input, report.log, "merged");
    return kExitOk;
}

int RunMerge(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    std::vector<std::string> files = args.Positional(2, 100000);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    if (!ContainsIgnoringCase(std::string_view(files[0]), std::string_view(".qdl")))
        return CliFail(kExitUsage, files[0] + ": the merged log must be a .qdl file");
    const std::string output = files[0];
    const std::vector<std::string> inputs(files.begin() + 1, files.end());
    const bool announce = TotalSize(inputs) > kAnnouncedBytes;
    if (RefuseOutput(output))
        return kExitFile;
    // Held from the first read to the rename: a second merge into the same log would otherwise read it
    // before this one's result lands, and its own result would then undo this one's.
    CFileLock outputLock;
    if (outputLock.TakeFile(output) == CFileLock::Outcome::HeldElsewhere)
        return CliFail(kExitFile, outputLock.Refusal());

    theNetworkLog.Clear();
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (announce)
            std::fprintf(stderr, "quendal-cli: reading %s (%zu of %zu)\n", inputs[i].c_str(), i + 1, inputs.size());
        const WString path = FileNameToWide(inputs[i]);
        if (CMergeInput::KindOf(inputs[i]) != MergeInputKind::Log) {
            const int status = MergeCsvFile(inputs[i]);
            if (status != kExitOk)
                return status;
            continue;
        }
        LogReadReport report = i == 0 ? theNetworkLog.LoadFile(path) : theNetworkLog.MergeFile(path);
        if (report.status != LogReadStatus::Read && report.status != LogReadStatus::Truncated)
            return CliFail(kExitFile, inputs[i] + ": " + ReadFailureText(report.status, report.systemError));
        WarnOfLeftOutRecords(inputs[i], report, "merged");
    }
    if (theNetworkLog.RecordCount() == 0) {
        std::fprintf(stderr, "quendal-cli: the logs hold no records: nothing written\n");
        return kExitOk;
    }
    if (announce)
        std::fprintf(stderr, "quendal-cli: writing %s\n", output.c_str());
    WriteFailure failure;
    if (!theNetworkLog.SaveOrExport(FileNameToWide(output), 1, true, false, true, true, true, &failure))
        return CliWriteFailure(output, failure.reason);
    return kExitOk;
}

const CliCommand kMergeCommand("merge", "OUT.qdl IN [IN ...]",
                               "merge log files, WiGLE CSV and airodump-ng CSV files by MAC address into OUT.qdl",
                               RunMerge);

} // namespace
