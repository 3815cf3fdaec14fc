#pragma once
// The subcommands of quendal-cli. Each lives in its own source file and registers itself with a static
// CliCommand object; main() dispatches on the first word that is not a platform option.

#include <string>
#include <vector>

// Exit codes of every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFile = 2;

using CliHandler = int (*)(const std::vector<std::string>& args);

class CliCommand {
public:
    // usage: the words after the command's name, e.g. "FILE [--capacity N]"; summary: one line.
    CliCommand(const char* name, const char* usage, const char* summary, CliHandler handler);

    static const CliCommand* Find(const std::string& name);
    static const std::vector<const CliCommand*>& All();

    const char* name;
    const char* usage;
    const char* summary;
    CliHandler handler;
};

// Prints "quendal-cli: message" to stderr and returns code, for one-line error exits.
int CliFail(int code, const std::string& message);

// An output that stands there and is no file a save may replace (a folder, a FIFO, a device such as
// /dev/full) is refused before anything is read or written: true, with "PATH: reason" told, when it is.
bool RefuseOutput(const std::string& path);

// The failure of a save to path, with the system's reason: "PATH: cannot be written: No space left on
// device"; returns kExitFile.
int CliWriteFailure(const std::string& path, const std::string& problem);
