/*
 * Turns the embedded string table source, lines of an id and a quoted text, into UTF-16 string
 * resources. Parse reads the source line by line with the small readers above it and stops at the
 * first fault, naming its line. RegisterBuiltIn parses the built-in source once, keeps the encoded
 * texts for the whole run and registers each under its id.
 */
#include "res/strings/CStringTable.h"

#include "platform/base/CharacterClass.h"
#include "platform/base/LittleEndian.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Resources.h"

#include <cstdint>
#include <set>
#include <span>

extern const std::span<const uint8_t> kStringTableSource;

namespace {

constexpr int kMaxId = 65535;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // The carriage return goes too, so that lines ending in CR LF read like those ending in LF.
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The digits at the front of line, removed from it.
bool ReadId(std::string_view& line, int* id)
{
    size_t digits = 0;
    long value = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        value = value * 10 + (line[digits] - '0');
        // Checked at every digit, so that a long run of digits cannot overflow value: 65536 is
        // refused at its last digit.
        if (value > kMaxId)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    line.remove_prefix(digits);
    *id = static_cast<int>(value);
    return true;
}

// A text between double quotes that makes up the rest of the line; "" inside stands for one quote.
bool ReadQuoted(std::string_view line, std::string* text)
{
    // The length check keeps a single quote from serving as both the opening and the closing one.
    if (line.size() < 2 || line.front() != '"' || line.back() != '"')
        return false;
    std::string_view inner = line.substr(1, line.size() - 2);
    text->clear();
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            // A quote inside must be followed by a second one, which is skipped: a""b gives a"b,
            // while a"b is refused.
            if (i + 1 >= inner.size() || inner[i + 1] != '"')
                return false;
            ++i;
        }
        text->push_back(inner[i]);
    }
    return true;
}

// Why the text cannot stand in the table, or null when it can.
const char* TextFault(const std::string& utf8, const WString& text)
{
    if (text.empty())
        return "the text is empty (it would read as missing)";
    // Converting there and back must give the same bytes; a sequence that was replaced or dropped
    // on the way shows up as a difference.
    if (WideToUtf8(text) != utf8)
        return "the text is not valid UTF-8";
    for (WCHAR unit : text)
        if (IsControlCharacter(unit))
            return "the text holds a control character";
    return nullptr;
}

std::vector<uint8_t> ToUtf16LE(const WString& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (WCHAR unit : text)
        AppendLE<uint16_t>(&bytes, unit);
    return bytes;
}

} // namespace

bool CStringTable::Parse(std::string_view source, std::vector<Entry>* entries, std::string* error)
{
    // Entries are gathered here and handed over only at the end, so a fault leaves the caller's
    // list as it was.
    std::vector<Entry> parsed;
    std::set<int> seen;
    size_t lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (!source.empty()) {
        // Blank lines and comments count as well, so the number in an error matches the line in
        // the source.
        ++lineNo;
        size_t end = source.find('\n');
        std::string_view line = TrimBlanks(source.substr(0, end));
        // The last line may lack its line feed; then everything left is taken, which ends the
        // loop.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        Entry entry;
        if (!ReadId(line, &entry.id))
            return fail("expected an id from 0 to 65535");
        // Catches an id run together with its text, as in 12"Exit", and an id with nothing after
        // it.
        if (line.empty() || !IsBlank(line.front()))
            return fail("expected a blank after the id");
        std::string utf8;
        if (!ReadQuoted(TrimBlanks(line), &utf8))
            return fail("expected a quoted text after the id");
        if (!seen.insert(entry.id).second)
            return fail("id " + std::to_string(entry.id) + " is given twice");
        entry.text = Utf8ToWide(utf8);
        if (const char* fault = TextFault(utf8, entry.text))
            return fail(fault);
        parsed.push_back(std::move(entry));
    }
    *entries = std::move(parsed);
    return true;
}

bool CStringTable::RegisterBuiltIn()
{
    // The registered spans point into this storage, which lives until the end of the run.
    static std::vector<std::vector<uint8_t>> storage;
    // A static local is initialised once, so later calls return the first result without
    // registering again. Parsing comes before any registration: a faulty table registers nothing.
    static const bool registered = [] {
        std::vector<Entry> entries;
        std::string_view source(reinterpret_cast<const char*>(kStringTableSource.data()), kStringTableSource.size());
        if (!Parse(source, &entries, nullptr))
            return false;
        storage.reserve(entries.size());
        for (const Entry& entry : entries) {
            storage.push_back(ToUtf16LE(entry.text));
            RegisterResource(ResourceType::StringTable, entry.id, storage.back());
        }
        return true;
    }();
    return registered;
}
