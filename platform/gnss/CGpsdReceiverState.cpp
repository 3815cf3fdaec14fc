/*
 * Folds gpsd messages into one running report and dates it when asked. Fix messages set the fix
 * and its quality, Sky messages the satellite counts and HDOP, and both renew the last-heard time.
 * Apply and Report must be given times from the same clock, and callers on different threads must
 * hold a lock around them.
 */
#include "platform/gnss/CGpsdReceiverState.h"

#include <gps.h>

#include <algorithm>
#include <cmath>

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

void CGpsdReceiverState::Apply(const GpsdMessage& message, uint32_t receivedMs)
{
    if (message.kind == GpsdMessage::Kind::Other)
        return;
    m_heard = true;
    m_lastHeardMs = receivedMs;
    if (message.kind == GpsdMessage::Kind::Fix) {
        bool hasFix = message.mode >= MODE_2D && message.hasPosition && IsPosition(message.latitude, message.longitude);
        m_report.hasFix = hasFix;
        m_report.quality = hasFix ? FixQuality(message.status) : 0;
        // Without a fix the old coordinates stay in m_report, so readers must check hasFix first.
        if (hasFix) {
            m_report.latitude = message.latitude;
            m_report.longitude = message.longitude;
            m_fixMs = receivedMs;
        }
        return;
    }
    if (message.hasSatellites) {
        m_report.satellitesKnown = true;
        m_report.satellitesUsed = SatelliteCount(message.satellitesUsed);
        m_report.satellitesInView = SatelliteCount(message.satellitesInView);
    }
    double hdop = message.hdop;
    // NaN fails both comparisons and becomes 0.0, which FillGpsPosition treats as no HDOP.
    m_report.hdop = hdop > 0.0 && hdop < 100.0 ? static_cast<float>(hdop) : 0.0f;
}

bool CGpsdReceiverState::ApplyMessage(std::string_view json, uint32_t receivedMs)
{
    GpsdMessage message;
    if (!ReadGpsdMessage(json, &message))
        return false;
    Apply(message, receivedMs);
    return true;
}

bool CGpsdReceiverState::Report(uint32_t nowMs, GpsReport* report) const
{
    // Unsigned subtraction survives the clock's wrap: heard at 4294967290 and asked at 10 gives 16
    // ms.
    if (!m_heard || nowMs - m_lastHeardMs > kReceiverSilentMs)
        return false;
    *report = m_report;
    // Sky messages do not renew m_fixMs, so a fix keeps ageing while they arrive.
    report->ageMs = m_report.hasFix ? nowMs - m_fixMs : nowMs - m_lastHeardMs;
    return true;
}

void CGpsdReceiverState::Clear()
{
    m_report = GpsReport();
    m_heard = false;
}
