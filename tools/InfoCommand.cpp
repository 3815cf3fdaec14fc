// quendal-cli info: what a log file holds, read without loading it: the header's record count, the
// complete records present, the file size, and whether the file is complete.

#include "tools/CliCommand.h"
#include "tools/CliLogFile.h"

#include <cinttypes>
#include <cstdio>

namespace {

int RunInfo(const std::vector<std::string>& arguments)
{
    CLogFileReader reader;
    std::string path;
    if (int failed = OpenLogArgument(arguments, &reader, &path); failed != kExitOk)
        return failed;
    std::printf("file: %s\n", path.c_str());
    std::printf("size: %" PRIu64 " bytes\n", reader.FileSize());
    std::printf("header count: %" PRId32 "\n", reader.HeaderCount());
    std::printf("records present: %" PRIu64 "\n", reader.RecordsPresent());
    std::printf("records loaded: %" PRIu32 "\n", reader.RecordsToRead());
    std::printf("complete: %s\n", reader.IsComplete() ? "yes" : "no");
    return kExitOk;
}

const CliCommand kInfoCommand("info", "LOG.qdl",
                              "show a log file's record count, the records present, its size and whether it is "
                              "complete",
                              RunInfo);

} // namespace
