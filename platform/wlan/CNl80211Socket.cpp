#include "platform/wlan/CNl80211Socket.h"

#include <linux/nl80211.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>

#include <cerrno>

namespace {

struct Transaction {
    const CNl80211Socket::ReplyHandler* onReply;
    int status = 1; // 1 while replies are expected, then 0 or the kernel's negative errno
};

int OnValid(nl_msg* message, void* arg)
{
    auto* transaction = static_cast<Transaction*>(arg);
    // The handler may be empty, as for a caller that only wants the status.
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
    // Ends a command that is not a dump; a dump ends in OnFinish instead.
    static_cast<Transaction*>(arg)->status = 0;
    return NL_STOP;
}

int OnError(sockaddr_nl*, nlmsgerr* error, void* arg)
{
    static_cast<Transaction*>(arg)->status = error->error;
    return NL_STOP;
}

} // namespace

CNl80211Socket::CNl80211Socket(Kernel standIn) : m_standIn(std::move(standIn))
{
    if (m_standIn) {
        m_family = kStandInFamily;
        return;
    }
    m_socket = nl_socket_alloc();
    if (!m_socket)
        return;
    // A scan dump of a crowded place comes in messages larger than a page: each is read whole, however
    // large, rather than cut to the receive buffer.
    nl_socket_enable_msg_peek(m_socket);
    if (genl_connect(m_socket) == 0)
        m_family = genl_ctrl_resolve(m_socket, "nl80211");
    // Covers a failed connect as well as an unknown family; clearing the pointer makes IsOpen
    // false and keeps the destructor from freeing the socket again.
    if (m_family < 0) {
        nl_socket_free(m_socket);
        m_socket = nullptr;
    }
}

CNl80211Socket::~CNl80211Socket()
{
    if (m_socket)
        nl_socket_free(m_socket);
}

int CNl80211Socket::Transact(uint8_t command, int flags, const Filler& fill, const ReplyHandler& onReply)
{
    if (!IsOpen())
        return -ENODEV;
    nl_msg* message = nlmsg_alloc();
    if (!message)
        return -ENOMEM;
    if (!genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, flags, command, 0) || !fill(message)) {
        nlmsg_free(message);
        return -ENOMEM;
    }
    if (m_standIn) {
        const int status = m_standIn(message, [&](nl_msg* reply) {
            if (onReply)
                onReply(reply);
        });
        nlmsg_free(message);
        return status;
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
    // One receive may bring only part of a dump, hence the loop. A receive failure becomes -EIO
    // only while the status is still 1, so an errno stored by OnError is kept.
    while (transaction.status > 0)
        if (nl_recvmsgs(m_socket, callbacks) < 0 && transaction.status > 0)
            transaction.status = -EIO;
    nl_cb_put(callbacks);
    return transaction.status;
}

int CNl80211Socket::TransactForInterface(uint8_t command, int flags, uint32_t ifindex, const ReplyHandler& onReply)
{
    // nla_put_u32 returns 0 on success while a Filler returns true, hence the comparison.
    return Transact(
        command, flags, [&](nl_msg* message) { return nla_put_u32(message, NL80211_ATTR_IFINDEX, ifindex) == 0; },
        onReply);
}
