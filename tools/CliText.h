#pragma once
// Text forms the subcommands print for network data. Network names are broadcast by anyone nearby, so
// they are escaped before they reach a terminal or a TAB-separated line.

#include "platform/base/Types.h"
#include "platform/base/WString.h"

#include <string>

// The name as UTF-8 with TAB, newline and backslash written as \t, \n and \\, and every other control
// character (U+0000-U+001F, U+007F, U+0080-U+009F) as \xHH, so a name is always one field on one line
// and cannot send terminal control sequences.
std::string EscapeNameForCli(WStringView ssid);

// The six bytes of a MAC address as aa:bb:cc:dd:ee:ff.
std::string FormatBssid(const BYTE* mac);
