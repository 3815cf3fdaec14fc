#pragma once
// Reads the CSV file that airodump-ng writes (--output-format csv): its access point section, from the
// line of column names that starts "BSSID, First time seen" to the empty line before the station section.
// airodump-ng writes names unquoted, so a name is everything between the ID-length column and the last
// column (Key), commas included. The layout is described in docs/merge-and-upload.md.

#include "netlog/CNetworkSightings.h"
#include "netlog/CsvReadReport.h"

#include <string>
#include <string_view>

class CAirodumpCsvReader {
public:
    // True when the first line that is not empty (after a byte order mark) is the access points' header.
    static bool IsAirodumpCsv(std::string_view text);

    // Reads the access points of text into sightings, one at the first and one at the last time seen.
    static CsvReadReport Read(std::string_view text, const std::string& fileName, CNetworkSightings* sightings);

    // The log's security from the Privacy column ("OPN", "WEP", "WPA", "WPA2", "WPA3 WPA2", "OWE" ...).
    static uint32_t SecurityOfPrivacy(std::string_view privacy);
};
