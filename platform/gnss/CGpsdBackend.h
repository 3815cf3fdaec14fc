#pragma once
// The gpsd backend: a reader thread keeps a connection to gpsd (reconnecting every few seconds while it
// is away) and folds every report into the receiver's state; the UI thread only takes that state under
// a lock, so reading a position never waits on the network.

#include "platform/gnss/IGpsBackend.h"

#include <future>
#include <memory>
#include <string>
#include <thread>

class CGpsdBackend final : public IGpsBackend {
public:
    static constexpr uint32_t kReconnectMs = 3000;

    CGpsdBackend(std::string host, std::string port);
    ~CGpsdBackend() override;

    bool LatestReport(GpsReport* report) override;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared; // shared with the reader thread, which may outlive a slow close
    std::future<void> m_finished;
    std::thread m_reader;
};
