#pragma once
// A wireless driver that answers from a scenario. Its time is the platform clock's tick count measured
// from the moment the backend was made; a scan request moves nothing by itself, the list changes with
// time as a real neighbourhood does.
//
// The program's adapter object opens the driver while its globals are built, before a headless run
// switches to its virtual clock. When the platform clock changes, time is counted afresh on the new
// clock: from a virtual clock's own start, so that the scenario runs on the run's timeline.

#include "platform/sys/IClock.h"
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
    const IClock* m_clock;
    uint32_t m_startTick;
};
