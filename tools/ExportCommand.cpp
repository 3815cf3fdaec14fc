// quendal-cli export: loads a log file and writes it as one of the program's file types, through the same
// code as the Logs page.

#include "netlog/CNetworkLog.h"
#include "platform/base/COptionParser.h"
#include "platform/sys/CodePage.h"
#include "tools/CliCommand.h"

#include <cstdio>
#include <filesystem>

namespace {

// Log files larger than this take seconds to read and write, so the steps are announced.
constexpr uintmax_t kAnnouncedBytes = 64u << 20;

struct FileType {
    int index;
    const char* extension; // what the output path must contain for the type to be written
};

const FileType kFileTypes[] = {{1, ".qdl"}, {2, ".kml"}, {3, ".wpt"}, {4, ".csv"}, {5, ".csv"}, {6, ".ov2"}};

int TypeFromExtension(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    for (const FileType& type : kFileTypes)
        if (extension == type.extension && type.index != 4 && type.index != 5)
            return type.index;
    return 0;
}

bool Large(const std::string& path)
{
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size > kAnnouncedBytes;
}

int RunExport(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    std::optional<long long> type = args.Number("--type", 1, 6);
    const bool shortNames = args.Flag("--short-names");
    const bool shift = args.Flag("--shift");
    const bool noOpen = args.Flag("--no-open");
    const bool noWep = args.Flag("--no-wep");
    const bool noWpa = args.Flag("--no-wpa");
    std::vector<std::string> files = args.Positional(2, 2);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    const std::string& input = files[0];
    const std::string& output = files[1];
    const int index = type ? static_cast<int>(*type) : TypeFromExtension(output);
    if (index == 0)
        return CliFail(kExitUsage, output + ": say --type N (1 log, 2 KML, 3 OziExplorer, 4 Garmin CSV, 5 Kismet "
                                            "CSV, 6 OV2); a .csv needs --type 4 or 5");
    const char* extension = kFileTypes[index - 1].extension;
    if (output.find(extension) == std::string::npos)
        return CliFail(kExitUsage, output + ": type " + std::to_string(index) +
                                       " is written only to a path containing " + extension);
    if (input.find(".qdl") == std::string::npos)
        return CliFail(kExitUsage, input + ": the log to export must be a .qdl file");

    const bool announce = Large(input);
    if (announce)
        std::fprintf(stderr, "quendal-cli: reading %s\n", input.c_str());
    theNetworkLog.Clear();
    LogReadReport report = theNetworkLog.LoadFile(Utf8ToWide(input));
    if (report.status != LogReadStatus::Read && report.status != LogReadStatus::Truncated)
        return CliFail(kExitFile, input + ": " + ReadFailureText(report.status, report.systemError));
    if (report.status == LogReadStatus::Truncated)
        std::fprintf(stderr, "quendal-cli: warning: %s %s; its %u complete records are exported\n", input.c_str(),
                     LogReadStatusText(report.status), report.recordsRead);
    if (theNetworkLog.RecordCount() == 0) {
        std::fprintf(stderr, "quendal-cli: %s holds no records: nothing written\n", input.c_str());
        return kExitOk;
    }
    if (announce)
        std::fprintf(stderr, "quendal-cli: writing %s\n", output.c_str());
    if (!theNetworkLog.SaveOrExport(Utf8ToWide(output), index, !shortNames, shift, !noOpen, !noWep, !noWpa))
        return CliFail(kExitFile, output + ": cannot be written (missing folder, no permission, or disk full)");
    return kExitOk;
}

const CliCommand kExportCommand("export",
                                "LOG.qdl OUT [--type N] [--short-names] [--shift] [--no-open] [--no-wep] "
                                "[--no-wpa]",
                                "write a log as .qdl, .kml, .wpt, .ov2 or .csv (--type 4 Garmin, 5 Kismet)", RunExport);

} // namespace
