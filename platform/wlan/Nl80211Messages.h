#pragma once
// nl80211 replies turned into plain structs, apart from any socket, so tests can feed them messages
// built with libnl's own attribute functions.

#include "platform/wlan/IWlanBackend.h"

struct nl_msg;

// One NL80211_CMD_NEW_SCAN_RESULTS message of a GET_SCAN dump: the BSS as a driver entry, and whether
// the interface is associated with it. False for a message without a usable BSS (no BSSID, bad sizes).
bool ParseScanResult(nl_msg* message, WlanBss* bss, bool* associated);

// The signal in dBm from the attributes a driver may give: mBm when present, else the unspecified
// 0-100 quality mapped onto -100..-50 dBm.
int32_t SignalFromMbm(int32_t mbm);
int32_t SignalFromUnspecified(uint8_t quality);

// A NEW_INTERFACE reply: the interface's type (NL80211_IFTYPE_...) and its radio's wiphy index. False
// for a message without them.
bool ParseInterface(nl_msg* message, uint32_t* interfaceType, uint32_t* wiphy);

// The usable channels of one radio from a NEW_WIPHY message of a (split) dump, in MHz, appended to
// frequencies once each in the order given; channels the regulatory rules disable are left out, and
// messages of other radios add nothing.
void CollectFrequencies(nl_msg* message, uint32_t wiphy, std::vector<uint32_t>* frequencies);
