#pragma once
// What the passive backends (a capture file, a monitor-mode interface) answer alike: one adapter of a
// given name, wireless, associated with nothing, whose scan requests change nothing since the radio
// hears every beacon anyway. The BSS list is each one's own.

#include "platform/wlan/IWlanBackend.h"

class CListeningBackend : public IWlanBackend {
public:
    explicit CListeningBackend(WString adapter) : m_adapter(std::move(adapter)) {}

    bool CanOpenDriver() override { return true; }
    bool OpenAdapterList(LONG*) override { return true; }
    bool ListAdapters(std::vector<WString>* names, LONG* error) override;
    bool QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error) override;
    bool QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>* mac, bool* associated, LONG* error) override;
    bool RequestScan(const WString& adapter, LONG* error) override;

protected:
    // True for the backend's own adapter; otherwise false with the error of an unknown adapter.
    bool IsOwnAdapter(const WString& adapter, LONG* error) const;

private:
    WString m_adapter;
};
