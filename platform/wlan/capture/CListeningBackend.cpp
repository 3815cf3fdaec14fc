/*
 * Gives the fixed answers of a driver that only listens: one wireless adapter, never associated,
 * whose scan requests are accepted but start nothing. Calls that name an adapter go through
 * IsOwnAdapter first; when it refuses, the error is filled in and the other results stay
 * untouched.
 */
#include "platform/wlan/capture/CListeningBackend.h"

#include "platform/wlan/NdisApi.h"

bool CListeningBackend::IsOwnAdapter(const WString& adapter, LONG* error) const
{
    if (adapter == m_adapter)
        return true;
    *error = ERROR_INVALID_PARAMETER;
    return false;
}

bool CListeningBackend::ListAdapters(std::vector<WString>* names, LONG*)
{
    // Appends, so names the caller has already gathered stay in the list.
    names->push_back(m_adapter);
    return true;
}

bool CListeningBackend::QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error)
{
    if (!IsOwnAdapter(adapter, error))
        return false;
    *medium = NdisPhysicalMediumWirelessLan;
    return true;
}

bool CListeningBackend::QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>*, bool* associated,
                                             LONG* error)
{
    if (!IsOwnAdapter(adapter, error))
        return false;
    *associated = false; // a listening radio joins no network
    return true;
}

bool CListeningBackend::RequestScan(const WString& adapter, LONG* error)
{
    return IsOwnAdapter(adapter, error);
}
