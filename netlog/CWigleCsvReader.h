#pragma once
// Reads a WiGLE CSV file, as the WiGLE app (every 1.x version) and our own export write it: a first line
// starting "WigleWifi-", a line of column names, then one row per network heard once. Columns are found by
// name, so the versions' different sets all read; WIFI rows become sightings, rows of other radios are
// counted and skipped. The layout is described in docs/merge-and-upload.md.

#include "netlog/CNetworkSightings.h"
#include "netlog/CsvReadReport.h"

#include <string>
#include <string_view>

class CWigleCsvReader {
public:
    // True when text (after a byte order mark) starts as a WiGLE CSV file does.
    static bool IsWigleCsv(std::string_view text);

    // Reads every row of text into sightings. fileName names the file in the trace lines of skipped rows.
    static CsvReadReport Read(std::string_view text, const std::string& fileName, CNetworkSightings* sightings);

    // The log's security and type from an AuthMode text such as "[WPA2-PSK-CCMP][ESS]".
    static uint32_t SecurityOfAuthMode(std::string_view authMode);
    static uint32_t ModeOfAuthMode(std::string_view authMode);
};
