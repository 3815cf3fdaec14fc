#pragma once
// The registry calls the program makes, over the platform's one CRegistryStore. A key handle stays valid
// until RegCloseKey; closing a handle whose key was changed writes the store to its file.

#include "platform/sys/CRegistryStore.h"

using HKEY = uint32_t;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The store behind the calls; tests may open it on a file of their own or use it without one.
CRegistryStore& PlatformRegistry();

// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD options, DWORD access, HKEY* result);

// Opens a key, creating it when needed; disposition (may be null) says which happened.
LONG RegCreateKeyExW(HKEY root, const WCHAR* subKey, DWORD options, DWORD access, HKEY* result, DWORD* disposition);

// Reads a value (null or empty name: the unnamed value). With data null, *size receives the data's
// length. A value longer than *size fails with ERROR_MORE_DATA and sets *size to the length needed;
// otherwise the bytes are copied, whatever the value's type, and *size is their length.
LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

LONG RegCloseKey(HKEY key);
