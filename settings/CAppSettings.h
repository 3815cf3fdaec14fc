#pragma once
// The program's user settings, in memory for the whole run and stored under the registry key
// Software\Quendal of HKEY_LOCAL_MACHINE. Integers and strings are reached by index.

#include "platform/base/Types.h"
#include "platform/base/WString.h"

enum SettingIndex : int {
    FontSize = 0,
    ScanSpeed = 1,
    HideWEP = 2,
    HidePeer = 3,
    SoundOff = 4,
    GpsOff = 5,
    Language = 6,
};

enum StringSettingIndex : int {
    Adapter = 0,
    // The code page of network names that are not UTF-8 (an iconv name); empty for Windows-1252. No
    // page sets it: it is written into the settings file by hand, and kept there.
    SsidCodePage = 1,
};

class CAppSettings {
public:
    static constexpr int kIntCount = 7;
    static constexpr int kStringCount = 2;
    // A string's capacity in UTF-16 units, terminator included, as the settings store it.
    static constexpr size_t kAdapterCapacity = 64;

    CAppSettings();

    bool GetInt(int index, int32_t* value) const;
    bool SetInt(int index, int32_t value);
    // Assigns the value; a string whose room already holds it is not reallocated.
    bool GetString(int index, WString* value) const;
    bool SetString(int index, WStringView value);

    // Milliseconds between scans for the current ScanSpeed: 1..5 give 500, 750, 1000, 2000, 4000;
    // anything else 1000.
    uint32_t ScanPeriod() const;

    bool Load();
    bool Save();

private:
    struct IntEntry {
        const WCHAR* valueName;
        int32_t defaultValue;
        int32_t value;
    };

    IntEntry m_ints[kIntCount];
    WString m_strings[kStringCount];
};

extern CAppSettings theSettings;
