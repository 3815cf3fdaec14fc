// quendal-cli decode: decodes a BSSID list as a driver returns it (NumberOfItems, then the entries) and
// prints one line per network: bssid, then TAB-separated ssid, rssi, channel, infrastructure mode and
// security.

#include "platform/base/COptionParser.h"
#include "platform/sys/RegularFile.h"
#include "platform/wlan/NdisLayout.h"
#include "tools/CliCommand.h"
#include "tools/CliText.h"
#include "wifi/CBssidListDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// No list the adapter reads is larger than its largest query; a file larger than that is no driver
// answer.
constexpr size_t kMaxListBytes = kMaxListRequestSize;

bool ReadList(const std::string& path, std::vector<BYTE>* bytes, std::string* error)
{
    std::string text;
    FileReadStatus status = ReadRegularFile(path, kMaxListBytes, &text);
    if (status != FileReadStatus::Read) {
        *error = path + ": " + FileReadProblem(status, kMaxListBytes, errno) +
                 (status == FileReadStatus::TooLarge ? ", not a driver's list" : "");
        return false;
    }
    bytes->assign(text.begin(), text.end());
    return true;
}

int RunDecode(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    std::optional<long long> capacity = args.Number("--capacity", 0, 100000);
    std::vector<std::string> files = args.Positional(1, 1);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    std::vector<BYTE> list;
    std::string error;
    if (!ReadList(files[0], &list, &error))
        return CliFail(kExitFile, error);
    // As many entries as the scan cycle reads, unless --capacity says otherwise; no more than the
    // list's bytes can hold.
    const size_t fit = list.size() / kEntryFixedSize;
    std::vector<ScanEntry> entries(std::min(static_cast<size_t>(capacity.value_or(kMaxListEntries)), fit));
    size_t count = CBssidListDecoder::DecodeAll(list.data(), list.size(), entries.data(), entries.size());
    for (size_t i = 0; i < count; ++i) {
        const ScanEntry& entry = entries[i];
        std::printf("%s\t%s\t%d\t%u\t%u\t%u\n", FormatBssid(entry.bssid).c_str(),
                    EscapeNameForCli(WStrFromBuffer(entry.ssid, SCAN_SSID_CHARS)).c_str(), entry.rssi, entry.channel,
                    entry.infrastructureMode, entry.security);
    }
    return kExitOk;
}

const CliCommand kDecodeCommand("decode", "FILE [--capacity N]",
                                "decode a raw BSSID list and print one TAB-separated line per network", RunDecode);

} // namespace
