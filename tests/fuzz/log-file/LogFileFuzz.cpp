// Feeds arbitrary bytes to the log file's load and merge as a file on disk, then writes the result in
// every format. Whatever was loaded must keep both indexes consistent, never exceed the complete records
// present, merge with itself without growing twice, and save to a file that loads back to the same
// records.
#include "netlog/CKmlExport.h"
#include "netlog/CNetworkLog.h"
#include "netlog/COv2Export.h"
#include "netlog/CWaypointExport.h"
#include "netlog/LogFileFormat.h"
#include "platform/sys/CodePage.h"
#include "tests/fuzz/FuzzCheck.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

WString InputPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("quendal-fuzz-" + std::to_string(::getpid()) + ".qdl")).string();
    return Utf8ToWide(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const WString path = InputPath();
    {
        FILE* file = std::fopen(WideToUtf8(path).c_str(), "wb");
        if (!file)
            return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CNetworkLog log;
    LogReadReport loaded = log.LoadFile(path);
    const size_t present = size < LogFile::kHeaderSize ? 0 : (size - LogFile::kHeaderSize) / LogFile::kRecordSize;
    CHECK(log.RecordCount() <= present);
    CHECK(loaded.recordsAdded + loaded.recordsSkipped == loaded.recordsRead);

    size_t walked = 0;
    log.ForEachRecord([&](const CNetworkRecord& r) {
        CNetworkRecord copy;
        CHECK(log.GetById(r.id, &copy) && std::equal(copy.bssid, copy.bssid + 6, r.bssid));
        CHECK(r.id < log.NextId() || log.NextId() == INT32_MAX);
        ++walked;
    });
    CHECK(walked == log.RecordCount());

    // A merge of the same file adds at most the records the load skipped for a repeated id (their MAC
    // addresses may be new); a second merge adds nothing.
    const size_t before = log.RecordCount();
    log.MergeFile(path);
    const size_t merged = log.RecordCount();
    CHECK(merged <= before + loaded.recordsSkipped);
    log.MergeFile(path);
    CHECK(log.RecordCount() == merged);

    std::ostringstream saved;
    log.WriteLogFile(saved);
    const ExportOptions options{size % 2 == 0, true, true, true, true};
    std::ostringstream sink;
    CKmlExport::WriteKml(log, sink, path, options);
    COv2Export::WriteOv2(log, sink, options);
    CWaypointExport::WriteOziWaypoints(log, sink, options);
    CWaypointExport::WriteGarminCsv(log, sink, options);
    CWaypointExport::WriteKismetCsv(log, sink, options);

    const std::string bytes = saved.str();
    FILE* file = std::fopen(WideToUtf8(path).c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    CNetworkLog again;
    again.LoadFile(path);
    CHECK(again.RecordCount() == log.RecordCount());
    std::ostringstream resaved;
    again.WriteLogFile(resaved);
    CHECK(resaved.str().size() == bytes.size());
    return 0;
}
