#pragma once
// One generic netlink socket to nl80211 (libnl-genl-3) and the request-and-replies conversation that
// every nl80211 command of the wireless backends goes through. A stand-in for the kernel may take the
// socket's place (tests): it receives each request as the backends built it and answers with replies
// in the kernel's attribute layout, or with the kernel's error.

#include <cstdint>
#include <functional>

struct nl_sock;
struct nl_msg;

class CNl80211Socket {
public:
    using Filler = std::function<bool(nl_msg*)>; // puts the command's attributes; false when they do not fit
    using ReplyHandler = std::function<void(nl_msg*)>;
    // Answers one request: calls onReply for each reply, then returns 0 or a negative errno.
    using Kernel = std::function<int(nl_msg* request, const ReplyHandler& onReply)>;

    // The real nl80211 unless a stand-in is given.
    explicit CNl80211Socket(Kernel standIn = nullptr);
    ~CNl80211Socket();
    CNl80211Socket(const CNl80211Socket&) = delete;
    CNl80211Socket& operator=(const CNl80211Socket&) = delete;

    // False when the kernel has no nl80211 (no wireless stack) or no socket can be made.
    bool IsOpen() const { return m_socket != nullptr || m_standIn; }

    // Sends one command and reads the replies until the kernel's acknowledgement or the end of a dump;
    // the kernel's error as a negative errno, 0 on success.
    int Transact(uint8_t command, int flags, const Filler& fill, const ReplyHandler& onReply);

    // The common case: a command for one interface.
    int TransactForInterface(uint8_t command, int flags, uint32_t ifindex, const ReplyHandler& onReply);

private:
    static constexpr int kStandInFamily = 0x1C;

    nl_sock* m_socket = nullptr;
    int m_family = -1;
    Kernel m_standIn;
};
