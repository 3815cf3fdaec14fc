#pragma once
// What gpsd has told of the receiver, folded from its reports in the order they arrived. Pure: the
// reader hands it each report and the time it came, and asks for the state at a later time, so tests
// drive it with gpsd's own JSON and no socket.

#include "platform/gnss/GpsReport.h"

#include <memory>
#include <string_view>

struct gps_data_t;

class CGpsdReceiverState {
public:
    // gpsd's longest report; anything longer is not one of its reports.
    static constexpr size_t kMaxMessageBytes = 8192;

    CGpsdReceiverState();
    ~CGpsdReceiverState();

    // Unpacks one JSON report of gpsd into data, with data.set saying what it carried. False for text that
    // is not one: empty, too long, not well-formed JSON (which can send libgps's parser into an endless
    // loop, so it never reaches it) or not understood by libgps.
    static bool Unpack(std::string_view json, gps_data_t* data);

    // Folds one unpacked report into the state.
    void Apply(const gps_data_t& data, uint32_t receivedMs);

    // Unpack and Apply.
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
    std::unique_ptr<gps_data_t> m_scratch; // for ApplyMessage; gpsd's structure is large
};
