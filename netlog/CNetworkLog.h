#pragma once
// The log of every network seen since it was last cleared or loaded, with its merge of each scan and of
// files, its display order and its exports; CLogFileWriter writes its file, CAutosave saves it. One
// global instance, theNetworkLog.
//
// Storage: the records live in a store in the order they were added (their slot), where they never
// move; the indexes hold slots. The id index is 17 chains, bucket (unsigned id >> 4) % 17, a new record
// at the head of its chain; walking it bucket 0 to 16, each chain head to tail, is the order of the
// display groups, the log file and every export. Lookups by id and by MAC address go through flat hash
// indexes.

#include "netlog/CIdIndex.h"
#include "netlog/CNetworkRecord.h"
#include "netlog/CRecordStore.h"
#include "netlog/CSlotIndex.h"
#include "netlog/ExportFormat.h"
#include "netlog/ExportOptions.h"
#include "netlog/HugePageAllocator.h"
#include "netlog/LogReadReport.h"
#include "platform/base/CMutex.h"
#include "platform/base/ThreadSafety.h"
#include "platform/base/WString.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "wifi/ScanEntry.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

class CLogFileReader;

class CNetworkLog {
public:
    static constexpr size_t kIdBuckets = 17;
    // The records of a merged file looked up at once: enough that the lookups go region by region
    // through the MAC index of a log of a few million records.
    static constexpr size_t kMergeChunk = size_t(1) << 18;

    CNetworkLog() = default;
    CNetworkLog(const CNetworkLog&) = delete;
    CNetworkLog& operator=(const CNetworkLog&) = delete;

    // Marks every record inactive, polls the GPS unless it is off, and updates or creates one record
    // per entry; a new open network plays the sound.
    void MergeScan(const ScanEntry* entries, int count) QUENDAL_EXCLUDES(m_lock);

    // The records that pass the hide filters, the active ones first, each group in walk order.
    void RebuildDisplayOrder(int* rowCount, int* activeCount) QUENDAL_EXCLUDES(m_lock);

    // Copies of one record; false (record untouched) when there is none.
    bool GetRow(int row, CNetworkRecord* record) const QUENDAL_EXCLUDES(m_lock);
    bool GetById(int32_t id, CNetworkRecord* record) const QUENDAL_EXCLUDES(m_lock);

    // Deletes every record; the next new one gets id 0. The GPS weights are kept.
    void Clear() QUENDAL_NO_THREAD_SAFETY_ANALYSIS;

    // Writes the log to path as the file type that the file name's final extension and filterIndex choose
    // (1 log, 2 KML, 3 OziExplorer, 4 Garmin CSV, 5 Kismet CSV, 6 OV2): one path, one file. False when
    // they choose no type, the log is empty, or the file could not be written; *failure, when given, then
    // says why the file could not be written, and stays empty otherwise.
    bool SaveOrExport(WStringView path, int filterIndex, bool fullName, bool shiftIdentical, bool exportOpen,
                      bool exportWep, bool exportWpa, WriteFailure* failure = nullptr) const;

    // Writes the log to path as format, through a temporary file that replaces the target only when
    // complete. An empty log writes nothing. True when the file was written; *failure as above.
    bool ExportAs(WStringView path, ExportFormat format, const ExportOptions& options,
                  WriteFailure* failure = nullptr) const;

    // Replace (after the caller's Clear) and merge with a log file whose path contains ".qdl" in any
    // case.
    LogReadReport LoadFile(WStringView path) QUENDAL_EXCLUDES(m_lock);
    LogReadReport MergeFile(WStringView path) QUENDAL_EXCLUDES(m_lock);

    // Merges records that a reader of another mapper's file made, as MergeFile merges a log file's: a new
    // MAC address gets the next free id, a known one takes the record as a whole when its best signal is
    // stronger. recordsRead counts them, recordsAdded the new ones.
    LogReadReport MergeRecords(std::span<const CNetworkRecord> records) QUENDAL_EXCLUDES(m_lock);

    // The native log file's bytes (CLogFileWriter), for SaveOrExport and for tests.
    void WriteLogFile(std::ostream& out) const;

    // Adds a record as it stands, under its own id and MAC address; false when either is taken or
    // memory runs out.
    bool InsertRecord(const CNetworkRecord& record) QUENDAL_EXCLUDES(m_lock);

    size_t RecordCount() const QUENDAL_NO_THREAD_SAFETY_ANALYSIS { return m_records.Size(); }
    int32_t NextId() const QUENDAL_NO_THREAD_SAFETY_ANALYSIS { return m_nextId; }

    // Calls visit(const CNetworkRecord&) for every record in walk order. The lock is not taken: the
    // save and the exports read the records directly on the UI thread.
    template <typename Visit> void ForEachRecord(Visit&& visit) const QUENDAL_NO_THREAD_SAFETY_ANALYSIS
    {
        for (const std::vector<uint32_t>& chain : m_idChains)
            for (auto slot = chain.rbegin(); slot != chain.rend(); ++slot)
                visit(m_records[*slot]);
    }

    // Calls visit(const CNetworkRecord&) for every record in storage order: the cheapest pass over the
    // log, for work that needs no particular order.
    template <typename Visit> void ForEachStoredRecord(Visit&& visit) const QUENDAL_NO_THREAD_SAFETY_ANALYSIS
    {
        m_records.ForEach(visit);
    }

private:
    void ClearActiveFlags() QUENDAL_REQUIRES(m_lock);
    void PollGps(int32_t scanSpeed) QUENDAL_REQUIRES(m_lock);
    void InterpolatePositions() QUENDAL_REQUIRES(m_lock);
    void InterpolateHdop() QUENDAL_REQUIRES(m_lock);
    void MergeEntry(const ScanEntry& entry, bool hidePeer, bool soundOff) QUENDAL_REQUIRES(m_lock);
    void UpdateRecord(uint32_t slot, const ScanEntry& entry) QUENDAL_REQUIRES(m_lock);
    void AddRecord(const ScanEntry& entry, bool hidePeer, bool soundOff) QUENDAL_REQUIRES(m_lock);
    void ApplyPositionRule(uint32_t slot) QUENDAL_REQUIRES(m_lock);
    bool MakeRoomForOne(int32_t id) QUENDAL_REQUIRES(m_lock);
    uint32_t AppendRecord(const CNetworkRecord& record) QUENDAL_REQUIRES(m_lock);
    void StoreRecord(const CNetworkRecord& record) QUENDAL_REQUIRES(m_lock);
    void AppendClaimed(const CNetworkRecord& record) QUENDAL_REQUIRES(m_lock);
    bool RoomForNewId() QUENDAL_REQUIRES(m_lock);
    void RaiseNextId(int32_t id) QUENDAL_REQUIRES(m_lock);
    void SyncDisplayFlags(uint32_t slot) QUENDAL_REQUIRES(m_lock);
    bool InsertLocked(const CNetworkRecord& record) QUENDAL_REQUIRES(m_lock);
    void ReadRecords(CLogFileReader* reader, bool merge, LogReadReport* report) QUENDAL_REQUIRES(m_lock);
    template <typename Visit>
    void ForEachFileBlock(CLogFileReader* reader, size_t limit, Visit&& visit) QUENDAL_REQUIRES(m_lock);
    template <typename Visit>
    void ForEachFileRecord(CLogFileReader* reader, size_t limit, Visit&& visit) QUENDAL_REQUIRES(m_lock);
    bool LoadIntoEmpty(CLogFileReader* reader, LogReadReport* report) QUENDAL_REQUIRES(m_lock);
    bool IndexLoaded(std::span<const int32_t> ids, std::span<const uint64_t> macs) QUENDAL_REQUIRES(m_lock);
    void ReinsertInOrder(LogReadReport* report) QUENDAL_REQUIRES(m_lock);
    bool MergeIntoLog(CLogFileReader* reader, LogReadReport* report) QUENDAL_REQUIRES(m_lock);
    bool MakeRoomForNew(std::span<const uint64_t> newMacs) QUENDAL_REQUIRES(m_lock);
    void MergeChunk(std::span<const uint8_t> bytes, LogReadReport* report) QUENDAL_REQUIRES(m_lock);
    void MergeFound(std::span<const uint8_t> bytes, std::span<const uint32_t> matched, LogReadReport* report)
        QUENDAL_REQUIRES(m_lock);
    void IndexAdded(std::span<const uint64_t> newMacs, int32_t firstId) QUENDAL_REQUIRES(m_lock);
    void MergeFileRecord(const CNetworkRecord& record, LogReadReport* report) QUENDAL_REQUIRES(m_lock);
    void MergeInto(uint32_t slot, const CNetworkRecord& record) QUENDAL_REQUIRES(m_lock);
    LogReadReport ReadFile(WStringView path, bool merge) QUENDAL_EXCLUDES(m_lock);

    // Held for the whole of MergeScan, of RebuildDisplayOrder's walk, of GetRow, GetById and InsertRecord,
    // and of a load or a merge of a file; never across a call that could come back into the log. Clear,
    // the save, the exports and the autosaves run without it: everything runs on the UI thread, so
    // nothing contends with them. The annotations say the same, and scripts/check-thread-safety has
    // clang check them: the members it guards, the helpers that need it held (QUENDAL_REQUIRES), the
    // calls that take it (QUENDAL_EXCLUDES), and the few that read without it on purpose.
    mutable CMutex m_lock;
    CRecordStore m_records QUENDAL_GUARDED_BY(m_lock);
    // Per slot, what the display order needs of a record (DisplayFlag bits), kept in step with its
    // active, security and infrastructureMode fields: the rebuild after every tick then reads one byte
    // per record instead of a record each.
    std::vector<uint8_t> m_displayFlags QUENDAL_GUARDED_BY(m_lock);
    std::array<std::vector<uint32_t>, kIdBuckets>
        m_idChains QUENDAL_GUARDED_BY(m_lock); // slots, tail first: the head is the back
    CIdIndex m_byId QUENDAL_GUARDED_BY(m_lock);
    CSlotIndex m_byMac QUENDAL_GUARDED_BY(m_lock);
    // The display order is the active rows followed by the inactive ones.
    std::vector<uint32_t> m_activeRows QUENDAL_GUARDED_BY(m_lock);
    std::vector<uint32_t> m_inactiveRows QUENDAL_GUARDED_BY(m_lock);
    // Slots whose active flag is set, so that the next merge clears them without a pass over the log.
    std::vector<uint32_t> m_activeSlots QUENDAL_GUARDED_BY(m_lock);
    // Slots with a pending interpolation; an entry whose weight was reset meanwhile is skipped.
    std::vector<uint32_t> m_pendingPositions QUENDAL_GUARDED_BY(m_lock);
    std::vector<uint32_t> m_pendingHdops QUENDAL_GUARDED_BY(m_lock);
    int32_t m_nextId QUENDAL_GUARDED_BY(m_lock) = 0;
    uint32_t m_positionAge QUENDAL_GUARDED_BY(m_lock) = 0;
    uint32_t m_hdopAge QUENDAL_GUARDED_BY(m_lock) = 0;
};

extern CNetworkLog theNetworkLog;
