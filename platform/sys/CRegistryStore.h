#pragma once

#include "platform/base/Types.h"
#include "platform/base/WString.h"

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
//   [HKEY_LOCAL_MACHINE\Software\Quendal]
//   @=dword:00000000
//   "FontSize"=dword:0000000c
//   "Adapter"="wlan0"
//   "Other"=hex(7):61,00,00,00
//
// Key paths and value names compare without regard to ASCII case; the empty value name is the key's
// unnamed default value, written as @. A file that cannot be parsed is never overwritten: the store
// starts empty and the next Save first moves the unreadable file aside as FILE.bad.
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

    // Writes the whole store to its file atomically. True when written, or when there is no file.
    bool Save();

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

    static std::string Fold(WStringView text);
    Key* Find(WStringView key);
    const Key* Find(WStringView key) const;

    std::map<std::string, Key> m_keys; // by folded path
    std::string m_path;
    bool m_dirty = false;
    bool m_unreadableFile = false;
};
