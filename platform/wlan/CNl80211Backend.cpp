#include "platform/wlan/CNl80211Backend.h"

#include "platform/sys/CodePage.h"
#include "platform/wlan/NdisApi.h"
#include "platform/wlan/Nl80211Messages.h"

#include <linux/nl80211.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Transaction {
    const std::function<void(nl_msg*)>* onReply;
    int status = 1; // 1 while replies are expected, then 0 or the kernel's negative errno
};

int OnValid(nl_msg* message, void* arg)
{
    auto* transaction = static_cast<Transaction*>(arg);
    if (*transaction->onReply)
        (*transaction->onReply)(message);
    return NL_OK;
}

int OnFinish(nl_msg*, void* arg)
{
    static_cast<Transaction*>(arg)->status = 0;
    return NL_SKIP;
}

int OnAck(nl_msg*, void* arg)
{
    static_cast<Transaction*>(arg)->status = 0;
    return NL_STOP;
}

int OnError(sockaddr_nl*, nlmsgerr* error, void* arg)
{
    static_cast<Transaction*>(arg)->status = error->error;
    return NL_STOP;
}

bool IsLoopback(const char* name)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    bool loopback = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_LOOPBACK);
    close(fd);
    return loopback;
}

} // namespace

CNl80211Backend::CNl80211Backend()
{
    m_socket = nl_socket_alloc();
    if (!m_socket)
        return;
    if (genl_connect(m_socket) == 0)
        m_family = genl_ctrl_resolve(m_socket, "nl80211");
    if (m_family < 0) {
        nl_socket_free(m_socket);
        m_socket = nullptr;
    }
}

CNl80211Backend::~CNl80211Backend()
{
    if (m_socket)
        nl_socket_free(m_socket);
}

bool CNl80211Backend::CanOpenDriver()
{
    return m_socket != nullptr;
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
    for (struct if_nameindex* it = interfaces; it->if_index != 0 && it->if_name != nullptr; ++it)
        if (!IsLoopback(it->if_name))
            names->push_back(Utf8ToWide(it->if_name));
    if_freenameindex(interfaces);
    return true;
}

uint32_t CNl80211Backend::InterfaceIndex(const WString& adapter)
{
    std::string name = WideToUtf8(adapter);
    if (name.empty() || name.size() >= IFNAMSIZ)
        return 0;
    return if_nametoindex(name.c_str());
}

LONG CNl80211Backend::ErrorFromErrno(int negativeErrno)
{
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

int CNl80211Backend::Transact(uint8_t command, int flags, uint32_t ifindex, const ReplyHandler& onReply)
{
    if (!m_socket)
        return -ENODEV;
    nl_msg* message = nlmsg_alloc();
    if (!message)
        return -ENOMEM;
    if (!genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, flags, command, 0) ||
        nla_put_u32(message, NL80211_ATTR_IFINDEX, ifindex) < 0) {
        nlmsg_free(message);
        return -ENOMEM;
    }
    int sent = nl_send_auto(m_socket, message);
    nlmsg_free(message);
    if (sent < 0)
        return -EIO;
    nl_cb* callbacks = nl_cb_alloc(NL_CB_DEFAULT);
    if (!callbacks)
        return -ENOMEM;
    Transaction transaction{&onReply};
    nl_cb_set(callbacks, NL_CB_VALID, NL_CB_CUSTOM, OnValid, &transaction);
    nl_cb_set(callbacks, NL_CB_FINISH, NL_CB_CUSTOM, OnFinish, &transaction);
    nl_cb_set(callbacks, NL_CB_ACK, NL_CB_CUSTOM, OnAck, &transaction);
    nl_cb_err(callbacks, NL_CB_CUSTOM, OnError, &transaction);
    while (transaction.status > 0)
        if (nl_recvmsgs(m_socket, callbacks) < 0 && transaction.status > 0)
            transaction.status = -EIO;
    nl_cb_put(callbacks);
    return transaction.status;
}

bool CNl80211Backend::QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error)
{
    uint32_t ifindex = InterfaceIndex(adapter);
    if (ifindex == 0) {
        *error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    *medium = Transact(NL80211_CMD_GET_INTERFACE, 0, ifindex, nullptr) == 0 ? NdisPhysicalMediumWirelessLan : 0;
    return true;
}

bool CNl80211Backend::RequestScan(const WString& adapter, LONG* error)
{
    uint32_t ifindex = InterfaceIndex(adapter);
    int status = ifindex ? Transact(NL80211_CMD_TRIGGER_SCAN, 0, ifindex, nullptr) : -ENODEV;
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
    int status = ifindex ? Transact(NL80211_CMD_GET_SCAN, NLM_F_DUMP, ifindex,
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
    std::vector<WlanBss> list;
    return DumpScan(adapter, &list, mac, associated, error);
}

bool CNl80211Backend::QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error)
{
    std::array<BYTE, 6> mac{};
    bool associated = false;
    return DumpScan(adapter, list, &mac, &associated, error);
}
