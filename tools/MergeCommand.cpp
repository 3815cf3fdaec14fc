// quendal-cli merge: loads the first log file, merges each further one into it as the Logs page does, and
// saves the result.

#include "netlog/CNetworkLog.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/COptionParser.h"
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

int RunMerge(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    std::vector<std::string> files = args.Positional(2, 100000);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    for (const std::string& path : files)
        if (!ContainsIgnoringCase(std::string_view(path), std::string_view(".qdl")))
            return CliFail(kExitUsage, path + ": log files must be .qdl files");
    const std::string output = files[0];
    const std::vector<std::string> inputs(files.begin() + 1, files.end());
    const bool announce = TotalSize(inputs) > kAnnouncedBytes;

    theNetworkLog.Clear();
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (announce)
            std::fprintf(stderr, "quendal-cli: reading %s (%zu of %zu)\n", inputs[i].c_str(), i + 1, inputs.size());
        const WString path = FileNameToWide(inputs[i]);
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
    if (!theNetworkLog.SaveOrExport(FileNameToWide(output), 1, true, false, true, true, true))
        return CliFail(kExitFile, output + ": cannot be written (missing folder, no permission, or disk full)");
    return kExitOk;
}

const CliCommand kMergeCommand("merge", "OUT.qdl IN.qdl [IN.qdl ...]",
                               "merge log files: the first input, then each further one by MAC address", RunMerge);

} // namespace
