// quendal-cli scan: the program's scan cycle without a screen. The settings load as at start-up, the
// alphabetically first wireless adapter is scanned, the log starts empty, and the three timers run on a
// hidden window until the ticks are done, the time is up, or SIGINT, SIGTERM or SIGHUP arrives. Then, as
// at the end of a run, the timers stop, the settings are saved, the log is autosaved, and saved to --log;
// the signals are handled until all of that is done.

#include "app/CRunSequence.h"
#include "app/CScanCycle.h"
#include "app/CTimerWindow.h"
#include "gps/CGpsSource.h"
#include "netlog/CAutosave.h"
#include "netlog/CNetworkLog.h"
#include "platform/base/COptionParser.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "platform/win/CQuitSignals.h"
#include "platform/win/MessageLoop.h"
#include "settings/CAppSettings.h"
#include "tools/CliCommand.h"
#include "wifi/CWifiLurvane.h"

#include <cstdio>
#include <optional>

namespace {

struct ScanLimits {
    std::optional<long long> ticks;
    std::optional<long long> seconds;
};

std::string TimeOfDay()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[40]; // room for six fields of up to five digits each, which a WORD can hold
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

std::string GpsState()
{
    int32_t gpsOff = 0;
    theSettings.GetInt(GpsOff, &gpsOff);
    if (gpsOff != 0)
        return "GPS off";
    const GPS_POSITION& p = theGps.current;
    char text[96];
    // The receiver may report a fix whose position is older than the poll takes: until a position has
    // been accepted there is none to show, and that is no fix.
    if (p.FixQuality == 0 || p.dblLatitude == 0.0)
        std::snprintf(text, sizeof text, "GPS no fix, %u satellites in view", p.dwSatellitesInView);
    else
        std::snprintf(text, sizeof text, "GPS fix %.6f %.6f, %u of %u satellites", p.dblLatitude, p.dblLongitude,
                      p.dwSatelliteCount, p.dwSatellitesInView);
    return text;
}

class CHeadlessScanner {
public:
    explicit CHeadlessScanner(ScanLimits limits)
        : m_limits(limits), m_window([this](UINT_PTR id) { m_cycle.OnTimer(id); }), m_cycle(m_window.Handle())
    {
        m_cycle.SetViewRefreshHook([this] { RefreshView(); });
    }

    bool Run()
    {
        if (!m_window.Handle())
            return false;
        m_lastTick = GetTickCount();
        m_cycle.StartTimers();
        RunMessageLoop();
        m_cycle.StopTimers();
        return true;
    }

private:
    // What the Scanner page's refresh does for the log, and a line for the user.
    void RefreshView()
    {
        int rows = 0;
        int active = 0;
        theNetworkLog.RebuildDisplayOrder(&rows, &active);
        CAutosave::SaveTimedIfDue(theNetworkLog);
        const size_t total = theNetworkLog.RecordCount();
        std::printf("%s  in range %d / %zu  new %zu  %s\n", TimeOfDay().c_str(), active, total, total - m_lastTotal,
                    GpsState().c_str());
        std::fflush(stdout);
        m_lastTotal = total;
        ++m_ticks;
        // Summed a tick at a time, the elapsed time neither wraps with the 32-bit tick count nor at the
        // 49.7 days that 32 bits of milliseconds hold.
        const uint32_t now = GetTickCount();
        m_elapsedMs += now - m_lastTick;
        m_lastTick = now;
        if (LimitReached())
            PostQuitMessage(0);
    }

    bool LimitReached() const
    {
        if (m_limits.ticks && m_ticks >= *m_limits.ticks)
            return true;
        return m_limits.seconds && m_elapsedMs >= static_cast<uint64_t>(*m_limits.seconds) * 1000;
    }

    ScanLimits m_limits;
    CTimerWindow m_window;
    CScanCycle m_cycle;
    uint32_t m_lastTick = 0;
    uint64_t m_elapsedMs = 0;
    long long m_ticks = 0;
    size_t m_lastTotal = 0;
};

int RunScan(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    ScanLimits limits;
    limits.ticks = args.Number("--ticks", 1, 100000000);
    limits.seconds = args.Number("--seconds", 1, 365LL * 24 * 3600);
    std::optional<std::string> logPath = args.Value("--log");
    args.Positional(0, 0);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    if (limits.ticks && limits.seconds)
        return CliFail(kExitUsage, "give --ticks or --seconds, not both");
    if (logPath && RefuseOutput(*logPath))
        return kExitFile;

    if (std::string refusal; !CRunSequence::LockDataAndSettings(&refusal))
        return CliFail(kExitFile, refusal);
    CRunSequence::LoadSettingsAndTexts();
    const WString adapter = CRunSequence::FirstAdapter(CRunSequence::WirelessAdapters());
    theSettings.SetString(Adapter, adapter);
    if (adapter.empty())
        std::fprintf(stderr, "quendal-cli: no wireless adapter found; scanning nothing\n");
    else
        std::fprintf(stderr, "quendal-cli: scanning on %s\n", WideToUtf8(adapter).c_str());
    theNetworkLog.Clear();
    theGps.Bind();

    CQuitSignals signals;
    CHeadlessScanner scanner(limits);
    const bool ran = scanner.Run();

    const bool settingsSaved = CRunSequence::SaveSettings();
    CAutosave::SaveOnExit(theNetworkLog);
    theGps.Release();
    if (!ran)
        return CliFail(kExitFile, "the window that carries the timers cannot be made");
    if (logPath) {
        if (theNetworkLog.RecordCount() == 0) {
            std::fprintf(stderr, "quendal-cli: no networks were seen; %s not written\n", logPath->c_str());
        } else if (WriteFailure failure;
                   !theNetworkLog.SaveOrExport(FileNameToWide(*logPath), 1, true, false, true, true, true, &failure)) {
            return CliWriteFailure(*logPath, failure.reason);
        }
    }
    return settingsSaved ? kExitOk : kExitFile;
}

const CliCommand kScanCommand("scan", "[--ticks N | --seconds S] [--log OUT.qdl]",
                              "run the scan cycle without a screen and print one line per scan", RunScan);

} // namespace
