#pragma once
// The start and the end of a run, written once for the window program and the headless scanner: the
// settings and the texts they choose, the wireless adapters to offer, and the saves at the end. The
// window program runs its main window between them; the headless scanner runs the scan cycle on a
// hidden window.

#include "platform/base/WString.h"

#include <string>
#include <vector>

class CRunSequence {
public:
    // Tells the platform the program's name, which it shows in its messages, window title and window
    // classes and gives its folders and temporary files; first thing in main, before any option is read.
    static void NameTheProgram();

    // The settings from the registry, then the texts of the stored "Language"; a value outside the
    // fourteen languages shows English and is kept as it is, to be saved back unchanged. The stored
    // "SsidCodePage" reads the network names that are not UTF-8, unless --ssid-code-page chose one.
    static void LoadSettingsAndTexts();

    // The names of the wireless adapters in the adapter's list order; empty when there is none or the
    // list cannot be read.
    static std::vector<WString> WirelessAdapters();

    // The adapter a run scans when nobody chooses: the alphabetically first (ignoring case, as the
    // sorted adapter list orders them), or none.
    static WString FirstAdapter(const std::vector<WString>& names);

    // Takes the locks a run holds until the process ends, on its data folder and on its settings file, so
    // that a second program on either stops before it touches them. False, with "PATH is in use by NAME
    // (process PID)" in refusal, when another program holds one.
    static bool LockDataAndSettings(std::string* refusal);

    // The settings as they stand, into the registry. False, with one line on stderr, when they could
    // not be stored.
    static bool SaveSettings();

private:
    static void ChooseNameCodePage();
};
