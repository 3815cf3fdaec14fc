#include "settings/CAppSettings.h"

#include "platform/base/InitOrder.h"
#include "platform/base/LittleEndian.h"
#include "platform/sys/Registry.h"

#include <vector>

CAppSettings theSettings QUENDAL_INIT_ORDER(QUENDAL_INIT_SETTINGS);

namespace {

const WCHAR kSettingsKey[] = u"Software\\Quendal";
// The string settings' value names, by index.
const WCHAR* const kStringValueNames[CAppSettings::kStringCount] = {u"Adapter", u"SsidCodePage"};

// The value as a number when it fits in four bytes, whatever its type. Shorter data counts as the
// low bytes of the number (the rest zero), so no byte of the buffer is ever taken unread.
bool QueryInt(HKEY key, const WCHAR* name, int32_t* value)
{
    BYTE bytes[4] = {0, 0, 0, 0};
    DWORD size = sizeof(bytes);
    if (RegQueryValueExW(key, name, nullptr, nullptr, bytes, &size) != ERROR_SUCCESS)
        return false;
    *value = GetI32LE(bytes);
    return true;
}

// The text of a value that fits a string buffer with its terminating zero. Data without a zero inside
// the buffer is a text too long to hold, so it is refused like a longer one.
bool QueryText(HKEY key, const WCHAR* name, WString* value)
{
    BYTE bytes[CAppSettings::kAdapterCapacity * 2];
    DWORD size = sizeof(bytes);
    if (RegQueryValueExW(key, name, nullptr, nullptr, bytes, &size) != ERROR_SUCCESS)
        return false;
    WString text;
    for (DWORD i = 0; i + 1 < size; i += 2) {
        WCHAR unit = GetU16LE(bytes + i);
        if (unit == 0) {
            *value = std::move(text);
            return true;
        }
        text.push_back(unit);
    }
    return false;
}

void WriteDword(HKEY key, const WCHAR* name, int32_t value)
{
    BYTE bytes[4];
    PutI32LE(bytes, value);
    RegSetValueExW(key, name, 0, REG_DWORD, bytes, sizeof(bytes));
}

void WriteText(HKEY key, const WCHAR* name, WStringView text)
{
    std::vector<BYTE> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (WCHAR unit : text)
        AppendLE<uint16_t>(&bytes, unit);
    AppendLE<uint16_t>(&bytes, 0);
    RegSetValueExW(key, name, 0, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
}

} // namespace

// GpsOff is the key's unnamed value, hence the empty name.
CAppSettings::CAppSettings()
    : m_ints{
          {u"FontSize", 12, 0}, {u"ScanSpeed", 2, 0}, {u"HideWEP", 0, 0},  {u"HidePeer", 0, 0},
          {u"SoundOff", 1, 0},  {u"", 0, 0},          {u"Language", 0, 0},
      }
{
}

bool CAppSettings::GetInt(int index, int32_t* value) const
{
    if (index < 0 || index >= kIntCount)
        return false;
    *value = m_ints[index].value;
    return true;
}

bool CAppSettings::SetInt(int index, int32_t value)
{
    if (index < 0 || index >= kIntCount)
        return false;
    m_ints[index].value = value;
    return true;
}

bool CAppSettings::GetString(int index, WString* value) const
{
    if (index < 0 || index >= kStringCount)
        return false;
    *value = m_strings[index];
    return true;
}

bool CAppSettings::SetString(int index, WStringView value)
{
    if (index < 0 || index >= kStringCount)
        return false;
    m_strings[index].assign(value);
    return true;
}

uint32_t CAppSettings::ScanPeriod() const
{
    switch (m_ints[ScanSpeed].value) {
    case 1:
        return 500;
    case 2:
        return 750;
    case 3:
        return 1000;
    case 4:
        return 2000;
    case 5:
        return 4000;
    default:
        return 1000;
    }
}

bool CAppSettings::Load()
{
    HKEY key = 0;
    bool opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    for (IntEntry& entry : m_ints) {
        if (!opened || !QueryInt(key, entry.valueName, &entry.value))
            entry.value = entry.defaultValue;
    }
    for (int index = 0; index < kStringCount; ++index) {
        if (!opened || !QueryText(key, kStringValueNames[index], &m_strings[index]))
            m_strings[index].clear();
    }
    if (opened)
        RegCloseKey(key);
    return true;
}

// Single writes that fail are ignored; closing the key is what stores the file, so a failure there
// is reported rather than taken for a save.
bool CAppSettings::Save()
{
    HKEY key = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    for (const IntEntry& entry : m_ints)
        WriteDword(key, entry.valueName, entry.value);
    WriteText(key, kStringValueNames[Adapter], m_strings[Adapter]);
    // The code page is written only when one is set, so that a run that never chose one keeps the
    // eight values every earlier run wrote.
    if (!m_strings[SsidCodePage].empty())
        WriteText(key, kStringValueNames[SsidCodePage], m_strings[SsidCodePage]);
    return RegCloseKey(key) == ERROR_SUCCESS;
}
