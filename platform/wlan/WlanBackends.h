#pragma once
// The choice of backend behind "UIO1:" and "NDS0:": from the platform options (--wlan, --demo), or one
// that a test installs so that it runs on its own backend whatever the options say.

#include "platform/sys/PlatformOptions.h"
#include "platform/wlan/IWlanBackend.h"

#include <memory>
#include <string>

// nl80211, sim:FILE, pcap:FILE, monitor:IFACE, or the demo scenario (the Data resource
// IDR_DEMO_SCENARIO) with --demo and no --wlan. nullptr with a message for a backend that cannot start:
// "FILE:LINE: reason" for a scenario that cannot be read or is not valid, "FILE: reason" for a file
// that is no 802.11 capture, "IFACE: reason" for an interface that cannot be listened on.
std::shared_ptr<IWlanBackend> CreateWlanBackend(const PlatformOptions& options, std::string* error);

// The backend every later device open uses, created from the options on first use; nullptr when the
// options' backend could not be made, and then every device open fails.
std::shared_ptr<IWlanBackend> CurrentWlanBackend();

// Whether the options' backend could be made, creating it if no device has asked yet. False, with the
// backend's reason, for a scenario, capture or interface that is refused: the program decides to stop there.
bool CheckWlanBackend(std::string* error);

// Installs the backend for every later device open; nullptr returns to the options.
void SetWlanBackend(std::shared_ptr<IWlanBackend> backend);
