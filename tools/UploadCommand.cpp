// quendal-cli upload: sends logs (written as WiGLE CSV, with the export filters) and WiGLE CSV files to
// WiGLE's upload interface, one file after another, and prints each upload's id.

#include "netlog/CMergeInput.h"
#include "netlog/CNetworkLog.h"
#include "netlog/CWigleExport.h"
#include "netlog/ExportOptions.h"
#include "netlog/TextFormat.h"
#include "platform/base/COptionParser.h"
#include "platform/base/JsonString.h"
#include "platform/base/JsonSyntax.h"
#include "platform/net/CHttpsClient.h"
#include "platform/net/Gzip.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/RegularFile.h"
#include "tools/CWigleCredentials.h"
#include "tools/CliCommand.h"
#include "tools/CliLogFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace {

constexpr const char* kDefaultServer = "https://api.wigle.net";
constexpr const char* kUploadPath = "/api/v2/file/upload";
constexpr long kDefaultTimeoutSeconds = 60;
constexpr long kConnectTimeoutSeconds = 15;
constexpr int kTries = 3;
constexpr uint32_t kFirstBackOffMs = 2000;
// Files larger than this go gzip-compressed, and their upload shows its progress.
constexpr size_t kLargeBytes = 1 << 20;
constexpr size_t kMaxMessageBytes = 300;

struct UploadFile {
    std::string name; // the file name the server sees
    std::string bytes;
    size_t networks = SIZE_MAX; // a log export's lines after the header (0: none passed); unknown for a CSV file
};

// The pre-header and the column names.
constexpr size_t kWigleHeaderLines = 2;

size_t Count(std::string_view text, char c)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// The file as WiGLE takes it: a log written as WiGLE CSV, or a WiGLE CSV file as it is.
bool PrepareFile(const std::string& path, const ExportOptions& options, UploadFile* file, std::string* problem)
{
    const std::string stem = std::filesystem::path(path).stem().string();
    switch (CMergeInput::KindOf(path)) {
    case MergeInputKind::Log: {
        theNetworkLog.Clear();
        const LogReadReport report = theNetworkLog.LoadFile(FileNameToWide(path));
        if (report.status != LogReadStatus::Read && report.status != LogReadStatus::Truncated) {
            *problem = ReadFailureText(report.status, report.systemError);
            return false;
        }
        WarnOfLeftOutRecords(path, report, "uploaded");
        std::ostringstream csv;
        CWigleExport::WriteWigleCsv(theNetworkLog, csv, options);
        file->name = stem + ".csv";
        file->bytes = std::move(csv).str();
        file->networks = Count(file->bytes, '\n') - kWigleHeaderLines;
        return true;
    }
    case MergeInputKind::WigleCsv: {
        const FileReadStatus status = ReadRegularFile(path, CMergeInput::kMaxCsvBytes, &file->bytes);
        if (status != FileReadStatus::Read) {
            *problem = FileReadProblem(status, CMergeInput::kMaxCsvBytes, errno);
            return false;
        }
        file->name = std::filesystem::path(path).extension() == ".csv" ? std::filesystem::path(path).filename().string()
                                                                       : stem + ".csv";
        return true;
    }
    case MergeInputKind::AirodumpCsv:
    case MergeInputKind::Unknown:
        break;
    }
    *problem = "is not a Quendal log or a WiGLE CSV file";
    return false;
}

// The member key of a JSON object, the first one of that name.
std::optional<std::string_view> Member(std::string_view object, std::string_view key)
{
    std::vector<JsonMember> members;
    if (!ReadJsonObject(object, &members))
        return std::nullopt;
    return FirstJsonMember(members, key);
}

// A server's words, made safe to print: control characters (which could drive the terminal) become
// spaces, and a long text is cut.
std::string Printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    if (text.size() > kMaxMessageBytes)
        text = text.substr(0, kMaxMessageBytes) + "...";
    return text;
}

// What the server said: its JSON "message", or the start of its answer.
std::string ServerMessage(const HttpsAnswer& answer)
{
    if (std::optional<std::string_view> message = Member(answer.body, "message"))
        if (std::optional<std::string> text = JsonUnquoted(*message))
            return Printable(*text);
    return Printable(answer.body.empty() ? "no message" : answer.body);
}

// A JSON string's text, or a number as it is written.
std::optional<std::string> JsonText(std::string_view value)
{
    if (!value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos)
        return std::string(value);
    return JsonUnquoted(value);
}

// The upload's id: the transaction id, at the top of the answer or in its results.
std::optional<std::string> UploadId(std::string_view body)
{
    for (std::string_view key : {"transid", "transId"}) {
        if (std::optional<std::string_view> id = Member(body, key))
            return JsonText(*id);
        if (std::optional<std::string_view> results = Member(body, "results"))
            if (std::optional<std::string_view> id = Member(*results, key))
                return JsonText(*id);
    }
    return std::nullopt;
}

bool Retried(const HttpsAnswer& answer)
{
    return answer.outcome == HttpsOutcome::TimedOut ||
           (answer.outcome == HttpsOutcome::Answered && answer.status >= 500 && answer.status <= 599);
}

// One file, up to kTries times while the server fails or times out, waiting longer before each new try.
HttpsAnswer Send(HttpsUpload* upload, const std::string& path)
{
    HttpsAnswer answer;
    uint32_t backOff = kFirstBackOffMs;
    for (int attempt = 1;; ++attempt) {
        answer = CHttpsClient::PostFile(*upload);
        if (!Retried(answer) || attempt == kTries)
            return answer;
        const std::string why =
            answer.outcome == HttpsOutcome::TimedOut ? "timed out" : "server error " + std::to_string(answer.status);
        std::fprintf(stderr, "quendal-cli: %s: %s; trying again in %u s (%d of %d)\n", path.c_str(), why.c_str(),
                     backOff / 1000, attempt + 1, kTries);
        PlatformClock().Wait(backOff);
        backOff *= 2;
    }
}

// Progress lines for a large file, one at each further tenth sent.
std::function<void(uint64_t, uint64_t)> ProgressPrinter(const std::string& path)
{
    auto shown = std::make_shared<uint64_t>(0);
    return [path, shown](uint64_t sent, uint64_t total) {
        const uint64_t tenth = sent * 10 / total;
        if (tenth <= *shown)
            return;
        *shown = tenth;
        std::fprintf(stderr, "quendal-cli: %s: %llu%% sent\n", path.c_str(),
                     static_cast<unsigned long long>(tenth * 10));
    };
}

int Upload(const std::string& path, UploadFile file, HttpsUpload* upload)
{
    std::string gzipped;
    const bool large = file.bytes.size() > kLargeBytes;
    if (large && !GzipCompress(file.bytes, &gzipped))
        return CliFail(kExitFile, path + ": cannot be compressed (out of memory)");
    upload->fileName = large ? file.name + ".gz" : file.name;
    upload->contentType = large ? "application/gzip" : "text/csv";
    upload->body = large ? gzipped : file.bytes;
    upload->progress = large ? ProgressPrinter(path) : nullptr;

    const HttpsAnswer answer = Send(upload, path);
    switch (answer.outcome) {
    case HttpsOutcome::Answered:
        break;
    case HttpsOutcome::Unreachable:
        return CliFail(kExitFile, path + ": the server cannot be reached: " + Printable(answer.error));
    case HttpsOutcome::TimedOut:
        return CliFail(kExitFile, path + ": the upload timed out: " + Printable(answer.error));
    case HttpsOutcome::TlsFailure:
        return CliFail(kExitFile, path + ": the server's certificate cannot be verified: " + Printable(answer.error));
    case HttpsOutcome::Failed:
        return CliFail(kExitFile, path + ": the upload failed: " + Printable(answer.error));
    }
    if (answer.status == 401 || answer.status == 403)
        return CliFail(kExitFile, path + ": the server refused the API name and token (" +
                                      std::to_string(answer.status) + "): " + ServerMessage(answer));
    const std::optional<std::string_view> success = Member(answer.body, "success");
    if (answer.status < 200 || answer.status > 299 || !success || *success != "true")
        return CliFail(kExitFile, path + ": the server did not take the file (" + std::to_string(answer.status) +
                                      "): " + ServerMessage(answer));
    const std::optional<std::string> id = UploadId(answer.body);
    std::printf("%s\n", id ? Printable(*id).c_str() : "");
    std::fflush(stdout);
    if (!id)
        std::fprintf(stderr, "quendal-cli: %s: uploaded; the server's answer names no upload id\n", path.c_str());
    return kExitOk;
}

// The server's address, https only: the credentials go nowhere in the clear, and never in the URL.
bool ServerUrl(std::string server, std::string* url, std::string* problem)
{
    const std::string_view scheme = "https://";
    if (!server.starts_with(scheme)) {
        *problem = "--server takes an https:// URL, not '" + Printable(server) + "'";
        return false;
    }
    const std::string authority = server.substr(scheme.size(), server.find('/', scheme.size()) - scheme.size());
    if (authority.empty() || authority.find('@') != std::string::npos) {
        *problem = "--server takes https://HOST[:PORT]; the API name and token come from QUENDAL_WIGLE_AUTH or " +
                   CWigleCredentials::FilePath();
        return false;
    }
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    *url = server + kUploadPath;
    return true;
}

int RunUpload(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    const std::string server = args.Value("--server").value_or(kDefaultServer);
    const std::string caFile = args.Value("--cacert").value_or("");
    const long timeout = static_cast<long>(args.Number("--timeout", 1, 3600).value_or(kDefaultTimeoutSeconds));
    const bool noOpen = args.Flag("--no-open");
    const bool noWep = args.Flag("--no-wep");
    const bool noWpa = args.Flag("--no-wpa");
    const std::vector<std::string> files = args.Positional(1, 10000);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    HttpsUpload upload;
    std::string problem;
    if (!ServerUrl(server, &upload.url, &problem))
        return CliFail(kExitUsage, problem);
    CWigleCredentials credentials;
    if (!credentials.Find(&problem))
        return CliFail(kExitFile, problem);
    upload.caFile = caFile;
    upload.user = credentials.Name();
    upload.password = credentials.Token();
    upload.partName = "file";
    upload.connectTimeoutSeconds = std::min(kConnectTimeoutSeconds, timeout);
    upload.stallTimeoutSeconds = timeout;

    // WiGLE's file takes every network with a position; names are never cut.
    const ExportOptions options{true, false, !noOpen, !noWep, !noWpa};
    for (const std::string& path : files) {
        UploadFile file;
        if (!PrepareFile(path, options, &file, &problem))
            return CliFail(kExitFile, path + ": " + problem);
        if (file.networks == 0) {
            std::fprintf(stderr, "quendal-cli: %s: no network with a position passes the filters: nothing sent\n",
                         path.c_str());
            continue;
        }
        const int status = Upload(path, std::move(file), &upload);
        if (status != kExitOk)
            return status;
    }
    return kExitOk;
}

const CliCommand kUploadCommand("upload",
                                "FILE [FILE ...] [--server URL] [--cacert FILE] [--timeout S] [--no-open] "
                                "[--no-wep] [--no-wpa]",
                                "upload logs (as WiGLE CSV) and WiGLE CSV files to WiGLE; prints each upload's id",
                                RunUpload);

} // namespace
