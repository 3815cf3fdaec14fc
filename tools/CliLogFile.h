#pragma once
// The start of the commands that read one log file without loading it (info, dump).

#include "netlog/CLogFileReader.h"

#include <string>
#include <vector>

// Takes the command's single LOG.qdl argument and opens it in reader. Returns kExitOk, or the exit code
// after the usage or file error has been reported.
int OpenLogArgument(const std::vector<std::string>& arguments, CLogFileReader* reader, std::string* path);
