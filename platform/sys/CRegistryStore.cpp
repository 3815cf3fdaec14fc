/*
 * Turns registry-export text into an in-memory map of keys and back, and guards the file behind
 * it. Open reads the file through Parse, which builds a fresh map and puts it in place only on
 * success; Query, CreateKey and Set then work on memory alone, and Save writes out what Serialize
 * returns. Keys are found through Fold, so a map index must be a folded path, while Key::name
 * keeps the spelling for output. m_fileState carries the outcome of Open to Save, which decides
 * from it whether to write, to move the old file aside first, or to refuse.
 */
#include "platform/sys/CRegistryStore.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Gcc12FalsePositives.h"
#include "platform/base/HexDigit.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/TextScanner.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramIdentity.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// The trailing backslash belongs to the prefix: keys are stored by the path after it, and
// Serialize puts the prefix back.
constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE\\";
constexpr size_t kMaxFileSize = 16 << 20;
// Unreadable settings files kept aside at most: FILE.bad, then FILE.bad.1 and on.
constexpr int kMaxBadFiles = 1000;

// A quoted name or string: "..." with \\ and \" escapes. Reads from text[pos] (the opening quote) and
// leaves pos after the closing quote.
bool ReadQuoted(std::string_view text, size_t& pos, std::string* out)
{
    if (pos >= text.size() || text[pos] != '"')
        return false;
    out->clear();
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // Any other escape, or text that ends after the backslash, fails. Reading "a\"b"= from
            // position 0 gives a"b and leaves pos at 6, on the equals sign.
            if (++pos >= text.size() || (text[pos] != '\\' && text[pos] != '"'))
                return false;
            c = text[pos];
        }
        out->push_back(c);
    }
    return false;
}

std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// "01,02,ff" (possibly empty) into bytes.
bool ParseHexBytes(std::string_view text, std::vector<BYTE>* out)
{
    out->clear();
    size_t pos = 0;
    // Empty text skips the loop and succeeds with no bytes, which is how a bare "hex:" written by
    // FormatData reads back.
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        if (pos + 2 > text.size())
            return false;
        const int byte = HexByte(text[pos], text[pos + 1]);
        if (byte < 0)
            return false;
        out->push_back(static_cast<BYTE>(byte));
        pos += 2;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        if (pos == text.size())
            break;
        // A comma must have more text after it: "01, ff" passes, "01," and "01 ff" fail.
        if (text[pos] != ',' || pos + 1 == text.size())
            return false;
        ++pos;
    }
    return true;
}

bool ParseValueData(std::string_view text, CRegistryStore::Value* value)
{
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string utf8;
        // Text left over after the closing quote makes the whole value unreadable rather than
        // being dropped.
        if (!ReadQuoted(text, pos, &utf8) || pos != text.size())
            return false;
        WString wide = Utf8ToWide(utf8);
        value->type = REG_SZ;
        value->data.clear();
        // The data holds UTF-16 little-endian units plus a two-byte terminator, so "wlan0" becomes
        // 12 bytes.
        for (char16_t c : wide)
            AppendLE<uint16_t>(&value->data, c);
        AppendLE<uint16_t>(&value->data, 0);
        return true;
    }
    if (text.starts_with("dword:")) {
        std::string_view digits = text.substr(6);
        // Exactly eight digits are required, matching the %08x that FormatData writes.
        if (digits.size() != 8)
            return false;
        DWORD v = 0;
        if (!ParseHexNumber(digits, &v))
            return false;
        value->type = REG_DWORD;
        value->data.clear();
        AppendLE<uint32_t>(&value->data, v);
        return true;
    }
    if (text.starts_with("hex:")) {
        value->type = REG_BINARY;
        return ParseHexBytes(text.substr(4), &value->data);
    }
    if (text.starts_with("hex(")) {
        size_t close = text.find("):");
        // The type needs one to eight hex digits, enough for a DWORD. In "hex(7):61,00" close is
        // 5, so one digit is read from index 4 and the bytes start at index 7.
        if (close == std::string_view::npos || close == 4 || close > 12)
            return false;
        DWORD type = 0;
        if (!ParseHexNumber(text.substr(4, close - 4), &type))
            return false;
        value->type = type;
        return ParseHexBytes(text.substr(close + 2), &value->data);
    }
    return false;
}

// A REG_SZ is written as a quoted text only when that text reads back to exactly the same bytes: UTF-16
// with one terminator at the end, no other zero, no control characters, no lone surrogates.
bool IsPlainString(const CRegistryStore::Value& value, std::string* utf8)
{
    const auto& d = value.data;
    if (value.type != REG_SZ || d.size() < 2 || d.size() % 2 != 0 || d[d.size() - 1] != 0 || d[d.size() - 2] != 0)
        return false;
    WString wide;
    // The bound stops before the terminator, so a zero found here is an embedded one and is
    // refused by the c < 0x20 test. Data of just the terminator skips the loop and is written as
    // "".
    for (size_t i = 0; i + 2 < d.size(); i += 2) {
        char16_t c = GetU16LE(d.data() + i);
        if (c < 0x20 || c == 0x7F)
            return false;
        wide.push_back(c);
    }
    *utf8 = WideToUtf8(wide);
    // The round trip catches what UTF-8 cannot carry, such as a lone surrogate; such a value is
    // written as hex instead, keeping its bytes.
    return Utf8ToWide(*utf8) == wide;
}

std::string FormatData(const CRegistryStore::Value& value)
{
    char buf[32];
    // A REG_DWORD of another length falls through and is written as hex(4): with its bytes, so odd
    // data survives a save.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD v = GetU32LE(value.data.data());
        std::snprintf(buf, sizeof buf, "dword:%08x", v);
        return buf;
    }
    std::string utf8;
    if (IsPlainString(value, &utf8))
        return Quote(utf8);
    std::string out;
    if (value.type == REG_BINARY) {
        out = "hex:";
    } else {
        // The type goes out in hex, as ParseValueData reads it: 7 becomes hex(7):, and a REG_SZ
        // that is not plain becomes hex(1):.
        std::snprintf(buf, sizeof buf, "hex(%x):", value.type);
        out = buf;
    }
    for (size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", value.data[i]);
        out += buf;
    }
    return out;
}

// A value may be followed by the carriage return of a "\r\n" line.
std::string_view TrimValue(std::string_view s)
{
    return TrimRight(TrimLeft(s), " \t\r");
}

} // namespace

std::string CRegistryStore::Fold(WStringView text)
{
    std::string out = WideToUtf8(text);
    // Bytes of multi-byte UTF-8 sequences are all 0x80 or above, so lowering ASCII letters byte by
    // byte cannot damage them.
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

CRegistryStore::Key* CRegistryStore::Find(WStringView key)
{
    auto it = m_keys.find(Fold(key));
    return it == m_keys.end() ? nullptr : &it->second;
}

const CRegistryStore::Key* CRegistryStore::Find(WStringView key) const
{
    auto it = m_keys.find(Fold(key));
    return it == m_keys.end() ? nullptr : &it->second;
}

bool CRegistryStore::Open(const std::string& path)
{
    m_path = path;
    m_keys.clear();
    m_dirty = false;
    m_fileState = FileState::Usable;
    m_refusalReported = false;
    std::string text;
    FileReadStatus status = ReadRegularFile(path, kMaxFileSize, &text, &m_unparsedStamp);
    if (status == FileReadStatus::Missing)
        return true;
    std::string error;
    if (status == FileReadStatus::Read && Parse(text, &error))
        return true;
    // errno is taken here, before another call can change it.
    if (status != FileReadStatus::Read)
        error = FileReadProblem(status, kMaxFileSize, errno);
    // A file over the size limit is still a regular file, so it can be moved aside like one that
    // failed to parse. The other failures rule out writing to the path at all.
    bool regular = status == FileReadStatus::Read || status == FileReadStatus::TooLarge;
    m_fileState = regular ? FileState::Unparsed : FileState::Unusable;
    std::fprintf(stderr, "%s: settings file %s: %s; starting with default settings\n", CurrentProgramIdentity().name,
                 path.c_str(), error.c_str());
    return false;
}

bool CRegistryStore::KeyExists(WStringView key) const
{
    return Find(key) != nullptr;
}

void CRegistryStore::CreateKey(WStringView key)
{
    if (Find(key))
        return;
    // Only this exact path is added; parent keys get no entries of their own. The spelling given
    // first is the one kept for the file.
    m_keys[Fold(key)] = Key{WString(key), {}};
    m_dirty = true;
}

std::optional<CRegistryStore::Value> CRegistryStore::Query(WStringView key, WStringView name) const
{
    const Key* k = Find(key);
    if (!k)
        return std::nullopt;
    std::string folded = Fold(name);
    // Names are compared folded in a linear scan. The caller gets a copy, and a missing key and a
    // missing value look the same.
    for (const auto& [valueName, value] : k->values)
        if (Fold(valueName) == folded)
            return value;
    return std::nullopt;
}

bool CRegistryStore::Key::Put(WStringView valueName, Value value)
{
    std::string folded = Fold(valueName);
    for (auto& [existingName, existing] : values) {
        if (Fold(existingName) == folded) {
            // Reporting an equal value as unchanged lets Set leave m_dirty alone when a program
            // stores the same setting again.
            if (existing == value)
                return false;
            existing = std::move(value);
            return true;
        }
    }
    values.emplace_back(WString(valueName), std::move(value));
    return true;
}

void CRegistryStore::Set(WStringView key, WStringView name, Value value)
{
    // Creating the key first guarantees that Find below does not return null. A new key marks the
    // store dirty even before its value is added.
    CreateKey(key);
    if (Find(key)->Put(name, std::move(value)))
        m_dirty = true;
}

bool CRegistryStore::Save()
{
    m_saveProblem.clear();
    if (m_path.empty()) {
        m_dirty = false;
        return true;
    }
    std::error_code ec;
    std::filesystem::path target(m_path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    if (m_fileState == FileState::Unusable)
        return RefuseSave(m_path + " is not a settings file that can be replaced");
    // A refusal returns before anything is written and leaves m_dirty set, so a later Save tries
    // again.
    if (m_fileState == FileState::Unparsed && !MoveUnparsedFileAside())
        return false;
    // From here the old file no longer needs moving. Setting this before the write means that a
    // retry after a failed write does not try to move it a second time.
    m_fileState = FileState::Usable;
    if (!CAtomicFileWriter::WriteFile(m_path, Serialize(), &m_saveProblem, m_modeOfSetAside))
        return false;
    m_dirty = false;
    return true;
}

GCC_12_FALSE_POSITIVES_BEGIN
// Moves the file that failed to parse to the first free FILE.bad name, never over an earlier one. A file
// that is no longer the one read (another instance saved in the meantime) is left where it is.
bool CRegistryStore::MoveUnparsedFileAside()
{
    FileStamp now;
    if (!StampFile(m_path, &now)) {
        int error = errno;
        // A file that has vanished needs no moving, so ENOENT lets the save go on; any other error
        // refuses it.
        return error == ENOENT || RefuseSave(m_path + ": " + std::strerror(error));
    }
    if (now != m_unparsedStamp)
        return true;
    // The mode is taken before the rename, while the file still has this name. If stat fails,
    // m_modeOfSetAside keeps its earlier value.
    struct stat info {};
    if (::stat(m_path.c_str(), &info) == 0)
        m_modeOfSetAside = static_cast<int>(info.st_mode & 07777);
    // Starting at EEXIST lets the loop run the first time. RENAME_NOREPLACE fails with EEXIST when
    // the name is taken, which moves on to the next number, up to FILE.bad.999; any other error
    // ends the search at once.
    int error = EEXIST;
    for (int number = 0; number < kMaxBadFiles && error == EEXIST; ++number) {
        std::string aside = m_path + ".bad" + (number ? "." + std::to_string(number) : "");
        if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        error = errno;
    }
    return RefuseSave("the unreadable " + m_path + " could not be moved aside (" + std::strerror(error) + ")");
}
GCC_12_FALSE_POSITIVES_END

bool CRegistryStore::RefuseSave(const std::string& reason)
{
    if (!m_refusalReported)
        std::fprintf(stderr, "%s: settings not saved: %s\n", CurrentProgramIdentity().name, reason.c_str());
    // Later refusals stay silent until Open resets the flag, so repeated saves do not flood
    // stderr.
    m_refusalReported = true;
    return false;
}

bool CRegistryStore::Parse(std::string_view text, std::string* error)
{
    // Everything is collected in this local map, so a failure on any line leaves m_keys untouched.
    std::map<std::string, Key> keys;
    Key* current = nullptr;
    size_t lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const char* why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    if (text.starts_with("\xEF\xBB\xBF"))
        pos = 3;
    while (pos < text.size()) {
        // A logical line: physical lines joined where one ends in a backslash (long hex lists).
        std::string line;
        ++lineNo;
        for (;;) {
            size_t end = text.find('\n', pos);
            std::string_view part = TrimValue(text.substr(pos, end == std::string_view::npos ? text.npos : end - pos));
            pos = end == std::string_view::npos ? text.size() : end + 1;
            // Trimming comes first, so a backslash before "\r\n" still joins and the next line
            // loses its indentation. A string such as "C:\\" ends in a quote and is not joined. A
            // backslash on the last line has nothing to join and stays in the text.
            if (part.ends_with("\\") && !part.starts_with("[") && pos < text.size()) {
                line += part.substr(0, part.size() - 1);
                ++lineNo;
                continue;
            }
            line += part;
            break;
        }
        std::string_view l = line;
        if (l.empty() || l[0] == ';')
            continue;
        // The header is optional and is accepted only on the first line.
        if (lineNo == 1 && (l == kHeader || l == "REGEDIT4"))
            continue;
        if (l[0] == '[') {
            if (l.back() != ']')
                return fail("a key line must end with ]");
            std::string_view path = l.substr(1, l.size() - 2);
            // Using <= also rejects the bare root with nothing after its backslash, so a key name
            // is never empty.
            if (path.size() <= kRoot.size() || !EqualsIgnoringCase(path.substr(0, kRoot.size()), kRoot))
                return fail("only keys under HKEY_LOCAL_MACHINE are kept");
            WString name = Utf8ToWide(path.substr(kRoot.size()));
            std::string folded = Fold(name);
            // A key listed twice continues the first entry and keeps its spelling. current stays
            // valid as more keys are added, because std::map does not move its elements.
            auto [it, added] = keys.try_emplace(folded, Key{name, {}});
            current = &it->second;
            continue;
        }
        if (!current)
            return fail("a value comes before any key");
        size_t p = 0;
        std::string name;
        if (l[0] == '@') {
            p = 1;
        } else if (!ReadQuoted(l, p, &name)) {
            return fail("a value name must be quoted or @");
        }
        if (p >= l.size() || l[p] != '=')
            return fail("a value name must be followed by =");
        Value value;
        if (!ParseValueData(TrimValue(l.substr(p + 1)), &value))
            return fail("the value's data cannot be read");
        // When a name repeats within a key, the last value wins but keeps the first one's place. A
        // name left empty by @ is the default value.
        current->Put(Utf8ToWide(name), std::move(value));
    }
    m_keys = std::move(keys);
    m_dirty = false;
    return true;
}

std::string CRegistryStore::Serialize() const
{
    std::string out(kHeader);
    out += "\n";
    // Keys come out in the order of their folded paths, and values in the order they are held, so
    // an unchanged store gives identical text.
    for (const auto& [folded, key] : m_keys) {
        out += "\n[";
        out += kRoot;
        out += WideToUtf8(key.name);
        out += "]\n";
        for (const auto& [name, value] : key.values) {
            out += name.empty() ? std::string("@") : Quote(WideToUtf8(name));
            out += "=";
            out += FormatData(value);
            out += "\n";
        }
    }
    return out;
}
