/*
 * Answers what the simulated surroundings look like at a time t, purely from the public lists; the
 * queries change nothing, so they may come in any order. NetworksAt filters with InRange, then
 * interpolates the signal with SignalAt and encodes it with RssiField. Both bounds of a window
 * count as inside.
 */
#include "platform/wlan/CScenario.h"

const CScenario::Adapter* CScenario::FindAdapter(const WString& name) const
{
    for (const Adapter& adapter : adapters)
        if (adapter.name == name)
            return &adapter;
    return nullptr;
}

bool CScenario::Fails(Request request, const WString& adapter, uint32_t t) const
{
    for (const Failure& failure : failures)
        if (failure.request == request && (failure.adapter.empty() || failure.adapter == adapter) &&
            failure.window.Contains(t))
            return true;
    return false;
}

const CScenario::Association* CScenario::AssociationAt(const WString& adapter, uint32_t t) const
{
    // The first match in list order wins when windows overlap.
    for (const Association& association : associations)
        if (association.adapter == adapter && association.window.Contains(t))
            return &association;
    return nullptr;
}

bool CScenario::InRange(const Network& network, uint32_t t)
{
    // Rejecting an empty signal here is what lets SignalAt read front() unchecked, so InRange has
    // to come first.
    if (!network.window.Contains(t) || network.signal.empty())
        return false;
    if (network.signal.size() == 1)
        return true;
    return t >= network.signal.front().first && t <= network.signal.back().first;
}

int32_t CScenario::SignalAt(const Network& network, uint32_t t)
{
    const auto& keys = network.signal;
    if (t <= keys.front().first)
        return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first)
            continue;
        int64_t t0 = keys[i - 1].first, t1 = keys[i].first;
        int64_t s0 = keys[i - 1].second, s1 = keys[i].second;
        if (t1 == t0)
            return static_cast<int32_t>(s1);
        int64_t span = t1 - t0;
        // From (0, -60) to (1000, -50) at t = 250 the offset is 2500 and the step (2500 + 500) /
        // 1000 = 3, giving -57; the mirrored fall from -50 to -60 gives -53.
        int64_t offset = (s1 - s0) * (static_cast<int64_t>(t) - t0);
        // Rounded to the nearest dBm, halves away from zero, so a rise and a fall look alike.
        int64_t step = offset >= 0 ? (offset + span / 2) / span : -((-offset + span / 2) / span);
        return static_cast<int32_t>(s0 + step);
    }
    return keys.back().second;
}

uint32_t CScenario::RssiField(int32_t dbm, bool rssi16)
{
    if (!rssi16)
        return static_cast<uint32_t>(dbm);
    // -60 becomes 0xFFC4 and then 0xFFC40000.
    return static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(dbm))) << 16;
}

std::vector<WlanBss> CScenario::NetworksAt(uint32_t t) const
{
    std::vector<WlanBss> list;
    for (const Network& network : networks) {
        if (!InRange(network, t))
            continue;
        // Works on a copy, so the scenario's own entry keeps its values for the next query.
        WlanBss bss = network.bss;
        bss.signalDbm = SignalAt(network, t);
        bss.rssiField = RssiField(bss.signalDbm, network.rssi16);
        list.push_back(std::move(bss));
    }
    return list;
}
