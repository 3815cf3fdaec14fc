#include "platform/gnss/CTrackBackend.h"

#include "platform/sys/Clock.h"

CTrackBackend::CTrackBackend(CGpsTrack track) : m_track(std::move(track)), m_openedTick(GetTickCount())
{
}

bool CTrackBackend::LatestReport(GpsReport* report)
{
    // Unsigned difference: correct across the tick count's wrap.
    uint32_t now = GetTickCount() - m_openedTick;
    const TrackPoint* point = m_track.PointAt(now);
    if (!point)
        return false;
    uint32_t age = now - point->timeMs;
    // After the track's last point the receiver falls silent, and is gone after a while like any other.
    if (age > kReceiverSilentMs)
        return false;
    report->hasFix = point->quality != 0;
    report->latitude = point->latitude;
    report->longitude = point->longitude;
    report->hdop = point->hdop;
    report->satellitesKnown = true;
    report->satellitesUsed = point->satellitesUsed;
    report->satellitesInView = point->satellitesInView;
    report->quality = point->quality;
    report->ageMs = age;
    return true;
}
