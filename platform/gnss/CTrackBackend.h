#pragma once
// The sim backend: replays a track on the platform clock, its time 0 being the moment it was opened.

#include "platform/gnss/CGpsTrack.h"
#include "platform/gnss/IGpsBackend.h"

class CTrackBackend final : public IGpsBackend {
public:
    // Starts the replay now (GetTickCount).
    explicit CTrackBackend(CGpsTrack track);

    bool LatestReport(GpsReport* report) override;

private:
    CGpsTrack m_track;
    uint32_t m_openedTick;
};
