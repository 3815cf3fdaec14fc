#pragma once
// The line-based waypoint exports: OziExplorer waypoints, a Garmin/Magellan/Navigon CSV and a Kismet
// CSV network list, single-byte text in the system code page with CR LF line ends. The layouts are
// described in docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/ExportOptions.h"

#include <ostream>
#include <string>

class CWaypointExport {
public:
    static void WriteOziWaypoints(const CNetworkLog& log, std::ostream& out, const ExportOptions& options);
    static void WriteGarminCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options);
    static void WriteKismetCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options);

    // The OziExplorer background colour, red + 256 green + 65536 blue, its components not clamped, in
    // 32-bit arithmetic.
    static int32_t OziBackground(const CNetworkRecord& record);

    // "Sun Mar 01 14:05:09 2009;" for an OLE date; a bare ";" (an empty field) for a value that names
    // no calendar time.
    static std::string KismetTime(double oleDate);
};
