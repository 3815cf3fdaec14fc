#pragma once
// Where the program keeps its files on Linux.
//
// The program file's path decides the autosave folder, the data folder. A program run from its build
// tree keeps its files beside itself (build/app, build/tools); an installed program (/usr/bin, or any
// prefix of cmake --install) always keeps them in $XDG_DATA_HOME/NAME (~/.local/share/NAME), whoever
// runs it, so that not even root writes into a folder the package owns. --data-dir overrides both.
// GetModuleFileNameW reports a path inside the data folder, so "the program file's folder" is always a
// folder the program may write to. NAME is the program's name (ProgramIdentity.h).

#include "platform/base/Types.h"

#include <string>

// The running program file's path; empty when the system does not tell it.
std::string ExecutablePath();

// Chooses the data folder instead of the rule above (empty: back to the rule).
void SetDataDirOverride(const std::string& folder);

// The data folder, created when missing.
std::string DataDirectory();

// The data folder of a program whose file lies in programFolder, by the rule above, --data-dir aside.
std::string DataFolderForProgramIn(const std::string& programFolder);

// The settings file: $XDG_CONFIG_HOME/NAME/registry.reg (~/.config/NAME/registry.reg).
std::string DefaultRegistryPath();

// The folder of the user's files of the program: $XDG_CONFIG_HOME/NAME (~/.config/NAME).
std::string ConfigFolder();

// The demo's settings file, beside the real one (demo.reg), so that trying the demo never changes the
// settings of the next real run.
std::string DemoRegistryPath();

// Writes the program file's path, zero-terminated, into buffer (capacity in units); returns its length,
// or capacity when the path was cut to fit (the cut copy is still terminated).
DWORD GetModuleFileNameW(void* module, WCHAR* buffer, DWORD capacity);
