#include "netlog/CExportRules.h"

#include "netlog/CPositionCounter.h"
#include "netlog/TextFormat.h"
#include "platform/base/Utf16.h"

#include <cmath>
#include <optional>

namespace {

// A latitude or longitude of 0.0 means no position. So does a coordinate that is no number on the earth,
// which only a damaged log file holds: NaN, an infinity, or beyond 90 or 180 degrees would reach the
// exports as text that their readers reject, or as hundreds of digits.
bool HasPosition(const CNetworkRecord& record)
{
    return record.latitude != 0.0 && record.longitude != 0.0 && std::fabs(record.latitude) <= 90.0 &&
           std::fabs(record.longitude) <= 180.0;
}

} // namespace

CExportRules::CExportRules(const CNetworkLog& log, const ExportOptions& options, double shiftStep)
    : m_log(log), m_options(options), m_shiftStep(shiftStep)
{
}

bool CExportRules::PassesExportFilter(const CNetworkRecord& record, const ExportOptions& options)
{
    bool chosen;
    if (record.security == 0)
        chosen = options.exportOpen;
    else if (record.security == 3 || record.security == 6)
        chosen = options.exportWpa;
    else
        chosen = options.exportWep;
    return chosen && HasPosition(record);
}

WString CExportRules::Ssid(const CNetworkRecord& record)
{
    return WStrFromBuffer(record.ssid, RECORD_SSID_UNITS - 1);
}

WString CExportRules::ExportName(const CNetworkRecord& record, const ExportOptions& options)
{
    WString name = Ssid(record);
    if (options.fullName || name.size() <= 1)
        return name;
    return name.substr(0, StartsSurrogatePair(name, 0) ? 2 : 1);
}

ExportOptions CExportRules::Unshifted(ExportOptions options)
{
    options.shiftIdentical = false;
    return options;
}

const char* CExportRules::SecurityName(uint32_t security)
{
    switch (security) {
    case 0:
        return "Open";
    case 3:
        return "WPA";
    case 6:
        return "WPA2";
    default:
        return "WEP";
    }
}

bool CExportRules::HasHiddenName(const CNetworkRecord& record)
{
    std::string standIn = "NoName-";
    for (BYTE byte : record.bssid)
        AppendHexByte(standIn, byte);
    const WString name = Ssid(record);
    return name.empty() || name == WString(standIn.begin(), standIn.end());
}

double CExportRules::ShiftedLatitude(double latitude, double step, uint32_t sameSpot, uint32_t before)
{
    return latitude + step * (static_cast<double>(sameSpot) - 1.0) - 2.0 * step * static_cast<double>(before);
}

// The spread counts every record of the log at a position, also those the filter leaves out, so one
// pass counts the positions and the export's pass takes them in the same walk order.
void CExportRules::ForEachExported(const std::function<void(const CNetworkRecord&, double)>& write) const
{
    std::optional<CPositionCounter> spots;
    if (m_options.shiftIdentical) {
        spots.emplace(m_log.RecordCount());
        m_log.ForEachRecord([&](const CNetworkRecord& r) {
            if (HasPosition(r))
                spots->Count(r.latitude, r.longitude);
        });
    }
    m_log.ForEachRecord([&](const CNetworkRecord& r) {
        double latitude = r.latitude;
        if (spots && HasPosition(r)) {
            uint32_t sameSpot = 0;
            uint32_t before = 0;
            spots->Take(&sameSpot, &before);
            latitude = ShiftedLatitude(r.latitude, m_shiftStep, sameSpot, before);
        }
        if (PassesExportFilter(r, m_options))
            write(r, latitude);
    });
}
