#pragma once
// The machine's real wireless interfaces through nl80211 (libnl-genl-3). The adapter names are every
// network interface but loopback, wired ones too; an interface is wireless when nl80211 knows it.
// Scanning needs CAP_NET_ADMIN; without it the request fails and the list still shows what the kernel
// holds from scans that other programs made.

#include "platform/wlan/CNl80211Socket.h"
#include "platform/wlan/IWlanBackend.h"

#include <string>

class CNl80211Backend final : public IWlanBackend {
public:
    CNl80211Backend() = default;
    // Talks to a stand-in for the kernel's nl80211 (tests).
    explicit CNl80211Backend(CNl80211Socket::Kernel standIn) : m_nl80211(std::move(standIn)) {}

    bool CanOpenDriver() override;
    bool OpenAdapterList(LONG* error) override;
    bool ListAdapters(std::vector<WString>* names, LONG* error) override;
    bool QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error) override;
    bool QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>* mac, bool* associated, LONG* error) override;
    bool RequestScan(const WString& adapter, LONG* error) override;
    bool QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error) override;

private:
    bool DumpScan(const WString& adapter, std::vector<WlanBss>* list, std::array<BYTE, 6>* associatedMac,
                  bool* associated, LONG* error);
    static uint32_t InterfaceIndex(const WString& adapter);
    static LONG ErrorFromErrno(int negativeErrno);

    CNl80211Socket m_nl80211;
};
