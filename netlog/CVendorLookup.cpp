#include "netlog/CVendorLookup.h"

#include "platform/base/TextScanner.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kInstalledFolder = "/usr/share/ieee-data";
constexpr std::string_view kHeader = "Registry,Assignment,Organization Name,Organization Address";

// The registries are a few megabytes; a file far larger is not one.
constexpr uintmax_t kMaxFileBytes = 64 << 20;

bool IsLocallyAdministered(const uint8_t* mac)
{
    return (mac[0] & 0x02) != 0;
}

uint64_t MacValue(const uint8_t* mac)
{
    uint64_t value = 0;
    for (int i = 0; i < 6; ++i)
        value = value << 8 | mac[i];
    return value;
}

// A registry row has four fields; a fifth is kept only to mark a row with too many. No field of a
// registry comes near the byte bound.
constexpr size_t kMaxFields = 5;
constexpr size_t kMaxFieldBytes = 1024;

// Reads CSV (RFC 4180: fields in double quotes may hold commas, quotes doubled, and line breaks) a chunk
// at a time and hands over each row. A row keeps at most kMaxFields fields of at most kMaxFieldBytes:
// whatever lies beyond marks the row as overlong and is not kept, so that a file of nothing but commas
// costs no more memory than a file of rows.
class CsvRowReader {
public:
    // row(fields, overlong) for each row complete in the bytes fed so far.
    template <typename Row> void Feed(std::string_view bytes, Row&& row)
    {
        for (const char c : bytes)
            Take(c, row);
    }

    // row for the last row when the text does not end in a line break.
    template <typename Row> void Finish(Row&& row)
    {
        if (m_fields.size() > 1 || !m_fields[0].empty())
            row(m_fields, m_overlong);
        StartRow();
    }

private:
    enum class State { Plain, Quoted, QuoteInQuoted };

    template <typename Row> void Take(char c, Row&& row)
    {
        if (m_state == State::Quoted) {
            if (c == '"')
                m_state = State::QuoteInQuoted;
            else
                Append(c);
            return;
        }
        if (m_state == State::QuoteInQuoted) {
            m_state = c == '"' ? State::Quoted : State::Plain;
            if (c == '"') {
                Append(c);
                return;
            }
        }
        if (c == '"') {
            m_state = State::Quoted;
        } else if (c == ',') {
            NextField();
        } else if (c == '\n') {
            row(m_fields, m_overlong);
            StartRow();
        } else if (c != '\r') {
            Append(c);
        }
    }

    void Append(char c)
    {
        if (m_fields.back().size() < kMaxFieldBytes)
            m_fields.back() += c;
        else
            m_overlong = true;
    }

    void NextField()
    {
        if (m_fields.size() < kMaxFields)
            m_fields.emplace_back();
        else
            m_overlong = true;
    }

    void StartRow()
    {
        m_fields.assign(1, std::string());
        m_overlong = false;
        m_state = State::Plain;
    }

    std::vector<std::string> m_fields{std::string()};
    bool m_overlong = false;
    State m_state = State::Plain;
};

// Why a registry file cannot be read, after "PATH (": no regular file, too large, unreadable.
std::string ReadProblem(FileReadStatus status, int systemError)
{
    switch (status) {
    case FileReadStatus::Missing:
        return "no such file";
    case FileReadStatus::TooLarge:
        return "too large for a registry";
    default:
        return FileReadProblem(status, kMaxFileBytes, systemError);
    }
}

// Feeds the whole file at path to reader, a chunk at a time; the reason when it cannot be read.
template <typename Row> std::string ReadRegistryFile(const std::string& path, CsvRowReader* reader, Row&& row)
{
    FileReadStatus status;
    const int fd = OpenRegularFile(path, &status);
    if (fd < 0)
        return ReadProblem(status, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || static_cast<uintmax_t>(info.st_size) > kMaxFileBytes) {
        const int error = errno;
        ::close(fd);
        return ReadProblem(info.st_size > 0 ? FileReadStatus::TooLarge : FileReadStatus::Failed, error);
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return ReadProblem(FileReadStatus::Failed, error);
        }
        if (got == 0)
            break;
        reader->Feed(std::string_view(chunk, static_cast<size_t>(got)), row);
    }
    ::close(fd);
    reader->Finish(row);
    return {};
}

} // namespace

CVendorLookup::CVendorLookup(std::string folder)
    : m_folder(std::move(folder)), m_registries{{"oui36.csv", 36, {}}, {"mam.csv", 28, {}}, {"oui.csv", 24, {}}}
{
}

CVendorLookup& CVendorLookup::Installed()
{
    static CVendorLookup lookup([] {
        const char* folder = std::getenv("QUENDAL_IEEE_DATA");
        return std::string(folder && *folder ? std::string_view(folder) : kInstalledFolder);
    }());
    return lookup;
}

std::string_view CVendorLookup::Vendor(const uint8_t* mac)
{
    if (IsLocallyAdministered(mac))
        return kRandom;
    std::call_once(m_loaded, [this] { Load(); });
    const uint64_t address = MacValue(mac);
    for (const Registry& registry : m_registries) {
        const Prefix wanted{address >> (48 - registry.bits), 0, 0};
        auto found = std::lower_bound(registry.prefixes.begin(), registry.prefixes.end(), wanted);
        if (found != registry.prefixes.end() && found->prefix == wanted.prefix)
            return std::string_view(m_names).substr(found->nameStart, found->nameLength);
    }
    return {};
}

const std::string& CVendorLookup::Warning()
{
    std::call_once(m_loaded, [this] { Load(); });
    return m_warning;
}

void CVendorLookup::Load()
{
    std::vector<std::string> problems;
    for (Registry& registry : m_registries)
        LoadRegistry(&registry, &problems);
    if (problems.empty())
        return;
    m_warning = "vendor names are missing from";
    for (size_t i = 0; i < problems.size(); ++i)
        m_warning += (i == 0 ? " " : "; ") + problems[i];
}

void CVendorLookup::LoadRegistry(Registry* registry, std::vector<std::string>* problems)
{
    const std::string path = m_folder + "/" + registry->file;
    size_t rows = 0, bad = 0;
    CsvRowReader reader;
    const std::string failure =
        ReadRegistryFile(path, &reader, [&](const std::vector<std::string>& fields, bool overlong) {
            if (rows++ == 0)
                bad += !overlong && fields.size() >= 4 &&
                               fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3] == kHeader
                           ? 0
                           : 1;
            else
                bad += !overlong && AddRow(registry, fields) ? 0 : 1;
        });
    std::sort(registry->prefixes.begin(), registry->prefixes.end());
    // A registry without a single row names nothing, as a missing one does, and is told as such.
    if (!failure.empty())
        problems->push_back(path + " (" + failure + ")");
    else if (registry->prefixes.empty())
        problems->push_back(path + " (holds no registry rows)");
    else if (bad > 0)
        problems->push_back(path + " (" + std::to_string(bad) + " of its " + std::to_string(rows) +
                            " lines are not registry rows)");
}

// A row is its registry's name, the assignment in hexadecimal digits of the registry's prefix size,
// the organisation and its address.
bool CVendorLookup::AddRow(Registry* registry, const std::vector<std::string>& fields)
{
    uint64_t prefix = 0;
    if (fields.size() != 4 || fields[1].size() != registry->bits / 4 || !ParseHexNumber(fields[1], &prefix))
        return false;
    const std::string_view name = Trim(fields[2]);
    registry->prefixes.push_back(
        Prefix{prefix, static_cast<uint32_t>(m_names.size()), static_cast<uint32_t>(name.size())});
    m_names += name;
    return true;
}
