#include "netlog/CVendorLookup.h"

#include "platform/base/HexDigit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

std::string_view Trimmed(std::string_view text)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Splits CSV text (RFC 4180: fields in double quotes may hold commas, quotes doubled, and line breaks)
// into rows of fields, calling row(fields) for each.
template <typename Row> void ForEachCsvRow(std::string_view text, Row&& row)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                fields.back() += text[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            row(fields);
            fields.assign(1, std::string());
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    if (fields.size() > 1 || !fields[0].empty())
        row(fields);
}

// The whole file into *text; the reason when it cannot be had: no regular file, too large, or unreadable.
const char* ReadRegistryFile(const std::string& path, std::string* text)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::filesystem::exists(path, error) ? "not a regular file" : "no such file";
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes)
        return error ? "cannot be read" : "too large for a registry";
    std::ifstream in(path, std::ios::binary);
    text->resize(static_cast<size_t>(size));
    if (!in.read(text->data(), static_cast<std::streamsize>(size)))
        return "cannot be read";
    return nullptr;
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
    std::string text;
    if (const char* failure = ReadRegistryFile(path, &text)) {
        problems->push_back(path + " (" + failure + ")");
        return;
    }
    size_t rows = 0, bad = 0;
    ForEachCsvRow(text, [&](const std::vector<std::string>& fields) {
        if (rows++ == 0)
            bad += fields.size() >= 4 && fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3] == kHeader ? 0
                                                                                                                    : 1;
        else
            bad += AddRow(registry, fields) ? 0 : 1;
    });
    std::sort(registry->prefixes.begin(), registry->prefixes.end());
    if (bad > 0)
        problems->push_back(path + " (" + std::to_string(bad) + " of its " + std::to_string(rows) +
                            " lines are not registry rows)");
}

// A row is its registry's name, the assignment in hexadecimal digits of the registry's prefix size,
// the organisation and its address.
bool CVendorLookup::AddRow(Registry* registry, const std::vector<std::string>& fields)
{
    if (fields.size() != 4 || fields[1].size() != registry->bits / 4)
        return false;
    uint64_t prefix = 0;
    for (char digit : fields[1]) {
        if (HexDigit(digit) < 0)
            return false;
        prefix = prefix << 4 | static_cast<uint64_t>(HexDigit(digit));
    }
    const std::string_view name = Trimmed(fields[2]);
    registry->prefixes.push_back(
        Prefix{prefix, static_cast<uint32_t>(m_names.size()), static_cast<uint32_t>(name.size())});
    m_names += name;
    return true;
}
