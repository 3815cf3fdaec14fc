#pragma once
// The TomTom export: an OV2 points-of-interest file of one record per network. The layout is described
// in docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/ExportOptions.h"

#include <ostream>

class COv2Export {
public:
    static void WriteOv2(const CNetworkLog& log, std::ostream& out, const ExportOptions& options);
};
