#include "tools/CliCommand.h"

#include "platform/sys/CAtomicFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
std::vector<const CliCommand*>& Commands()
{
    static std::vector<const CliCommand*> commands;
    return commands;
}
} // namespace

// Commands register while the globals are being built, when the other commands may not be built yet:
// registering only keeps the pointer, and the list is put in name order when it is first asked for.
CliCommand::CliCommand(const char* name_, const char* usage_, const char* summary_, CliHandler handler_)
    : name(name_), usage(usage_), summary(summary_), handler(handler_)
{
    Commands().push_back(this);
}

const CliCommand* CliCommand::Find(const std::string& name)
{
    for (const CliCommand* command : Commands())
        if (name == command->name)
            return command;
    return nullptr;
}

const std::vector<const CliCommand*>& CliCommand::All()
{
    auto& all = Commands();
    std::sort(all.begin(), all.end(),
              [](const CliCommand* a, const CliCommand* b) { return std::strcmp(a->name, b->name) < 0; });
    return all;
}

int CliFail(int code, const std::string& message)
{
    std::fprintf(stderr, "quendal-cli: %s\n", message.c_str());
    return code;
}

bool RefuseOutput(const std::string& path)
{
    const std::string problem = CAtomicFileWriter::TargetProblem(path);
    if (problem.empty())
        return false;
    CliFail(kExitFile, path + ": " + problem);
    return true;
}

int CliWriteFailure(const std::string& path, const std::string& problem)
{
    return CliFail(kExitFile, path + ": cannot be written" + (problem.empty() ? "" : ": " + problem));
}
