#pragma once
// What a reader of another mapper's CSV file (WiGLE, airodump-ng) made of it. A file that is not of its
// format is refused as a whole (problem set); within one, a row that cannot be read is skipped and counted.

#include <cstdint>
#include <string>

struct CsvReadReport {
    std::string problem;        // empty when the file was read; otherwise why it was refused
    uint32_t networkRows = 0;   // Wi-Fi rows taken
    uint32_t otherKindRows = 0; // rows of other radios (Bluetooth, cell towers), skipped
    uint32_t badRows = 0;       // rows that could not be read, skipped
    uint32_t networks = 0;      // distinct MAC addresses among the rows taken
};
