#pragma once
// A stand-in for the kernel's nl80211: it records each request as the backend built it and answers
// with replies in the kernel's own attribute layout (linux/nl80211.h), built with libnl, or with the
// kernel's error.

#include "platform/wlan/CNl80211Socket.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace fake_nl80211 {

// One request: its command, its flags and its u32 attributes.
struct Request {
    uint8_t command = 0;
    int flags = 0;
    std::map<int, uint32_t> u32;
};

// A message of the kernel's: fill adds the attributes after the generic netlink header.
class Reply {
public:
    Reply(uint8_t command, const std::function<void(nl_msg*)>& fill) : m_message(nlmsg_alloc_size(1 << 20))
    {
        genlmsg_put(m_message, 0, 0, 0x1C, 0, 0, command, 0);
        fill(m_message);
    }
    ~Reply() { nlmsg_free(m_message); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    nl_msg* get() const { return m_message; }

private:
    nl_msg* m_message;
};

class FakeNl80211 {
public:
    // Answers a command: sends replies through the handler and returns 0 or a negative errno.
    using Answer = std::function<int(const Request&, const CNl80211Socket::ReplyHandler&)>;

    void On(uint8_t command, Answer answer) { m_answers[command] = std::move(answer); }

    // The requests so far, in their order (the monitor backend's thread makes some).
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    CNl80211Socket::Kernel Kernel()
    {
        return [this](nl_msg* message, const CNl80211Socket::ReplyHandler& onReply) {
            Request request;
            nlmsghdr* header = nlmsg_hdr(message);
            request.command = static_cast<genlmsghdr*>(nlmsg_data(header))->cmd;
            request.flags = header->nlmsg_flags;
            nlattr* attrs[NL80211_ATTR_MAX + 1];
            if (genlmsg_parse(header, 0, attrs, NL80211_ATTR_MAX, nullptr) == 0)
                for (int i = 0; i <= NL80211_ATTR_MAX; ++i)
                    if (attrs[i] && nla_len(attrs[i]) == 4)
                        request.u32[i] = nla_get_u32(attrs[i]);
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(request);
                auto found = m_answers.find(request.command);
                if (found != m_answers.end())
                    answer = found->second;
            }
            return answer ? answer(request, onReply) : -EOPNOTSUPP;
        };
    }

private:
    std::mutex m_mutex;
    std::map<uint8_t, Answer> m_answers;
    std::vector<Request> m_requests;
};

// A NEW_INTERFACE reply of an interface of the given type on the given radio.
inline void InterfaceReply(nl_msg* m, uint32_t ifindex, uint32_t type, uint32_t wiphy)
{
    nla_put_u32(m, NL80211_ATTR_IFINDEX, ifindex);
    nla_put_u32(m, NL80211_ATTR_IFTYPE, type);
    nla_put_u32(m, NL80211_ATTR_WIPHY, wiphy);
}

// One channel of a band's frequency list; disabled as the regulatory rules may make it.
struct Channel {
    uint32_t mhz;
    bool disabled = false;
};

// A NEW_WIPHY message of a split dump carrying one band.
inline void WiphyBandReply(nl_msg* m, uint32_t wiphy, int band, const std::vector<Channel>& channels)
{
    nla_put_u32(m, NL80211_ATTR_WIPHY, wiphy);
    nlattr* bands = nla_nest_start(m, NL80211_ATTR_WIPHY_BANDS);
    nlattr* bandNest = nla_nest_start(m, band);
    nlattr* frequencies = nla_nest_start(m, NL80211_BAND_ATTR_FREQS);
    for (size_t i = 0; i < channels.size(); ++i) {
        nlattr* frequency = nla_nest_start(m, static_cast<int>(i));
        nla_put_u32(m, NL80211_FREQUENCY_ATTR_FREQ, channels[i].mhz);
        if (channels[i].disabled)
            nla_put_flag(m, NL80211_FREQUENCY_ATTR_DISABLED);
        nla_nest_end(m, frequency);
    }
    nla_nest_end(m, frequencies);
    nla_nest_end(m, bandNest);
    nla_nest_end(m, bands);
}

} // namespace fake_nl80211
