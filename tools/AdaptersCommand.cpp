// quendal-cli adapters: the wireless adapters as the adapter class finds them, on the backend --wlan
// chooses.

#include "platform/base/COptionParser.h"
#include "platform/base/WString.h"
#include "tools/CliCommand.h"
#include "tools/CliText.h"
#include "wifi/CWifiLurvane.h"

#include <cstdio>

namespace {

int RunAdapters(const std::vector<std::string>& arguments)
{
    COptionParser args(arguments);
    args.Positional(0, 0);
    if (args.HasError())
        return CliFail(kExitUsage, args.Error());
    WCHAR list[1024];
    // In bytes, not characters. GetAdapters cuts a list that does not fit and still reports
    // success, so at most 1023 characters are printed.
    DWORD size = sizeof list;
    if (!theAdapter.GetAdapters(list, &size))
        return CliFail(kExitFile, "the adapter names cannot be read");
    // The names come from the system, so they are escaped before they reach the terminal.
    std::printf("%s\n", EscapeNameForCli(WStrFromBuffer(list, std::size(list))).c_str());
    return kExitOk;
}

// Nothing here calls RunAdapters directly; this object carries it together with the name and help
// text.
const CliCommand kAdaptersCommand("adapters", "[--wlan nl80211|sim:FILE|pcap:FILE|monitor:IFACE]",
                                  "print the wireless adapters, joined by commas, as the program lists them",
                                  RunAdapters);

} // namespace
