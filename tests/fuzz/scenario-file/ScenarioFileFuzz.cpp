// Feeds arbitrary bytes to the scenario parser: it must refuse with "FILE:LINE: reason" for a line the
// input has, or accept a scenario that the simulated driver can play: every adapter's network list,
// packed into the driver's list layout, must decode back to as many entries as were packed.

#include "platform/wlan/CBssidListWriter.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/NdisLayout.h"
#include "wifi/CBssidListDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckRefusal(std::string_view text, const std::string& error)
{
    const std::string_view prefix = "fuzz.scn:";
    if (!error.starts_with(prefix))
        std::abort();
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const size_t line = std::strtoul(error.c_str() + prefix.size(), nullptr, 10);
    if (line < 1 || line > lines)
        std::abort();
}

void CheckPlayable(CScenario scenario)
{
    CSimBackend backend(std::move(scenario));
    LONG error = 0;
    std::vector<WString> adapters;
    if (!backend.OpenAdapterList(&error) || !backend.ListAdapters(&adapters, &error))
        return;
    std::vector<BYTE> bytes(kBssidListRequestSize - kOidRequestDataOffset);
    std::vector<ScanEntry> entries(bytes.size() / kEntryFixedSize + 1);
    for (const WString& adapter : adapters) {
        std::vector<WlanBss> list;
        if (!backend.QueryBssidList(adapter, &list, &error))
            continue;
        const size_t used = CBssidListWriter::Write(list, bytes.data(), bytes.size());
        if (used > bytes.size())
            std::abort();
        const size_t packed = used >= kListFirstEntryOffset ? GetU32LE(bytes.data() + kListItemsOffset) : 0;
        if (CBssidListDecoder::DecodeAll(bytes.data(), used, entries.data(), entries.size()) != packed)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CScenario scenario;
    std::string error;
    if (CScenarioParser::Parse(text, "fuzz.scn", &scenario, &error))
        CheckPlayable(std::move(scenario));
    else
        CheckRefusal(text, error);
    return 0;
}
