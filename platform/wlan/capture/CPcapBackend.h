#pragma once
// A wireless driver that replays a capture file: one adapter, named after the file, whose BSS list is
// what a monitor-mode radio would have heard. The capture's timestamps run on the platform clock from
// the moment the backend starts (CBackendClock): on a virtual clock as fast as the program goes, on
// the real clock in real time. The end of the capture ends nothing: the networks age out of the list
// 10 seconds after they were last heard.

#include "platform/wlan/CBackendClock.h"
#include "platform/wlan/capture/CCaptureReplay.h"
#include "platform/wlan/capture/CHeardNetworks.h"
#include "platform/wlan/capture/CListeningBackend.h"

#include <memory>
#include <string>

class CPcapBackend final : public CListeningBackend {
public:
    // nullptr with "FILE: reason" for a file that is no 802.11 capture.
    static std::unique_ptr<CPcapBackend> Open(const std::string& path, std::string* error);

    // The adapter's name: the file's own name, commas (the adapter list's separator) made underscores.
    static WString AdapterNameFor(const std::string& path);

    bool QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error) override;

private:
    CPcapBackend(std::string path, std::unique_ptr<CCaptureReplay> replay);
    void TraceProgress();

    std::string m_path;
    std::unique_ptr<CCaptureReplay> m_replay;
    CHeardNetworks m_heard;
    CBackendClock m_clock;
    uint64_t m_tracedSkipped = 0;
    uint64_t m_networksRefused = 0;
    bool m_tracedEnd = false;
};
