#pragma once
// What every backend reads out of an access point's beacon in the same way: the name from the SSID
// element, the mode from the capability field, and a channel number as the driver's DSConfig in kHz.

#include "platform/wlan/IWlanBackend.h"

#include <cstddef>
#include <cstdint>

constexpr BYTE kIeIdDsParameterSet = 3;

// The SSID element's bytes as broadcast into bss->ssid (at most 32); bss->ssidLength keeps the
// element's own length, which may exceed 32. Nothing changes when the elements hold no whole SSID.
void TakeSsid(const BYTE* elements, size_t size, WlanBss* bss);

// 0 ad hoc (IBSS bit), 1 infrastructure (ESS bit), 2 neither.
uint32_t ModeFromCapability(uint16_t capability);

// The channel of the DS parameter set element; 0 when there is none.
uint32_t DsChannel(const BYTE* elements, size_t size);

// A 2.4 GHz channel (1 to 14) or a 5 GHz one (above 14) as its centre frequency in kHz.
uint32_t ChannelToKhz(uint64_t channel);
