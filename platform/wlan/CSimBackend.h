#pragma once
// A wireless driver that answers from a scenario. Its time is the platform clock's tick count measured
// from the moment the backend was made (CBackendClock); a scan request moves nothing by itself, the list
// changes with time as a real neighbourhood does.

#include "platform/wlan/CBackendClock.h"
#include "platform/wlan/CScenario.h"
#include "platform/wlan/IWlanBackend.h"

class CSimBackend final : public IWlanBackend {
public:
    explicit CSimBackend(CScenario scenario);

    bool CanOpenDriver() override;
    bool OpenAdapterList(LONG* error) override;
    bool ListAdapters(std::vector<WString>* names, LONG* error) override;
    bool QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error) override;
    bool QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>* mac, bool* associated, LONG* error) override;
    bool RequestScan(const WString& adapter, LONG* error) override;
    bool QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error) override;

private:
    uint32_t Now();
    // Scans and lists are answered only for adapters the scenario names as wireless.
    bool IsRadio(const WString& adapter, LONG* error) const;

    CScenario m_scenario;
    CBackendClock m_clock;
};
