#pragma once
// Reads what `quendal-cli dump` prints of a log file: one TAB-separated line per network.

#include <map>
#include <sstream>
#include <string>
#include <vector>

// The first-seen date of each network of the dump, by MAC address, as the dump prints them.
inline std::map<std::string, std::string> FirstSeenByMac(const std::string& dump)
{
    std::map<std::string, std::string> seen;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() > 10)
            seen[fields[9]] = fields[2];
    }
    return seen;
}
