#pragma once
// The choice of backend behind "UIO1:" and "NDS0:": from the platform options (--wlan, --demo), or one
// that a test installs so that it runs on its own backend whatever the options say.

#include "platform/sys/PlatformOptions.h"
#include "platform/wlan/IWlanBackend.h"

#include <memory>
#include <string>

// nl80211, sim:FILE, pcap:FILE, monitor:IFACE, or the embedded demo scenario with --demo and no --wlan.
// nullptr with a message for a backend that cannot start: "FILE:LINE: reason" for a scenario,
// "FILE: reason" for a capture, "IFACE: reason" for a monitor interface.
std::shared_ptr<IWlanBackend> CreateWlanBackend(const PlatformOptions& options, std::string* error);

// The backend every later device open uses, created from the options on first use. A scenario that is
// refused ends the program there with its message, since nothing can run on it.
std::shared_ptr<IWlanBackend> CurrentWlanBackend();

// Installs the backend for every later device open; nullptr returns to the options.
void SetWlanBackend(std::shared_ptr<IWlanBackend> backend);
