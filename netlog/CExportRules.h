#pragma once
// The rules every waypoint export shares: which records are written, the name written for each, and
// how records at one identical position are spread apart.

#include "netlog/CNetworkLog.h"
#include "netlog/ExportOptions.h"
#include "platform/base/WString.h"

#include <functional>

// The shift steps: single-precision constants widened to double.
constexpr double kKmlShiftStep = 7e-6f;
constexpr double kWaypointShiftStep = 1.5e-5f;

class CExportRules {
public:
    // shiftStep applies only when options.shiftIdentical is set.
    CExportRules(const CNetworkLog& log, const ExportOptions& options, double shiftStep);

    // Chosen by the security options, and only with a position: a latitude and a longitude that are not
    // 0.0, and numbers within 90 and 180 degrees.
    static bool PassesExportFilter(const CNetworkRecord& record, const ExportOptions& options);

    // The record's whole name.
    static WString Ssid(const CNetworkRecord& record);

    // The name to write, before the writer's conversion and replacements: the whole name, or only its
    // first character (a surrogate pair counts as one) when fullName is off.
    static WString ExportName(const CNetworkRecord& record, const ExportOptions& options);

    // The options of a format that writes every position as it was taken, shared spots not spread.
    static ExportOptions Unshifted(ExportOptions options);

    // "Open", "WEP", "WPA" or "WPA2", by the security classes of the filter.
    static const char* SecurityName(uint32_t security);

    // True when the network hides its name: an empty name, or the stand-in the decoder makes of its MAC
    // address ("NoName-001a2b3c4d5e").
    static bool HasHiddenName(const CNetworkRecord& record);

    // The latitude of the record taken before of sameSpot records at its position, in walk order.
    static double ShiftedLatitude(double latitude, double step, uint32_t sameSpot, uint32_t before);

    // Calls write(record, latitude) for every record that passes the filter, in walk order, with the
    // latitude to write.
    void ForEachExported(const std::function<void(const CNetworkRecord&, double latitude)>& write) const;

private:
    const CNetworkLog& m_log;
    ExportOptions m_options;
    double m_shiftStep;
};
