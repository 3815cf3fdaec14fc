// quendal-cli info: what a log file holds: the header's record count, the complete records present, how
// many of them a load keeps (the first of repeated ids or MAC addresses), the file size, and whether the
// file is complete.

#include "netlog/CNetworkLog.h"
#include "platform/base/COptionParser.h"
#include "platform/sys/CodePage.h"
#include "tools/CliCommand.h"
#include "tools/CliLogFile.h"

#include <cinttypes>
#include <cstdio>

namespace {

int RunInfo(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    CLogFileReader reader;
    std::string path;
    if (int failed = OpenLogArgument(&args, &reader, &path); failed != kExitOk)
        return failed;
    std::printf("file: %s\n", path.c_str());
    std::printf("size: %" PRIu64 " bytes\n", reader.FileSize());
    std::printf("header count: %" PRId32 "\n", reader.HeaderCount());
    std::printf("records present: %" PRIu64 "\n", reader.RecordsPresent());
    // What a load keeps is known only by loading: the same load the Logs page runs decides the repeats.
    theNetworkLog.Clear();
    const LogReadReport load = theNetworkLog.LoadFile(FileNameToWide(path));
    std::printf("records loaded: %" PRIu32 "\n", load.recordsAdded);
    std::printf("repeats skipped: %" PRIu32 "\n", load.recordsSkipped);
    std::printf("complete: %s\n", reader.IsComplete() ? "yes" : "no");
    return kExitOk;
}

const CliCommand kInfoCommand("info", "LOG.qdl",
                              "show a log file's record count, the records present, its size and whether it is "
                              "complete",
                              RunInfo);

} // namespace
