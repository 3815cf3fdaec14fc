#pragma once
// Where the program keeps its files on Linux.
//
// The program file's path decides the autosave folder. The folder is the one holding the executable
// when that is writable, else $XDG_DATA_HOME/quendal (~/.local/share/quendal), and --data-dir overrides
// both. GetModuleFileNameW reports a path inside that folder, so "the program file's folder" is always
// a folder the program may write to.

#include "platform/base/Types.h"

#include <string>

// Chooses the data folder instead of the rule above (empty: back to the rule).
void SetDataDirOverride(const std::string& folder);

// The data folder, created when missing.
std::string DataDirectory();

// The settings file: $XDG_CONFIG_HOME/quendal/registry.reg (~/.config/quendal/registry.reg).
std::string DefaultRegistryPath();

// The folder of the user's Quendal files: $XDG_CONFIG_HOME/quendal (~/.config/quendal).
std::string ConfigFolder();

// Writes the program file's path, zero-terminated, into buffer (capacity in units); returns its length,
// or capacity when the path was cut to fit (the cut copy is still terminated).
DWORD GetModuleFileNameW(void* module, WCHAR* buffer, DWORD capacity);
