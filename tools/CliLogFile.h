#pragma once
// The start of the commands that read one log file without loading it (info, dump).

#include "netlog/CLogFileReader.h"
#include "netlog/LogReadReport.h"

#include <string>
#include <vector>

class COptionParser;

// Takes the command's single LOG.qdl argument, once its options have been taken out of args, and opens it
// in reader. Returns kExitOk, or the exit code after the usage or file error has been reported.
int OpenLogArgument(COptionParser* args, CLogFileReader* reader, std::string* path);

// Warns on stderr of what a load or merge of path left out: the records after a cut, and repeats of an
// id or MAC address. used says what became of the records that were read ("exported", "merged").
void WarnOfLeftOutRecords(const std::string& path, const LogReadReport& report, const char* used);
