// quendal-cli export: loads a log file and writes it as one of the program's file types, through the same
// code as the Logs page.

#include "netlog/CNetworkLog.h"
#include "netlog/CVendorLookup.h"
#include "netlog/ExportFormat.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/COptionParser.h"
#include "platform/sys/CodePage.h"
#include "tools/CliCommand.h"
#include "tools/CliLogFile.h"

#include <cstdio>
#include <filesystem>

namespace {

// Log files larger than this take seconds to read and write, so the steps are announced.
constexpr uintmax_t kAnnouncedBytes = 64u << 20;

const char* const kTypeHelp =
    "say --format NAME (log, kml, ozi, garmin, kismet, ov2, wigle, gpx, geojson, gpkg) or --type N (1 log, 2 KML, "
    "3 OziExplorer, 4 Garmin CSV, 5 Kismet CSV, 6 OV2); a .csv needs --format garmin, "
    "kismet or wigle (or --type 4 or 5)";

// The comparison is exact, so KML does not match kml; an unmatched name gives nullopt, which
// ChooseFormat turns into the error message.
std::optional<ExportFormat> FormatNamed(const std::string& name)
{
    for (const ExportFormatInfo& info : kExportFormats)
        if (info.name == name)
            return info.format;
    return std::nullopt;
}

// filterIndex is the number given to --type; a number no table entry carries gives nullopt.
std::optional<ExportFormat> FormatOfType(long long filterIndex)
{
    for (const ExportFormatInfo& info : kExportFormats)
        if (info.filterIndex == filterIndex)
            return info.format;
    return std::nullopt;
}

// The one type whose extension the file name ends in; none when no type or several (.csv) do.
std::optional<ExportFormat> FormatOfExtension(WStringView path)
{
    // The loop must go through the whole table, because a second match cancels the first: out.csv
    // fits more than one type and so yields none, leaving the choice to an option.
    std::optional<ExportFormat> found;
    for (const ExportFormatInfo& info : kExportFormats) {
        if (!HasExtensionOf(path, info))
            continue;
        if (found)
            return std::nullopt;
        found = info.format;
    }
    return found;
}

// The type that --format, --type or the output's extension chooses; an error message when none is chosen.
std::optional<ExportFormat> ChooseFormat(const std::optional<std::string>& name, std::optional<long long> type,
                                         WStringView output, std::string* error)
{
    // Even a name and a number that mean the same type are refused together, so neither has to
    // take precedence.
    if (name && type) {
        *error = "give --format or --type, not both";
        return std::nullopt;
    }
    // Only one source is consulted. An unknown --format name is an error and does not fall back to
    // the output's extension.
    std::optional<ExportFormat> format = name   ? FormatNamed(*name)
                                         : type ? FormatOfType(*type)
                                                : FormatOfExtension(output);
    // The message starts with the unknown name when --format was given, otherwise with the
    // output's file name, and ends with the list of choices.
    if (!format)
        *error = (name ? "unknown format '" + *name + "'" : WideToFileName(output)) + ": " + kTypeHelp;
    return format;
}

bool Large(const std::string& path)
{
    // With the error_code overload a missing or unreadable file throws nothing and counts as not
    // large; the load that follows reports the real problem. The limit is 67108864 bytes, and a
    // file of exactly that size is not announced.
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size > kAnnouncedBytes;
}

int RunExport(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    // Every option is taken out before Positional runs, since what remains must be exactly the
    // input and the output. Errors gather in args and are checked once, after the last call.
    const std::optional<std::string> formatName = args.Value("--format");
    const std::optional<long long> type = args.Number("--type", 1, 6);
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
    const WString outputPath = FileNameToWide(output);
    std::string error;
    const std::optional<ExportFormat> format = ChooseFormat(formatName, type, outputPath, &error);
    if (!format)
        return CliFail(kExitUsage, error);
    // An explicit --format or --type can disagree with the output's name: --format kml with
    // out.gpx gets this far and is refused here, so a file's extension matches its contents.
    if (!HasExtensionOf(outputPath, InfoOf(*format)))
        return CliFail(kExitUsage, output + ": " + std::string(InfoOf(*format).name) +
                                       " is written only to a file name ending in " +
                                       WideToUtf8(InfoOf(*format).extension));
    if (!ContainsIgnoringCase(std::string_view(input), std::string_view(".qdl")))
        return CliFail(kExitUsage, input + ": the log to export must be a .qdl file");
    // The output is checked before the load, so an unusable target is not discovered only after a
    // long read. RefuseOutput has already printed the reason.
    if (RefuseOutput(output))
        return kExitFile;

    const bool announce = Large(input);
    if (announce)
        std::fprintf(stderr, "quendal-cli: reading %s\n", input.c_str());
    // theNetworkLog is shared by the whole program, so it is emptied first and the export holds
    // only this input's records.
    theNetworkLog.Clear();
    LogReadReport report = theNetworkLog.LoadFile(FileNameToWide(input));
    // Truncated is let through on purpose: the complete records before the cut are still exported,
    // and the warning below tells how many there were.
    if (report.status != LogReadStatus::Read && report.status != LogReadStatus::Truncated)
        return CliFail(kExitFile, input + ": " + ReadFailureText(report.status, report.systemError));
    WarnOfLeftOutRecords(input, report, "exported");
    // An empty log counts as success, but no output is created, and one that already exists is
    // left untouched.
    if (theNetworkLog.RecordCount() == 0) {
        std::fprintf(stderr, "quendal-cli: %s holds no records: nothing written\n", input.c_str());
        return kExitOk;
    }
    if (announce)
        std::fprintf(stderr, "quendal-cli: writing %s\n", output.c_str());
    // The values are matched to the fields of ExportOptions by position, so the order here must
    // follow the struct. The --no- switches and --short-names are inverted because the fields say
    // what to do, not what to leave out; without any switch this is true, false, true, true, true.
    const ExportOptions options{!shortNames, shift, !noOpen, !noWep, !noWpa};
    WriteFailure failure;
    if (!theNetworkLog.ExportAs(outputPath, *format, options, &failure))
        return CliWriteFailure(output, failure.reason);
    // The vendor table's warning is told only for these three formats, and only once the export
    // has succeeded. It does not change the exit code.
    if ((format == ExportFormat::Gpx || format == ExportFormat::GeoJson || format == ExportFormat::GeoPackage) &&
        !CVendorLookup::Installed().Warning().empty())
        std::fprintf(stderr, "quendal-cli: warning: %s\n", CVendorLookup::Installed().Warning().c_str());
    return kExitOk;
}

// RunExport is local to this file, so this object is the only way to it: CliCommand::Find returns
// it for the word export, and its handler is then called.
const CliCommand kExportCommand(
    "export",
    "LOG.qdl OUT [--format NAME | --type N] [--short-names] [--shift] [--no-open] "
    "[--no-wep] [--no-wpa]",
    "write a log as .qdl, .kml, .wpt, .ov2, .gpx, .geojson, .gpkg or .csv (--format garmin, kismet or wigle)",
    RunExport);

} // namespace
