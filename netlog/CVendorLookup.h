#pragma once
// The organisation a MAC address was assigned to, from the IEEE registries that Debian's ieee-data
// package ships: oui.csv (24-bit prefixes), mam.csv (28-bit) and oui36.csv (36-bit). The longest
// matching prefix wins. The registries are read once, the first time a name is asked for, into sorted
// tables; a missing or damaged file gives no names from it and a warning, never a failure.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CVendorLookup {
public:
    // The name shown for a locally administered address, which no registry assigns.
    static constexpr std::string_view kRandom = "(random)";

    // folder: where the three registry files lie.
    explicit CVendorLookup(std::string folder);

    // The lookup of the installed registries: /usr/share/ieee-data, or the folder that the environment
    // variable QUENDAL_IEEE_DATA names.
    static CVendorLookup& Installed();

    // The organisation of the longest registered prefix of the six-byte address as UTF-8, kRandom for a
    // locally administered address, "" when none is known.
    std::string_view Vendor(const uint8_t* mac);

    // After the first lookup: "" when every registry was read, otherwise one line that says which files
    // could not be read or held rows that are not registry rows.
    const std::string& Warning();

private:
    struct Prefix {
        uint64_t prefix; // the address's top bits, right-aligned
        uint32_t nameStart;
        uint32_t nameLength;
        bool operator<(const Prefix& other) const { return prefix < other.prefix; }
    };
    struct Registry {
        const char* file;
        unsigned bits;
        std::vector<Prefix> prefixes; // sorted by prefix
    };

    void Load();
    void LoadRegistry(Registry* registry, std::vector<std::string>* problems);
    bool AddRow(Registry* registry, const std::vector<std::string>& fields);

    std::string m_folder;
    std::once_flag m_loaded;
    std::string m_names; // every organisation name, one after another
    Registry m_registries[3];
    std::string m_warning;
};
