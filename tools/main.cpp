// quendal-cli: scanning, inspection, conversion and merging of logs without a screen.

#include "app/CRunSequence.h"
#include "platform/gnss/GpsBackends.h"
#include "platform/sys/DocumentationFolder.h"
#include "platform/sys/PlatformOptions.h"
#include "platform/wlan/WlanBackends.h"
#include "tools/CliCommand.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when the
// command is missing.
void PrintUsage(FILE* out)
{
    std::fprintf(out, "usage: quendal-cli [backend options] COMMAND [arguments]\n"
                      "       quendal-cli --help | --version\n\ncommands:\n");
    // Each command's line is built from its own CliCommand object, so its usage text is changed
    // there and not here.
    for (const CliCommand* command : CliCommand::All())
        std::fprintf(out, "  %s %s\n      %s\n", command->name, command->usage, command->summary);
    std::fprintf(out,
                 "\nbackend options, before or after the command:\n"
                 "  --wlan nl80211|sim:FILE|pcap:FILE|monitor:IFACE   --hop MS\n"
                 "  --gps gpsd[:HOST[:PORT]]|sim:FILE|none   --demo\n"
                 "  --registry FILE   --data-dir DIR   --clock \"YYYY-MM-DD HH:MM:SS\"   --trace\n"
                 "  --ssid-code-page NAME\n"
                 "\nquendal-cli(1) describes every command and option; the file formats are described in\n"
                 "%s.\n",
                 DocumentationFolder().c_str());
}

// Looks at the first argument only, so "scan --help" is not caught here; with no arguments the
// answer is false.
bool Asks(const std::vector<std::string>& args, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (!args.empty() && args[0] == word)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    CRunSequence::NameTheProgram();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help and version are answered before the options are parsed, so a bad option later on the
    // line or an unusable backend cannot block them.
    if (Asks(args, {"--help", "-h", "help"})) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (Asks(args, {"--version"})) {
        std::printf("Quendal %s\n", QUENDAL_VERSION);
        return kExitOk;
    }
    PlatformOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!ParsePlatformOptions(args, &options, &rest, &error))
        return CliFail(kExitUsage, error);
    // Stored before a command runs, since commands read them back: settings takes its registry
    // path from GetPlatformOptions.
    SetPlatformOptions(options);
    if (!CheckWlanBackend(&error) || !CheckGpsBackend(options, &error))
        return CliFail(kExitFile, error);
    ApplySystemOptions(options);
    if (rest.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const CliCommand* command = CliCommand::Find(rest[0]);
    if (!command)
        return CliFail(kExitUsage, "unknown command '" + rest[0] + "' (quendal-cli --help lists them)");
    // The handler gets the arguments without the command's name; scan and settings accept no
    // positional argument and would count the name as one.
    rest.erase(rest.begin());
    return command->handler(rest);
}
