#pragma once
// A clean world for each network log test: the settings at known values, a virtual clock, a recorded
// sound output, a GPS receiver the test steers, and a scratch folder for files.

#include "gps/CGpsSource.h"
#include "netlog/CNetworkLog.h"
#include "platform/gnss/GpsBackends.h"
#include "platform/sys/CRecordingSound.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/OleDate.h"
#include "platform/sys/ProgramPath.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Sound.h"
#include "res/sound/SoundResources.h"
#include "settings/CAppSettings.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

// Sets the process's time zone for the life of the object and puts the earlier one back. The default is a
// zone with summer time, written out so that no time zone database is needed.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone = "CET-1CEST,M3.5.0,M10.5.0/3")
    {
        const char* earlier = std::getenv("TZ");
        if (earlier)
            m_earlier = earlier;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_earlier)
            ::setenv("TZ", m_earlier->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_earlier;
};

// The receiver the tests steer: whatever report the test last set, always fresh.
class SteeredGps final : public IGpsBackend {
public:
    explicit SteeredGps(const GpsReport* report) : m_report(report) {}
    bool LatestReport(GpsReport* report) override
    {
        *report = *m_report;
        return true;
    }

private:
    const GpsReport* m_report;
};

inline ScanEntry Entry(uint64_t mac, std::u16string_view ssid, int32_t rssi, uint32_t security = 0, uint32_t mode = 1,
                       uint32_t channel = 6)
{
    ScanEntry entry{};
    for (int i = 0; i < 6; ++i)
        entry.bssid[i] = static_cast<BYTE>(mac >> (8 * (5 - i)));
    ssid.copy(entry.ssid, std::min(ssid.size(), SCAN_SSID_CHARS));
    entry.rssi = rssi;
    entry.channel = channel;
    entry.infrastructureMode = mode;
    entry.security = security;
    return entry;
}

inline double OleDate(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t{year, month, 0, day, hour, minute, second, 0};
    double date = 0.0;
    EXPECT_TRUE(SystemTimeToVariantTime(&t, &date));
    return date;
}

// A record as a file or a test states it, with every field set from its id.
inline CNetworkRecord Record(int32_t id, uint64_t mac, std::u16string_view ssid, uint32_t security, int32_t bestRssi,
                             double latitude, double longitude)
{
    CNetworkRecord r;
    for (int i = 0; i < 6; ++i)
        r.bssid[i] = static_cast<BYTE>(mac >> (8 * (5 - i)));
    ssid.copy(r.ssid, std::min<size_t>(ssid.size(), 32));
    r.id = id;
    r.security = security;
    r.bestRssi = bestRssi;
    r.worstRssi = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t(bestRssi) - 10));
    r.rssi = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t(bestRssi) - 3));
    r.channel = 1 + id % 13;
    r.infrastructureMode = 1;
    r.firstSeen = OleDate(2009, 3, 1, 14, 5, 9);
    r.lastSeen = OleDate(2009, 3, 1, 15, 0, 0);
    r.latitude = latitude;
    r.longitude = longitude;
    r.hdop = 2;
    return r;
}

// Names a hostile neighbour broadcasts, each on a network with a position: quotes, separators, line
// breaks, markup, a character that came from invalid UTF-8 (U+FFFD), a lone surrogate (a damaged file),
// and a name of the full 32 characters.
inline const std::u16string kHostileNames[] = {
    u"say \"hi\", \"bye\"", u"a,b;c",      u"line\r\nbreak\n-1,x", u"<&>'</name>",
    u"bad\xFFFD\xFFFDutf8", u"lone\xD800", u"\x01\x1b[31m",        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
    u"\U0001F600 caf\u00e9"};

// The hostile names above as records 0, 1, ..., at distinct positions; and one record without a position.
inline void InsertHostileNames(CNetworkLog* log)
{
    int32_t id = 0;
    for (const std::u16string& name : kHostileNames) {
        EXPECT_TRUE(log->InsertRecord(Record(id, 0x001122334400 + id, name, uint32_t(id % 3 == 0 ? 0 : 6), -60,
                                             47.0 + id * 0.01, 19.0 + id * 0.01)));
        ++id;
    }
    EXPECT_TRUE(log->InsertRecord(Record(id, 0x0011223344ff, u"nowhere", 0, -60, 0.0, 0.0)));
}

class NetworkLogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < CAppSettings::kIntCount; ++i)
            theSettings.SetInt(i, 0);
        theSettings.SetInt(ScanSpeed, 1);
        SetPlatformClock(&m_clock);
        SetSoundOutput(&m_sound);
        RegisterSoundResources();
        theGps.current = GPS_POSITION();
        theGps.previous = GPS_POSITION();
        SetGpsBackendFactory([this] { return std::make_unique<SteeredGps>(&m_fix); });
        theGps.Bind();
    }

    void TearDown() override
    {
        theGps.Release();
        SetGpsBackendFactory(nullptr);
        SetSoundOutput(nullptr);
        SetPlatformClock(nullptr);
        SetDataDirOverride("");
    }

    void SetFix(double latitude, double longitude, float hdop)
    {
        m_fix = GpsReport();
        m_fix.hasFix = true;
        m_fix.quality = 1;
        m_fix.latitude = latitude;
        m_fix.longitude = longitude;
        m_fix.hdop = hdop;
    }
    void LoseFix() { m_fix = GpsReport(); }

    void Merge(std::initializer_list<ScanEntry> entries)
    {
        m_log.MergeScan(entries.begin(), static_cast<int>(entries.size()));
        m_clock.Advance(1000);
    }

    CNetworkRecord ById(int32_t id)
    {
        CNetworkRecord r;
        EXPECT_TRUE(m_log.GetById(id, &r)) << "id " << id;
        return r;
    }

    WString PathOf(const std::string& name) const { return Utf8ToWide((m_dir / name).string()); }

    CVirtualClock m_clock{SYSTEMTIME{2009, 3, 0, 1, 14, 5, 9, 0}, 100000};
    CRecordingSound m_sound;
    GpsReport m_fix;
    CNetworkLog m_log;
    CTestFolder m_folder{"netlog"};
    const std::filesystem::path& m_dir = m_folder.Path();
};
