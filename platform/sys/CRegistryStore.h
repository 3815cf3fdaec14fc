#pragma once

#include "platform/base/Types.h"
#include "platform/base/WString.h"
#include "platform/sys/RegularFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// The keys and values of HKEY_LOCAL_MACHINE, kept in memory and stored in one text file in the layout
// of a registry export (see docs/registry-file.md):
//
//   [HKEY_LOCAL_MACHINE\Software\Mapper]
//   @=dword:00000000
//   "FontSize"=dword:0000000c
//   "Adapter"="wlan0"
//   "Other"=hex(7):61,00,00,00
//
// Key paths and value names compare without regard to ASCII case; the empty value name is the key's
// unnamed default value, written as @. A file that cannot be parsed is never overwritten: the store
// starts empty and the next Save first moves that very file aside as FILE.bad (FILE.bad.1, FILE.bad.2
// ... when earlier ones are there), and writes nothing when it cannot. A path that names no regular
// file, or one that cannot be read, is never written either.
class CRegistryStore {
public:
    struct Value {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        friend bool operator==(const Value&, const Value&) = default;
    };

    // A store without a file: Save does nothing and succeeds.
    CRegistryStore() = default;

    // Reads path if it exists. A missing file is an empty store; an unreadable one is reported once on
    // stderr and the store starts empty. Returns false only for the unreadable case.
    bool Open(const std::string& path);
    const std::string& Path() const { return m_path; }

    bool KeyExists(WStringView key) const;
    void CreateKey(WStringView key);
    std::optional<Value> Query(WStringView key, WStringView name) const;
    void Set(WStringView key, WStringView name, Value value);

    bool IsDirty() const { return m_dirty; }

    // Writes the whole store to its file atomically. True when written, or when there is no file. A file
    // written in place of one moved aside keeps the mode of the file it replaces.
    bool Save();

    // After a Save that failed to write: why, in the system's words. Empty otherwise.
    const std::string& SaveProblem() const { return m_saveProblem; }

    // The file layout, exposed for tests and fuzzing: Parse returns false (with a reason naming the line)
    // and leaves the store as it was when the text cannot be read.
    bool Parse(std::string_view text, std::string* error);
    std::string Serialize() const;

private:
    struct Key {
        WString name;
        std::vector<std::pair<WString, Value>> values; // in the order they were first set

        // Replaces the value of that name or adds it; false when it was there already, unchanged.
        bool Put(WStringView valueName, Value value);
    };

    // What the file at m_path was when it was opened.
    enum class FileState {
        Usable,   // missing, or read and parsed
        Unparsed, // a regular file that is not a settings file: moved aside before the first save
        Unusable, // not a regular file, or unreadable: never written
    };

    static std::string Fold(WStringView text);
    Key* Find(WStringView key);
    const Key* Find(WStringView key) const;
    bool MoveUnparsedFileAside();
    bool RefuseSave(const std::string& reason);

    std::map<std::string, Key> m_keys; // by folded path
    std::string m_path;
    bool m_dirty = false;
    FileState m_fileState = FileState::Usable;
    FileStamp m_unparsedStamp;
    int m_modeOfSetAside = -1; // the permissions of the file moved aside, for the one written in its place
    std::string m_saveProblem;
    bool m_refusalReported = false;
};
