#pragma once
// What gpsd has told of the receiver, folded from its reports in the order they arrived. Pure: the
// reader hands it each report and the time it came, and asks for the state at a later time, so tests
// drive it with gpsd's own JSON and no socket.

#include "platform/gnss/GpsReport.h"
#include "platform/gnss/GpsdMessage.h"

#include <string_view>

class CGpsdReceiverState {
public:
    // Folds one report into the state; reports of other classes carry nothing of the receiver.
    void Apply(const GpsdMessage& message, uint32_t receivedMs);

    // Reads one line of gpsd's JSON and applies it; false (and the state unchanged) when it is no report.
    bool ApplyMessage(std::string_view json, uint32_t receivedMs);

    // The receiver at nowMs; false when nothing was heard from it for kReceiverSilentMs.
    bool Report(uint32_t nowMs, GpsReport* report) const;

    // Forgets the receiver: gpsd went away.
    void Clear();

private:
    GpsReport m_report; // ageMs unused: ages are taken from the times below
    bool m_heard = false;
    uint32_t m_lastHeardMs = 0;
    uint32_t m_fixMs = 0;
};
