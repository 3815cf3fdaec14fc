/*
 * Answers questions about adapters, scans and associations by asking the system anew each time; no
 * result is cached. Adapter names are turned into interface indexes, wireless commands go through
 * m_nl80211, and negative errno values become Windows error codes. Both BSSID queries share
 * DumpScan, each discarding the half it does not need.
 */
#include "platform/wlan/CNl80211Backend.h"

#include "platform/sys/CodePage.h"
#include "platform/wlan/NdisApi.h"
#include "platform/wlan/Nl80211Messages.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A failure here counts as not loopback, so the interface is still listed.
bool IsLoopback(const char* name)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Zeroing the request keeps the name terminated, since strncpy copies at most IFNAMSIZ - 1
    // bytes.
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    bool loopback = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_LOOPBACK);
    close(fd);
    return loopback;
}

} // namespace

bool CNl80211Backend::CanOpenDriver()
{
    return m_nl80211.IsOpen();
}

bool CNl80211Backend::OpenAdapterList(LONG*)
{
    return true;
}

bool CNl80211Backend::ListAdapters(std::vector<WString>* names, LONG* error)
{
    struct if_nameindex* interfaces = if_nameindex();
    if (!interfaces) {
        *error = ErrorFromErrno(-errno);
        return false;
    }
    // The array ends with an entry whose index is 0 and whose name is null.
    for (struct if_nameindex* it = interfaces; it->if_index != 0 && it->if_name != nullptr; ++it)
        if (!IsLoopback(it->if_name))
            names->push_back(Utf8ToWide(it->if_name));
    if_freenameindex(interfaces);
    return true;
}

uint32_t CNl80211Backend::InterfaceIndex(const WString& adapter)
{
    std::string name = WideToUtf8(adapter);
    // IFNAMSIZ counts the terminating zero, so a name of that length cannot exist. Zero is no
    // valid index and stands for not found, as it does when if_nametoindex fails.
    if (name.empty() || name.size() >= IFNAMSIZ)
        return 0;
    return if_nametoindex(name.c_str());
}

LONG CNl80211Backend::ErrorFromErrno(int negativeErrno)
{
    // Takes the negative form that Transact returns; values without a case, such as -EIO, become
    // ERROR_GEN_FAILURE.
    switch (-negativeErrno) {
    case EPERM:
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case ENODEV:
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Only an interface that cannot be found is a failure. If the nl80211 query fails for whatever
// reason, the medium is 0 and the call still succeeds.
bool CNl80211Backend::QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error)
{
    uint32_t ifindex = InterfaceIndex(adapter);
    if (ifindex == 0) {
        *error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    *medium = m_nl80211.TransactForInterface(NL80211_CMD_GET_INTERFACE, 0, ifindex, nullptr) == 0
                  ? NdisPhysicalMediumWirelessLan
                  : 0;
    return true;
}

bool CNl80211Backend::RequestScan(const WString& adapter, LONG* error)
{
    uint32_t ifindex = InterfaceIndex(adapter);
    // Success means that the kernel accepted the trigger, not that the scan has finished; its
    // results show up in a later dump.
    int status = ifindex ? m_nl80211.TransactForInterface(NL80211_CMD_TRIGGER_SCAN, 0, ifindex, nullptr) : -ENODEV;
    if (status != 0) {
        *error = ErrorFromErrno(status);
        return false;
    }
    return true;
}

bool CNl80211Backend::DumpScan(const WString& adapter, std::vector<WlanBss>* list, std::array<BYTE, 6>* associatedMac,
                               bool* associated, LONG* error)
{
    uint32_t ifindex = InterfaceIndex(adapter);
    *associated = false;
    // The handler runs for each reply of the dump, and an entry that does not parse is skipped. If
    // the dump fails midway, entries already appended stay in the list. The associated address is
    // written only when an associated entry turns up.
    int status = ifindex ? m_nl80211.TransactForInterface(NL80211_CMD_GET_SCAN, NLM_F_DUMP, ifindex,
                                                          [&](nl_msg* message) {
                                                              WlanBss bss;
                                                              bool isAssociated = false;
                                                              if (!ParseScanResult(message, &bss, &isAssociated))
                                                                  return;
                                                              if (isAssociated) {
                                                                  *associated = true;
                                                                  *associatedMac = bss.mac;
                                                              }
                                                              list->push_back(std::move(bss));
                                                          })
                         : -ENODEV;
    if (status != 0) {
        *error = ErrorFromErrno(status);
        return false;
    }
    return true;
}

bool CNl80211Backend::QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>* mac, bool* associated,
                                           LONG* error)
{
    // Needs the whole dump because the association is a mark on one of its entries; success with
    // *associated false means that none was marked.
    std::vector<WlanBss> list;
    return DumpScan(adapter, &list, mac, associated, error);
}

bool CNl80211Backend::QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error)
{
    std::array<BYTE, 6> mac{};
    bool associated = false;
    return DumpScan(adapter, list, &mac, &associated, error);
}
