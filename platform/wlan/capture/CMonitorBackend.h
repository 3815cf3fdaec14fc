#pragma once
// A wireless driver made of a live interface in monitor mode: one adapter, the interface itself, whose
// BSS list is every beacon and probe response the radio hears (hidden networks too, with no
// association), kept 10 seconds after each network was last heard. A thread of its own reads the
// frames (libpcap) and hops over the radio's channels (nl80211), staying hopMs on each. Capturing
// needs CAP_NET_RAW, hopping CAP_NET_ADMIN. Stand-ins may take the place of the kernel's nl80211, of
// the capture and of the clocks (tests), so that everything else runs as it does on a radio.

#include "platform/wlan/CNl80211Socket.h"
#include "platform/wlan/capture/CCaptureFrameParser.h"
#include "platform/wlan/capture/CHeardNetworks.h"
#include "platform/wlan/capture/CListeningBackend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct pcap;

class CMonitorBackend final : public CListeningBackend {
public:
    // Empty members stand for the real ones.
    struct StandIns {
        CNl80211Socket::Kernel nl80211;
        // An open capture of the interface, which the backend closes; nullptr with the reason.
        std::function<pcap*(std::string* error)> openCapture;
        std::function<uint64_t()> wallClockUs; // what the capture's stamps are measured against
        std::function<uint64_t()> steadyMs;    // what the hops are timed by
    };

    // nullptr with "IFACE: reason" when the interface is missing, not in monitor mode, or cannot be
    // captured on or tuned for want of a capability.
    static std::unique_ptr<CMonitorBackend> Open(const std::string& interfaceName, int hopMs, std::string* error,
                                                 StandIns standIns = {});
    ~CMonitorBackend() override;

    bool QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error) override;

private:
    CMonitorBackend(std::string interfaceName, uint32_t ifindex, int hopMs, StandIns standIns);
    bool FindChannels(std::string* error);
    bool OpenCapture(std::string* error);
    bool OpenLiveCapture(std::string* error);
    uint64_t WallClockUs() const;
    uint64_t SteadyMs() const;
    int Tune(uint32_t mhz);
    void Listen();
    void HopIfDue();

    std::string m_name;
    uint32_t m_ifindex;
    int m_hopMs;
    CNl80211Socket m_nl80211; // used by the listening thread alone once it runs
    std::vector<uint32_t> m_channelsMhz;
    size_t m_channelIndex = 0;
    uint64_t m_lastHopMs = 0;
    bool m_hopFailureTraced = false;
    StandIns m_standIns;
    pcap* m_pcap = nullptr;
    int m_linkType = 0;
    CCaptureFrameParser m_parser;

    std::mutex m_mutex; // guards m_heard, m_skipped and m_refused, shared by the listening thread and the caller
    CHeardNetworks m_heard;
    uint64_t m_skipped = 0;
    uint64_t m_tracedSkipped = 0;
    uint64_t m_refused = 0; // beacons of new networks the full table turned away
    uint64_t m_tracedRefused = 0;

    std::atomic<bool> m_stop{false};
    std::thread m_listener;
};
