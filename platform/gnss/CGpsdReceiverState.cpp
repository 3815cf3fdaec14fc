#include "platform/gnss/CGpsdReceiverState.h"

#include "platform/gnss/JsonSyntax.h"

#include <gps.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxSatellites = 255;

DWORD SatelliteCount(int count)
{
    return static_cast<DWORD>(std::clamp(count, 0, kMaxSatellites));
}

bool IsPosition(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
           std::fabs(longitude) <= 180.0;
}

// gpsd's navigation status as the layer's fix quality: 2 for a differential fix, 1 for any other.
GPS_FIX_QUALITY FixQuality(int status)
{
    return status == STATUS_DGPS_FIX ? 2 : 1;
}

} // namespace

CGpsdReceiverState::CGpsdReceiverState() : m_scratch(std::make_unique<gps_data_t>())
{
    std::memset(m_scratch.get(), 0, sizeof(gps_data_t));
}

CGpsdReceiverState::~CGpsdReceiverState() = default;

void CGpsdReceiverState::Apply(const gps_data_t& data, uint32_t receivedMs)
{
    bool fixReport = (data.set & MODE_SET) != 0;
    bool skyReport = (data.set & SATELLITE_SET) != 0;
    if (!fixReport && !skyReport)
        return;
    m_heard = true;
    m_lastHeardMs = receivedMs;
    if (fixReport) {
        bool hasFix =
            data.fix.mode >= MODE_2D && (data.set & LATLON_SET) && IsPosition(data.fix.latitude, data.fix.longitude);
        m_report.hasFix = hasFix;
        m_report.quality = hasFix ? FixQuality(data.fix.status) : 0;
        if (hasFix) {
            m_report.latitude = data.fix.latitude;
            m_report.longitude = data.fix.longitude;
            m_fixMs = receivedMs;
        }
    }
    if (skyReport) {
        m_report.satellitesKnown = true;
        m_report.satellitesUsed = SatelliteCount(data.satellites_used);
        m_report.satellitesInView = SatelliteCount(data.satellites_visible);
        double hdop = data.dop.hdop;
        m_report.hdop = std::isfinite(hdop) && hdop > 0.0 && hdop < 100.0 ? static_cast<float>(hdop) : 0.0f;
    }
}

bool CGpsdReceiverState::Unpack(std::string_view json, gps_data_t* data)
{
    if (json.empty() || json.size() > kMaxMessageBytes)
        return false;
    if (!IsWellFormedJson(json))
        return false;
    std::string text(json); // libgps reads a NUL-terminated, writable buffer
    data->set = 0;
    return gps_unpack(text.data(), data) == 0;
}

bool CGpsdReceiverState::ApplyMessage(std::string_view json, uint32_t receivedMs)
{
    if (!Unpack(json, m_scratch.get()))
        return false;
    Apply(*m_scratch, receivedMs);
    return true;
}

bool CGpsdReceiverState::Report(uint32_t nowMs, GpsReport* report) const
{
    if (!m_heard || nowMs - m_lastHeardMs > kReceiverSilentMs)
        return false;
    *report = m_report;
    report->ageMs = m_report.hasFix ? nowMs - m_fixMs : nowMs - m_lastHeardMs;
    return true;
}

void CGpsdReceiverState::Clear()
{
    m_report = GpsReport();
    m_heard = false;
}
