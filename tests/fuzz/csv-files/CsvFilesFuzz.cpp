// Feeds arbitrary bytes to the readers of other mappers' CSV files (WiGLE, airodump-ng). Every row must
// be taken, skipped as another radio's or counted as bad; the networks must be distinct, with names that
// fit the record and signals within what a radio reports; and merging them into a log twice must add
// nothing the second time.
#include "netlog/CAirodumpCsvReader.h"
#include "netlog/CNetworkLog.h"
#include "netlog/CNetworkSightings.h"
#include "netlog/CWigleCsvReader.h"
#include "netlog/CsvFields.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

void CheckRecords(const CNetworkSightings& sightings, const CsvReadReport& report)
{
    CHECK(report.networks == sightings.Records().size());
    CHECK(report.networks <= report.networkRows);
    std::set<uint64_t> macs;
    for (const CNetworkRecord& r : sightings.Records()) {
        uint64_t key = 0;
        for (BYTE b : r.bssid)
            key = key << 8 | b;
        CHECK(macs.insert(key).second);
        CHECK(r.ssid[RECORD_SSID_UNITS - 1] == 0);
        CHECK(r.bestRssi >= r.worstRssi);
        CHECK(r.worstRssi >= CsvFields::kMinRssi && r.bestRssi <= CsvFields::kMaxRssi);
        CHECK(r.firstSeen <= r.lastSeen);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool wigle : {true, false}) {
        CNetworkSightings sightings;
        const CsvReadReport report = wigle ? CWigleCsvReader::Read(text, "fuzz.csv", &sightings)
                                           : CAirodumpCsvReader::Read(text, "fuzz.csv", &sightings);
        if (!(wigle ? CWigleCsvReader::IsWigleCsv(text) : CAirodumpCsvReader::IsAirodumpCsv(text)))
            CHECK(!report.problem.empty());
        CheckRecords(sightings, report);
        CNetworkLog log;
        const LogReadReport first = log.MergeRecords(sightings.Records());
        CHECK(first.recordsAdded == sightings.Records().size());
        const LogReadReport again = log.MergeRecords(sightings.Records());
        CHECK(again.recordsAdded == 0 && log.RecordCount() == sightings.Records().size());
    }
    return 0;
}
