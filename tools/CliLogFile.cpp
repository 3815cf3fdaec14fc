/*
 * Opens the single log file a command names and words the warnings about records left out of a
 * load, reporting on stderr so that a command's stdout stays pure data.
 */
#include "tools/CliLogFile.h"

#include "platform/base/COptionParser.h"
#include "tools/CliCommand.h"

#include <cstdio>

int OpenLogArgument(COptionParser* args, CLogFileReader* reader, std::string* path)
{
    std::vector<std::string> files = args->Positional(1, 1);
    if (args->HasError())
        return CliFail(kExitUsage, args->Error());
    *path = files[0];
    // path is already set at this point, so the caller has the name even when opening fails.
    LogReadStatus status = reader->Open(*path);
    if (status != LogReadStatus::Read)
        return CliFail(kExitFile, *path + ": " + ReadFailureText(status, reader->OpenError()));
    return kExitOk;
}

void WarnOfLeftOutRecords(const std::string& path, const LogReadReport& report, const char* used)
{
    // The two warnings are independent: a file that is both cut and holds repeats gets both.
    if (report.status == LogReadStatus::Truncated)
        std::fprintf(stderr, "quendal-cli: warning: %s %s; its %u complete records are %s\n", path.c_str(),
                     LogReadStatusText(report.status), report.recordsRead, used);
    if (report.recordsSkipped > 0)
        std::fprintf(stderr, "quendal-cli: warning: %s: %u records skipped (a repeated id or MAC address)\n",
                     path.c_str(), report.recordsSkipped);
}
