#include "netlog/CLogFileWriter.h"

#include "netlog/CNetworkLog.h"
#include "netlog/LogFileFormat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void CLogFileWriter::Write(const CNetworkLog& log, std::ostream& out)
{
    // The count is the number of records that follow; it equals the next id in every log built by merges,
    // and stays truthful after a file with gaps in its ids was loaded.
    uint8_t header[LogFile::kHeaderSize];
    LogFile::EncodeHeader(static_cast<int32_t>(log.RecordCount()), header);
    out.write(reinterpret_cast<const char*>(header), sizeof(header));

    // The records go out in blocks, a few thousand at a time, instead of one small write each.
    constexpr size_t kBlockRecords = 4096;
    std::vector<uint8_t> block(std::min(kBlockRecords, log.RecordCount()) * LogFile::kRecordSize);
    size_t used = 0;
    auto flush = [&] {
        if (used == 0)
            return;
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(used));
        used = 0;
    };
    log.ForEachRecord([&](const CNetworkRecord& r) {
        LogFile::EncodeRecord(r, block.data() + used);
        used += LogFile::kRecordSize;
        if (used == block.size())
            flush();
    });
    flush();
}
