#include "netlog/COv2Export.h"

#include "netlog/CExportRules.h"
#include "netlog/NumberConversion.h"
#include "platform/base/LittleEndian.h"
#include "platform/sys/CodePage.h"

#include <algorithm>

namespace {

constexpr uint8_t kOv2SimplePoi = 2;
constexpr size_t kOv2NameLimit = 12; // longer names are cut to this many bytes

bool IsUtf8Continuation(char byte)
{
    return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}

// The name in the system code page, cut to the record's limit; in UTF-8 the cut goes back to the start of
// a character, so that no reader meets half of one.
std::string Ov2Name(WStringView name)
{
    std::string bytes = WideToMultiByte(CP_ACP, name);
    if (bytes.size() <= kOv2NameLimit)
        return bytes;
    size_t cut = kOv2NameLimit;
    if (GetACP() == CP_UTF8)
        while (cut > 0 && IsUtf8Continuation(bytes[cut]))
            --cut;
    bytes.resize(cut);
    return bytes;
}

} // namespace

void COv2Export::WriteOv2(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    // OV2 positions are never spread, so the positions need no counting.
    CExportRules(log, CExportRules::Unshifted(options), 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        const std::string name = Ov2Name(CExportRules::ExportName(r, options));
        // type, length, longitude, latitude, the name and its terminating zero
        uint8_t record[13 + kOv2NameLimit + 1] = {};
        const size_t length = 13 + name.size() + 1;
        record[0] = kOv2SimplePoi;
        PutI32LE(record + 1, static_cast<int32_t>(length));
        PutI32LE(record + 5, TruncateToInt32(r.longitude * 100000.0));
        PutI32LE(record + 9, TruncateToInt32(r.latitude * 100000.0));
        std::copy(name.begin(), name.end(), record + 13);
        out.write(reinterpret_cast<const char*>(record), static_cast<std::streamsize>(length));
    });
}
