#include "tools/CliCommand.h"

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

CliCommand::CliCommand(const char* name_, const char* usage_, const char* summary_, CliHandler handler_)
    : name(name_), usage(usage_), summary(summary_), handler(handler_)
{
    auto& all = Commands();
    all.insert(
        std::upper_bound(all.begin(), all.end(), this,
                         [](const CliCommand* a, const CliCommand* b) { return std::strcmp(a->name, b->name) < 0; }),
        this);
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
    return Commands();
}

int CliFail(int code, const std::string& message)
{
    std::fprintf(stderr, "quendal-cli: %s\n", message.c_str());
    return code;
}
