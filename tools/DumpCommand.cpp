// quendal-cli dump: one TAB-separated line per record of a log file, in file order: id, active,
// firstSeen, lastSeen, bestRssi, worstRssi, latitude, longitude, hdop, bssid, ssid, rssi, channel,
// infrastructureMode, security, and with --vendor the organisation the MAC address is registered to.
// Doubles are printed so that they read back to the same value.

#include "netlog/CVendorLookup.h"
#include "platform/base/COptionParser.h"
#include "platform/sys/CodePage.h"
#include "tools/CliCommand.h"
#include "tools/CliLogFile.h"
#include "tools/CliText.h"

#include <algorithm>
#include <cstdio>

namespace {

void PrintRecord(const CNetworkRecord& r, bool vendor)
{
    std::printf("%d\t%d\t%.17g\t%.17g\t%d\t%d\t%.17g\t%.17g\t%d\t%s\t%s\t%d\t%u\t%u\t%u", r.id, r.active ? 1 : 0,
                r.firstSeen, r.lastSeen, r.bestRssi, r.worstRssi, r.latitude, r.longitude, r.hdop,
                FormatBssid(r.bssid).c_str(), EscapeNameForCli(WStrFromBuffer(r.ssid, RECORD_SSID_UNITS)).c_str(),
                r.rssi, r.channel, r.infrastructureMode, r.security);
    if (vendor)
        std::printf("\t%s", EscapeNameForCli(Utf8ToWide(CVendorLookup::Installed().Vendor(r.bssid))).c_str());
    std::printf("\n");
}

int RunDump(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    const bool vendor = args.Flag("--vendor");
    CLogFileReader reader;
    std::string path;
    if (int failed = OpenLogArgument(&args, &reader, &path); failed != kExitOk)
        return failed;
    CNetworkRecord record;
    while (reader.Next(&record))
        PrintRecord(record, vendor);
    if (vendor && !CVendorLookup::Installed().Warning().empty())
        std::fprintf(stderr, "quendal-cli: warning: %s\n", CVendorLookup::Installed().Warning().c_str());
    if (reader.RecordsRead() < static_cast<uint32_t>(std::max(reader.HeaderCount(), 0)))
        std::fprintf(stderr, "quendal-cli: warning: %s: ends after %u of the %d records its header announces\n",
                     path.c_str(), reader.RecordsRead(), reader.HeaderCount());
    return kExitOk;
}

const CliCommand kDumpCommand("dump", "LOG.qdl [--vendor]",
                              "print every record of a log file as one TAB-separated line (--vendor: and the "
                              "maker of its MAC address)",
                              RunDump);

} // namespace
