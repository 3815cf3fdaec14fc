#include "tools/CliLogFile.h"

#include "platform/base/COptionParser.h"
#include "tools/CliCommand.h"

int OpenLogArgument(const std::vector<std::string>& arguments, CLogFileReader* reader, std::string* path)
{
    COptionParser args(arguments);
    std::vector<std::string> files = args.Positional(1, 1);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    *path = files[0];
    LogReadStatus status = reader->Open(*path);
    if (status != LogReadStatus::Read)
        return CliFail(kExitFile, *path + ": " + ReadFailureText(status, reader->OpenError()));
    return kExitOk;
}
