/*
 * Answers the wireless driver's questions from a scenario held by value. Queries that vary with
 * time read the clock and ask the scenario what holds at that moment; the driver and adapter-list
 * answers are fixed. Scans, lists and association queries first pass a common check that the
 * adapter is wireless, and only then can a scripted failure apply.
 */
#include "platform/wlan/CSimBackend.h"

#include "platform/wlan/NdisApi.h"

CSimBackend::CSimBackend(CScenario scenario) : m_scenario(std::move(scenario))
{
}

uint32_t CSimBackend::Now()
{
    return m_clock.Now();
}

bool CSimBackend::CanOpenDriver()
{
    return m_scenario.driverOpens;
}

bool CSimBackend::OpenAdapterList(LONG* error)
{
    if (m_scenario.adapterList == CScenario::AdapterList::CannotOpen) {
        *error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    return true;
}

// Appends the names in the order the scenario lists them.
bool CSimBackend::ListAdapters(std::vector<WString>* names, LONG* error)
{
    if (m_scenario.adapterList == CScenario::AdapterList::CannotRead) {
        *error = ERROR_GEN_FAILURE;
        return false;
    }
    for (const CScenario::Adapter& adapter : m_scenario.adapters)
        names->push_back(adapter.name);
    return true;
}

bool CSimBackend::QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error)
{
    const CScenario::Adapter* found = m_scenario.FindAdapter(adapter);
    // An unknown adapter gives ERROR_INVALID_PARAMETER. A known one whose query fails, by its kind
    // or by a scripted failure, gives ERROR_NOT_SUPPORTED.
    if (!found || found->medium == CScenario::Medium::QueryFails ||
        m_scenario.Fails(CScenario::Request::Medium, adapter, Now())) {
        *error = found ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER;
        return false;
    }
    *medium = found->medium == CScenario::Medium::Wireless ? NdisPhysicalMediumWirelessLan : 0;
    return true;
}

// Sets *error only when it returns false. An adapter of the kind QueryFails is not wireless here
// either, so its scans and lists are refused as well.
bool CSimBackend::IsRadio(const WString& adapter, LONG* error) const
{
    const CScenario::Adapter* found = m_scenario.FindAdapter(adapter);
    if (found && found->medium == CScenario::Medium::Wireless)
        return true;
    *error = found ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER;
    return false;
}

bool CSimBackend::QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>* mac, bool* associated, LONG* error)
{
    if (!IsRadio(adapter, error))
        return false;
    // The time is read once, so the failure test and the lookup refer to the same moment.
    uint32_t now = Now();
    if (m_scenario.Fails(CScenario::Request::Bssid, adapter, now)) {
        *error = ERROR_GEN_FAILURE;
        return false;
    }
    const CScenario::Association* association = m_scenario.AssociationAt(adapter, now);
    *associated = association != nullptr;
    // Having no association is a successful answer; *mac is then left as the caller passed it.
    if (association)
        *mac = association->mac;
    return true;
}

bool CSimBackend::RequestScan(const WString& adapter, LONG* error)
{
    if (!IsRadio(adapter, error))
        return false;
    if (m_scenario.Fails(CScenario::Request::Scan, adapter, Now())) {
        *error = ERROR_GEN_FAILURE;
        return false;
    }
    return true;
}

bool CSimBackend::QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error)
{
    if (!IsRadio(adapter, error))
        return false;
    // One reading of the clock serves both the failure test and the list.
    uint32_t now = Now();
    if (m_scenario.Fails(CScenario::Request::List, adapter, now)) {
        *error = ERROR_GEN_FAILURE;
        return false;
    }
    *list = m_scenario.NetworksAt(now);
    return true;
}
