#include "platform/gnss/CGpsdBackend.h"

#include "platform/gnss/CGpsdReceiverState.h"
#include "platform/sys/Trace.h"

#include <gps.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>

namespace {

// How long one wait for gpsd's next report lasts, and so how soon the reader sees that it must stop.
constexpr int kReadWaitMs = 200;
// A close waits this long for the reader; one stuck connecting to a far host is left to finish alone.
constexpr auto kStopWait = std::chrono::seconds(1);

// gpsd lives in real time whatever clock the program runs on, so report ages are taken on the
// monotonic clock.
uint32_t MonotonicMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

struct CGpsdBackend::Shared {
    std::string host;
    std::string port;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    CGpsdReceiverState state; // under lock

    void Run();
    bool ReadWhileConnected(int socket);
    bool WaitUnlessStopped(std::chrono::milliseconds wait);
};

void CGpsdBackend::Shared::Run()
{
    auto data = std::make_unique<gps_data_t>();
    while (true) {
        std::memset(data.get(), 0, sizeof(gps_data_t));
        if (gps_open(host.c_str(), port.c_str(), data.get()) == 0) {
            PlatformTrace("gpsd: connected to %s:%s", host.c_str(), port.c_str());
            gps_stream(data.get(), WATCH_ENABLE | WATCH_JSON, nullptr);
            bool stopped = ReadWhileConnected(data->gps_fd);
            gps_close(data.get());
            {
                std::lock_guard guard(lock);
                state.Clear();
            }
            if (stopped)
                return;
            PlatformTrace("gpsd: connection to %s:%s lost", host.c_str(), port.c_str());
        }
        if (!WaitUnlessStopped(std::chrono::milliseconds(kReconnectMs)))
            return;
    }
}

// True when told to stop, false when the connection ended. The socket is read here rather than through
// libgps, whose parser can loop forever on a short line; every line is read by ReadGpsdMessage outside
// the lock that the UI thread takes.
bool CGpsdBackend::Shared::ReadWhileConnected(int socket)
{
    GpsdMessage report;
    std::string pending;
    bool overlong = false; // the line being received is already too long to be a report
    char buffer[4096];
    while (true) {
        {
            std::lock_guard guard(lock);
            if (stop)
                return true;
        }
        pollfd ready{socket, POLLIN, 0};
        int polled = poll(&ready, 1, kReadWaitMs);
        if (polled < 0 && errno != EINTR)
            return false;
        if (polled <= 0)
            continue;
        ssize_t received = recv(socket, buffer, sizeof buffer, 0);
        if (received < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (received <= 0)
            return false;
        pending.append(buffer, static_cast<size_t>(received));
        size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            std::string_view line(pending.data(), newline);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (!overlong && ReadGpsdMessage(line, &report)) {
                std::lock_guard guard(lock);
                state.Apply(report, MonotonicMs());
            }
            overlong = false;
            pending.erase(0, newline + 1);
        }
        if (pending.size() > kMaxGpsdMessageBytes) {
            overlong = true;
            pending.clear();
        }
    }
}

// False when told to stop during the wait.
bool CGpsdBackend::Shared::WaitUnlessStopped(std::chrono::milliseconds wait)
{
    std::unique_lock guard(lock);
    return !wake.wait_for(guard, wait, [this] { return stop; });
}

CGpsdBackend::CGpsdBackend(std::string host, std::string port) : m_shared(std::make_shared<Shared>())
{
    m_shared->host = std::move(host);
    m_shared->port = std::move(port);
    std::packaged_task<void()> task([shared = m_shared] { shared->Run(); });
    m_finished = task.get_future();
    m_reader = std::thread(std::move(task));
}

CGpsdBackend::~CGpsdBackend()
{
    {
        std::lock_guard guard(m_shared->lock);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
    if (m_finished.wait_for(kStopWait) == std::future_status::ready)
        m_reader.join();
    else
        m_reader.detach();
}

bool CGpsdBackend::LatestReport(GpsReport* report)
{
    std::lock_guard guard(m_shared->lock);
    return m_shared->state.Report(MonotonicMs(), report);
}
