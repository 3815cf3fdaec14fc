#include "netlog/CNetworkLog.h"

#include "gps/CGpsSource.h"
#include "netlog/CGeoJsonExport.h"
#include "netlog/CGeoPackageExport.h"
#include "netlog/CGpxExport.h"
#include "netlog/CKmlExport.h"
#include "netlog/CLogFileReader.h"
#include "netlog/CLogFileWriter.h"
#include "netlog/COv2Export.h"
#include "netlog/CWaypointExport.h"
#include "netlog/CWigleExport.h"
#include "netlog/ExportFormat.h"
#include "netlog/LogFileFormat.h"
#include "netlog/NumberConversion.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/CMutexLock.h"
#include "platform/base/InitOrder.h"
#include "platform/base/LittleEndian.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/OleDate.h"
#include "platform/sys/Sound.h"
#include "res/sound/SoundResources.h"
#include "settings/CAppSettings.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <span>

CNetworkLog theNetworkLog QUENDAL_INIT_ORDER(QUENDAL_INIT_NETWORK_LOG);

namespace {

enum DisplayFlag : uint8_t {
    kActiveFlag = 1,
    kSecuredFlag = 2,    // security is not 0
    kNotAccessPoint = 4, // infrastructureMode is not 1
};

uint8_t DisplayFlagsOf(const CNetworkRecord& r)
{
    return static_cast<uint8_t>((r.active ? kActiveFlag : 0) | (r.security != 0 ? kSecuredFlag : 0) |
                                (r.infrastructureMode != 1 ? kNotAccessPoint : 0));
}

uint64_t MacKey(const BYTE* bssid)
{
    uint64_t key = 0;
    for (int i = 0; i < 6; ++i)
        key = key << 8 | bssid[i];
    return key;
}

// Reserves with doubling, so that growing by small steps costs linear time in all.
template <typename Vector> void ReserveGrowing(Vector* vector, size_t size)
{
    if (size > vector->capacity())
        vector->reserve(std::max({size, 2 * vector->capacity(), size_t(16)}));
}

// A record as a file stores it, out of the latest scan.
CNetworkRecord FileRecord(const uint8_t* stored)
{
    CNetworkRecord record = LogFile::DecodeRecord(stored);
    record.active = false;
    return record;
}

void CountInsert(bool added, LogReadReport* report)
{
    ++(added ? report->recordsAdded : report->recordsSkipped);
}

// The addresses that the first read of a merge did not find, in file order; false when their memory
// cannot be had.
bool NewAddresses(std::span<const uint64_t> macs, std::span<const uint32_t> matched, HugePageVector<uint64_t>* newMacs)
{
    try {
        newMacs->reserve(static_cast<size_t>(std::count(matched.begin(), matched.end(), CSlotIndex::kNoSlot)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < macs.size(); ++i)
        if (matched[i] == CSlotIndex::kNoSlot)
            newMacs->push_back(macs[i]);
    return true;
}

size_t IdBucket(int32_t id)
{
    return (static_cast<uint32_t>(id) >> 4) % CNetworkLog::kIdBuckets;
}

int32_t Setting(int index)
{
    int32_t value = 0;
    theSettings.GetInt(index, &value);
    return value;
}

double NowAsOleDate()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    double date = 0.0;
    SystemTimeToVariantTime(&now, &date);
    return date;
}

// What every sighting sets: the record is active and takes the entry's latest details.
void TakeLatestSighting(const ScanEntry& entry, CNetworkRecord* record)
{
    record->active = true;
    record->channel = entry.channel;
    record->infrastructureMode = entry.infrastructureMode;
    record->security = entry.security;
    record->rssi = entry.rssi;
    std::fill(std::begin(record->ssid), std::end(record->ssid), 0);
    std::copy_n(entry.ssid, WStrLen(entry.ssid, SCAN_SSID_CHARS), record->ssid);
}

// A fraction of the way between two fixes, by the weight gathered since the earlier one. The weight of
// a pending record never exceeds the total, which is never 0 while one is pending; the guard only
// keeps odd settings from dividing by zero.
double Interpolate(double before, double after, uint32_t weight, uint32_t total)
{
    double w = total == 0 ? 1.0 : static_cast<double>(weight) / static_cast<double>(total);
    return (1.0 - w) * before + w * after;
}

// Writes one file through a temporary file that replaces the target only when complete.
// About the size of one exported network, to size the write buffer of an export: a small log, an
// autosave of a few dozen networks, gets a buffer of a few kilobytes instead of a megabyte.
constexpr size_t kExportedBytesPerRecord = 512;

bool WriteWhole(const std::string& target, size_t expectedBytes, const std::function<void(std::ostream&)>& write,
                WriteFailure* failure)
{
    CAtomicFileWriter file(target, expectedBytes);
    if (file.IsOpen()) {
        write(file.Stream());
        if (file.Commit())
            return true;
    }
    if (failure)
        *failure = WriteFailure{file.Error(), file.Problem()};
    return false;
}

} // namespace

void CNetworkLog::MergeScan(const ScanEntry* entries, int count)
{
    const bool hidePeer = Setting(HidePeer) != 0;
    const bool soundOff = Setting(SoundOff) != 0;
    CMutexLock guard(m_lock);
    ClearActiveFlags();
    const int32_t gpsOff = Setting(GpsOff);
    const int32_t scanSpeed = Setting(ScanSpeed);
    m_positionAge += static_cast<uint32_t>(scanSpeed);
    m_hdopAge += static_cast<uint32_t>(scanSpeed);
    if (gpsOff == 0)
        PollGps(scanSpeed);
    for (int i = 0; i < count; ++i)
        MergeEntry(entries[i], hidePeer, soundOff);
}

void CNetworkLog::ClearActiveFlags()
{
    for (uint32_t slot : m_activeSlots) {
        m_records[slot].active = false;
        m_displayFlags[slot] &= ~kActiveFlag;
    }
    m_activeSlots.clear();
}

void CNetworkLog::PollGps(int32_t scanSpeed)
{
    bool positionAccepted = false;
    bool hdopAccepted = false;
    theGps.Poll(scanSpeed, &positionAccepted, &hdopAccepted);
    if (positionAccepted) {
        InterpolatePositions();
        m_positionAge = 0;
    }
    if (hdopAccepted) {
        InterpolateHdop();
        m_hdopAge = 0;
    }
}

void CNetworkLog::InterpolatePositions()
{
    const GPS_POSITION& before = theGps.previous;
    const GPS_POSITION& after = theGps.current;
    // A latitude of 0.0 is no fix (the GPS was switched off and on meanwhile): the pending records are
    // then placed at the new fix, never on a line towards (0, 0).
    const bool fromFix = before.dblLatitude != 0.0;
    const uint32_t total = m_positionAge;
    auto place = [&](double from, double to, uint32_t age) { return fromFix ? Interpolate(from, to, age, total) : to; };
    for (uint32_t slot : m_pendingPositions) {
        CNetworkRecord& x = m_records[slot];
        if (x.positionAgeAtBest == 0)
            continue;
        x.latitude = place(before.dblLatitude, after.dblLatitude, x.positionAgeAtBest);
        x.longitude = place(before.dblLongitude, after.dblLongitude, x.positionAgeAtBest);
        x.positionAgeAtBest = 0;
    }
    m_pendingPositions.clear();
}

void CNetworkLog::InterpolateHdop()
{
    const double before = theGps.previous.flHorizontalDilutionOfPrecision;
    const double after = theGps.current.flHorizontalDilutionOfPrecision;
    for (uint32_t slot : m_pendingHdops) {
        CNetworkRecord& x = m_records[slot];
        if (x.hdopAgeAtBest == 0)
            continue;
        x.hdop = TruncateToInt32(Interpolate(before, after, x.hdopAgeAtBest, m_hdopAge));
        x.hdopAgeAtBest = 0;
    }
    m_pendingHdops.clear();
}

void CNetworkLog::MergeEntry(const ScanEntry& entry, bool hidePeer, bool soundOff)
{
    uint32_t slot = m_byMac.Find(MacKey(entry.bssid));
    if (slot != CSlotIndex::kNoSlot)
        UpdateRecord(slot, entry);
    else
        AddRecord(entry, hidePeer, soundOff);
}

void CNetworkLog::UpdateRecord(uint32_t slot, const ScanEntry& entry)
{
    CNetworkRecord& r = m_records[slot];
    if (!r.active)
        m_activeSlots.push_back(slot);
    TakeLatestSighting(entry, &r);
    SyncDisplayFlags(slot);
    // A record without a position takes the signal of the first sighting that has one, even a weaker one.
    if (entry.rssi > r.bestRssi || (r.latitude == 0.0 && theGps.current.dblLatitude != 0.0)) {
        r.bestRssi = entry.rssi;
        ApplyPositionRule(slot);
    }
    if (entry.rssi < r.worstRssi)
        r.worstRssi = entry.rssi;
    r.lastSeen = NowAsOleDate();
}

void CNetworkLog::AddRecord(const ScanEntry& entry, bool hidePeer, bool soundOff)
{
    if (!RoomForNewId() || !MakeRoomForOne(m_nextId))
        return;
    CNetworkRecord n;
    TakeLatestSighting(entry, &n);
    n.bestRssi = entry.rssi;
    n.worstRssi = entry.rssi;
    n.firstSeen = n.lastSeen = NowAsOleDate();
    std::copy_n(entry.bssid, 6, n.bssid);
    n.id = m_nextId++;
    uint32_t slot = AppendRecord(n);
    ApplyPositionRule(slot);
    m_activeSlots.push_back(slot);

    if (!soundOff && n.security == 0 && !(hidePeer && n.infrastructureMode != 1))
        PlaySoundW(IDR_WAVE_NEW_OPEN_NETWORK, nullptr, SND_RESOURCE | SND_ASYNC);
}

void CNetworkLog::ApplyPositionRule(uint32_t slot)
{
    const GPS_POSITION& current = theGps.current;
    const GPS_POSITION& previous = theGps.previous;
    if (current.dblLatitude == 0.0)
        return;
    CNetworkRecord& x = m_records[slot];
    if (m_positionAge == 0) {
        x.latitude = current.dblLatitude;
        x.longitude = current.dblLongitude;
        x.positionAgeAtBest = 0;
    } else if (previous.dblLatitude != 0.0) {
        if (x.positionAgeAtBest == 0)
            m_pendingPositions.push_back(slot);
        x.positionAgeAtBest = m_positionAge;
    }
    if (m_hdopAge == 0) {
        x.hdop = TruncateToInt32(current.flHorizontalDilutionOfPrecision);
        x.hdopAgeAtBest = 0;
    } else if (previous.flHorizontalDilutionOfPrecision != 0.0f) {
        if (x.hdopAgeAtBest == 0)
            m_pendingHdops.push_back(slot);
        x.hdopAgeAtBest = m_hdopAge;
    }
}

// Every container that a new record enters grows here, before anything changes, so that a failed
// allocation skips the record and leaves the log as it was.
bool CNetworkLog::MakeRoomForOne(int32_t id)
{
    auto grow = [](auto& vector) { ReserveGrowing(&vector, vector.size() + 1); };
    try {
        m_records.Reserve(m_records.Size() + 1);
        grow(m_displayFlags);
        grow(m_idChains[IdBucket(id)]);
        grow(m_activeSlots);
        grow(m_pendingPositions);
        grow(m_pendingHdops);
        m_byId.Reserve(id, m_records.Size() + 1);
        m_byMac.Reserve(m_records.Size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint32_t CNetworkLog::AppendRecord(const CNetworkRecord& record)
{
    const uint32_t slot = static_cast<uint32_t>(m_records.Size());
    m_byMac.Insert(MacKey(record.bssid), slot);
    StoreRecord(record);
    return slot;
}

// Appends a record whose MAC address already leads to the next slot.
void CNetworkLog::StoreRecord(const CNetworkRecord& record)
{
    const uint32_t slot = static_cast<uint32_t>(m_records.Size());
    AppendClaimed(record);
    m_byId.Insert(record.id, slot);
}

// Stores a record whose id the id index holds already, under the next slot.
void CNetworkLog::AppendClaimed(const CNetworkRecord& record)
{
    const uint32_t slot = static_cast<uint32_t>(m_records.Size());
    m_records.Append(record);
    m_displayFlags.push_back(DisplayFlagsOf(record));
    m_idChains[IdBucket(record.id)].push_back(slot);
}

// Ids live only in the log and its files, so when the ids a file brought leave none free above them, the
// records are numbered 0, 1, ... in walk order, and a network seen later still gets an id of its own.
// False only when the memory for the new numbering cannot be had: the log then stays as it is.
bool CNetworkLog::RoomForNewId()
{
    if (m_nextId != std::numeric_limits<int32_t>::max())
        return true;
    try {
        std::vector<uint32_t> walk;
        walk.reserve(m_records.Size());
        for (const std::vector<uint32_t>& chain : m_idChains)
            walk.insert(walk.end(), chain.rbegin(), chain.rend());
        std::array<std::vector<uint32_t>, kIdBuckets> chains;
        CIdIndex byId;
        for (size_t id = 0; id < walk.size(); ++id) {
            byId.Reserve(static_cast<int32_t>(id), walk.size());
            byId.Insert(static_cast<int32_t>(id), walk[id]);
            chains[IdBucket(static_cast<int32_t>(id))].push_back(walk[id]);
        }
        m_idChains = std::move(chains);
        m_byId = std::move(byId);
        for (size_t id = 0; id < walk.size(); ++id)
            m_records[walk[id]].id = static_cast<int32_t>(id);
        m_nextId = static_cast<int32_t>(walk.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CNetworkLog::RaiseNextId(int32_t id)
{
    // New ids stay above every id in the log, whatever ids a file brought.
    if (id >= m_nextId)
        m_nextId = id == std::numeric_limits<int32_t>::max() ? id : id + 1;
}

void CNetworkLog::SyncDisplayFlags(uint32_t slot)
{
    m_displayFlags[slot] = DisplayFlagsOf(m_records[slot]);
}

bool CNetworkLog::InsertRecord(const CNetworkRecord& record)
{
    CMutexLock guard(m_lock);
    return InsertLocked(record);
}

bool CNetworkLog::InsertLocked(const CNetworkRecord& record)
{
    if (m_byId.Find(record.id) != CSlotIndex::kNoSlot || m_byMac.Find(MacKey(record.bssid)) != CSlotIndex::kNoSlot ||
        !MakeRoomForOne(record.id))
        return false;
    uint32_t slot = AppendRecord(record);
    if (record.active)
        m_activeSlots.push_back(slot);
    if (record.positionAgeAtBest != 0)
        m_pendingPositions.push_back(slot);
    if (record.hdopAgeAtBest != 0)
        m_pendingHdops.push_back(slot);
    RaiseNextId(record.id);
    return true;
}

void CNetworkLog::RebuildDisplayOrder(int* rowCount, int* activeCount)
{
    const bool hideSecured = Setting(HideWEP) != 0;
    const bool hidePeer = Setting(HidePeer) != 0;
    CMutexLock guard(m_lock);
    const uint8_t hidden = (hideSecured ? kSecuredFlag : 0) | (hidePeer ? kNotAccessPoint : 0);
    m_activeRows.clear();
    m_inactiveRows.clear();
    for (const std::vector<uint32_t>& chain : m_idChains) {
        for (auto slot = chain.rbegin(); slot != chain.rend(); ++slot) {
            const uint8_t flags = m_displayFlags[*slot];
            if (flags & hidden)
                continue;
            (flags & kActiveFlag ? m_activeRows : m_inactiveRows).push_back(*slot);
        }
    }
    *rowCount = static_cast<int>(m_activeRows.size() + m_inactiveRows.size());
    *activeCount = static_cast<int>(m_activeRows.size());
}

bool CNetworkLog::GetRow(int row, CNetworkRecord* record) const
{
    CMutexLock guard(m_lock);
    size_t index = static_cast<unsigned>(row);
    if (index < m_activeRows.size()) {
        *record = m_records[m_activeRows[index]];
        return true;
    }
    index -= m_activeRows.size();
    if (index >= m_inactiveRows.size())
        return false;
    *record = m_records[m_inactiveRows[index]];
    return true;
}

bool CNetworkLog::GetById(int32_t id, CNetworkRecord* record) const
{
    CMutexLock guard(m_lock);
    uint32_t slot = m_byId.Find(id);
    if (slot == CSlotIndex::kNoSlot)
        return false;
    *record = m_records[slot];
    return true;
}

void CNetworkLog::Clear()
{
    m_records.Clear();
    m_displayFlags.clear();
    m_displayFlags.shrink_to_fit();
    for (auto& chain : m_idChains) {
        chain.clear();
        chain.shrink_to_fit();
    }
    m_byId.Clear();
    m_byMac.Clear();
    m_activeRows.clear();
    m_inactiveRows.clear();
    m_activeSlots.clear();
    m_pendingPositions.clear();
    m_pendingHdops.clear();
    m_nextId = 0;
}

bool CNetworkLog::SaveOrExport(WStringView path, int filterIndex, bool fullName, bool shiftIdentical, bool exportOpen,
                               bool exportWep, bool exportWpa, WriteFailure* failure) const
{
    const std::optional<ExportFormat> format = SaveDialogFormat(path, filterIndex);
    if (!format)
        return false;
    return ExportAs(path, *format, ExportOptions{fullName, shiftIdentical, exportOpen, exportWep, exportWpa}, failure);
}

bool CNetworkLog::ExportAs(WStringView path, ExportFormat format, const ExportOptions& options,
                           WriteFailure* failure) const
{
    if (RecordCount() == 0)
        return false;
    std::function<void(std::ostream&)> write;
    size_t bytesPerRecord = kExportedBytesPerRecord;
    switch (format) {
    case ExportFormat::Log:
        write = [&](std::ostream& out) { WriteLogFile(out); };
        bytesPerRecord = LogFile::kRecordSize;
        break;
    case ExportFormat::Kml:
        write = [&](std::ostream& out) { CKmlExport::WriteKml(*this, out, path, options); };
        break;
    case ExportFormat::OziWaypoints:
        write = [&](std::ostream& out) { CWaypointExport::WriteOziWaypoints(*this, out, options); };
        break;
    case ExportFormat::GarminCsv:
        write = [&](std::ostream& out) { CWaypointExport::WriteGarminCsv(*this, out, options); };
        break;
    case ExportFormat::KismetCsv:
        write = [&](std::ostream& out) { CWaypointExport::WriteKismetCsv(*this, out, options); };
        break;
    case ExportFormat::Ov2:
        write = [&](std::ostream& out) { COv2Export::WriteOv2(*this, out, options); };
        break;
    case ExportFormat::WigleCsv:
        write = [&](std::ostream& out) { CWigleExport::WriteWigleCsv(*this, out, options); };
        break;
    case ExportFormat::Gpx:
        write = [&](std::ostream& out) { CGpxExport::WriteGpx(*this, out, options, CVendorLookup::Installed()); };
        break;
    case ExportFormat::GeoJson:
        write = [&](std::ostream& out) {
            CGeoJsonExport::WriteGeoJson(*this, out, options, CVendorLookup::Installed());
        };
        break;
    case ExportFormat::GeoPackage: {
        return CGeoPackageExport::WriteGeoPackage(*this, WideToFileName(path), options, CVendorLookup::Installed(),
                                                  failure);
    }
    }
    return WriteWhole(WideToFileName(path), LogFile::kHeaderSize + RecordCount() * bytesPerRecord, write, failure);
}

void CNetworkLog::WriteLogFile(std::ostream& out) const
{
    CLogFileWriter::Write(*this, out);
}

LogReadReport CNetworkLog::LoadFile(WStringView path)
{
    return ReadFile(path, false);
}

LogReadReport CNetworkLog::MergeFile(WStringView path)
{
    return ReadFile(path, true);
}

LogReadReport CNetworkLog::MergeRecords(std::span<const CNetworkRecord> records)
{
    LogReadReport report;
    report.status = LogReadStatus::Read;
    CMutexLock guard(m_lock);
    for (const CNetworkRecord& record : records)
        MergeFileRecord(record, &report);
    report.recordsRead = static_cast<uint32_t>(records.size());
    return report;
}

// Reads the complete records the file holds, at most as many as its header announces. A load inserts
// them under their stored ids; a repeated id or MAC address keeps the first record. A merge matches
// them by MAC address and gives new ones the next free ids.
LogReadReport CNetworkLog::ReadFile(WStringView path, bool merge)
{
    LogReadReport report;
    if (!ContainsIgnoringCase(path, WStringView(u".qdl"))) {
        report.status = LogReadStatus::NotLogPath;
        return report;
    }
    CMutexLock guard(m_lock);
    CLogFileReader reader;
    report.status = reader.Open(WideToFileName(path));
    report.systemError = reader.OpenError();
    if (report.status != LogReadStatus::Read)
        return report;
    const bool whole = merge ? MergeIntoLog(&reader, &report) : m_records.Empty() && LoadIntoEmpty(&reader, &report);
    if (!whole)
        ReadRecords(&reader, merge, &report);
    RoomForNewId();
    report.recordsRead = reader.RecordsRead();
    if (reader.RecordsRead() < static_cast<uint32_t>(std::max(reader.HeaderCount(), 0)))
        report.status = LogReadStatus::Truncated;
    return report;
}

// Records go in one by one as they lie in the reader's buffer, as far as memory allows: the way of a load
// into a log that holds records, and of any read whose memory for all its records at once cannot be had.
void CNetworkLog::ReadRecords(CLogFileReader* reader, bool merge, LogReadReport* report)
{
    ForEachFileRecord(reader, SIZE_MAX, [&](const uint8_t* stored, size_t) QUENDAL_REQUIRES(m_lock) {
        const CNetworkRecord record = FileRecord(stored);
        if (merge)
            MergeFileRecord(record, report);
        else
            CountInsert(InsertLocked(record), report);
    });
}

// Calls visit(bytes, n) with each block of complete records the reader delivers, n being the number of
// its first record, up to the first limit records, and reads no further: a file that grew since it was
// opened gives no more than the room made for what it held then.
template <typename Visit> void CNetworkLog::ForEachFileBlock(CLogFileReader* reader, size_t limit, Visit&& visit)
{
    size_t n = 0;
    while (n < limit) {
        const std::span<const uint8_t> bytes = reader->NextRecords();
        if (bytes.empty())
            break;
        const size_t take = std::min(bytes.size() / LogFile::kRecordSize, limit - n);
        visit(bytes.first(take * LogFile::kRecordSize), n);
        n += take;
    }
}

// Calls visit(stored, n) for each of the first limit records, as ForEachFileBlock reads them.
template <typename Visit> void CNetworkLog::ForEachFileRecord(CLogFileReader* reader, size_t limit, Visit&& visit)
{
    ForEachFileBlock(reader, limit, [&](std::span<const uint8_t> bytes, size_t first) QUENDAL_REQUIRES(m_lock) {
        for (size_t i = 0; i < bytes.size() / LogFile::kRecordSize; ++i)
            visit(bytes.data() + i * LogFile::kRecordSize, first + i);
    });
}

// A merge reads the file once, in chunks of records as large as kMergeChunk. The MAC addresses of a
// chunk are looked up in the log all at once; then its records merge in file order: a record whose
// address the log holds merges into that record, and the others become new records under the next free
// ids, their addresses entering the index together after the chunk. When the chunk's new addresses repeat
// one another, when the ids would run out, or when the memory for all its new records at once cannot be
// had, its new records go in one by one instead. False, nothing read, when the memory for a chunk cannot
// be had.
bool CNetworkLog::MergeIntoLog(CLogFileReader* reader, LogReadReport* report)
{
    const size_t count = reader->RecordsToRead();
    const size_t chunk = std::min(count, kMergeChunk);
    HugePageVector<uint8_t> bytes;
    try {
        // A block of the reader more, so that the block that fills the chunk always fits.
        bytes.reserve((chunk + CLogFileReader::kBlockRecords) * LogFile::kRecordSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ForEachFileBlock(reader, count, [&](std::span<const uint8_t> block, size_t) QUENDAL_REQUIRES(m_lock) {
        bytes.insert(bytes.end(), block.begin(), block.end());
        if (bytes.size() >= chunk * LogFile::kRecordSize) {
            MergeChunk(bytes, report);
            bytes.clear();
        }
    });
    if (!bytes.empty())
        MergeChunk(bytes, report);
    return true;
}

// Merges a chunk of stored records as MergeIntoLog tells.
void CNetworkLog::MergeChunk(std::span<const uint8_t> bytes, LogReadReport* report)
{
    const size_t count = bytes.size() / LogFile::kRecordSize;
    HugePageVector<uint64_t> macs;
    HugePageVector<uint32_t> matched;
    HugePageVector<uint64_t> newMacs;
    bool together = true;
    try {
        macs.resize(count);
        matched.resize(count);
    } catch (const std::bad_alloc&) {
        together = false;
    }
    if (together) {
        for (size_t i = 0; i < count; ++i)
            macs[i] = MacKey(bytes.data() + i * LogFile::kRecordSize + LogFile::kBssidOffset);
        m_byMac.FindAll(macs, matched);
        together = NewAddresses(macs, matched, &newMacs) && MakeRoomForNew(newMacs);
    }
    if (!together) {
        for (size_t i = 0; i < count; ++i)
            MergeFileRecord(FileRecord(bytes.data() + i * LogFile::kRecordSize), report);
        return;
    }
    const int32_t firstNewId = m_nextId;
    MergeFound(bytes, matched, report);
    IndexAdded(newMacs, firstNewId);
}

// Room for the new records of a merge, newMacs their addresses, made before any changes: false when an
// address repeats, the ids would run out, or the memory cannot be had.
bool CNetworkLog::MakeRoomForNew(std::span<const uint64_t> newMacs)
{
    const size_t added = newMacs.size();
    if (static_cast<int64_t>(m_nextId) + static_cast<int64_t>(added) > std::numeric_limits<int32_t>::max())
        return false;
    try {
        if (!CSlotIndex().FillEmpty(newMacs))
            return false;
        const size_t records = m_records.Size() + added;
        std::array<size_t, kIdBuckets> chainSizes{};
        for (size_t i = 0; i < added; ++i)
            ++chainSizes[IdBucket(static_cast<int32_t>(m_nextId + static_cast<int64_t>(i)))];
        m_records.Reserve(records);
        ReserveGrowing(&m_displayFlags, records);
        for (size_t bucket = 0; bucket < kIdBuckets; ++bucket)
            ReserveGrowing(&m_idChains[bucket], m_idChains[bucket].size() + chainSizes[bucket]);
        m_byId.ReserveRun(m_nextId, added, records);
        m_byMac.Reserve(records);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Merges a chunk's records in file order, matched being the slot each one's address had in the log
// before the chunk, or kNoSlot: a found record merges into that slot, the others are appended under the
// next free ids, entered in no index yet. MakeRoomForNew made room for them.
void CNetworkLog::MergeFound(std::span<const uint8_t> bytes, std::span<const uint32_t> matched, LogReadReport* report)
{
    constexpr size_t kFetchAhead = 8;
    for (size_t i = 0; i < matched.size(); ++i) {
        if (i + kFetchAhead < matched.size() && matched[i + kFetchAhead] != CSlotIndex::kNoSlot)
            __builtin_prefetch(&m_records[matched[i + kFetchAhead]].bestRssi);
        CNetworkRecord record = FileRecord(bytes.data() + i * LogFile::kRecordSize);
        if (matched[i] != CSlotIndex::kNoSlot) {
            MergeInto(matched[i], record);
        } else {
            record.id = m_nextId;
            AppendClaimed(record);
            RaiseNextId(record.id);
            ++report->recordsAdded;
        }
    }
}

// Enters the last records of the log, which a merge added together, into the id and MAC indexes:
// newMacs are their addresses, and their ids run from firstId on.
void CNetworkLog::IndexAdded(std::span<const uint64_t> newMacs, int32_t firstId)
{
    const auto first = static_cast<uint32_t>(m_records.Size() - newMacs.size());
    for (uint32_t added = 0; added < newMacs.size(); ++added)
        m_byId.Insert(firstId + static_cast<int32_t>(added), first + added);
    m_byMac.InsertAbsent(newMacs, first);
}

// A load into the empty log takes every record the file holds first and indexes them after, each index
// built in a pass of its own in the order its memory lies, where record by record every record would
// wait for memory at random places of both. False, nothing read, when the memory for all the records
// the file holds cannot be had at once.
bool CNetworkLog::LoadIntoEmpty(CLogFileReader* reader, LogReadReport* report)
{
    const size_t count = reader->RecordsToRead();
    HugePageVector<uint64_t> macs;
    HugePageVector<int32_t> ids;
    try {
        m_records.Reserve(count);
        m_displayFlags.reserve(count);
        macs.reserve(count);
        ids.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ForEachFileRecord(reader, count, [&](const uint8_t* stored, size_t) QUENDAL_REQUIRES(m_lock) {
        m_records.Append(FileRecord(stored));
        m_displayFlags.push_back(DisplayFlagsOf(m_records.Back()));
        macs.push_back(MacKey(stored + LogFile::kBssidOffset));
        ids.push_back(m_records.Back().id);
    });
    if (IndexLoaded(ids, macs))
        report->recordsAdded += static_cast<uint32_t>(m_records.Size());
    else
        ReinsertInOrder(report);
    return true;
}

// Builds the id index, the id chains, the next id and the MAC index of the records a load put into the
// empty log, ids[slot] and macs[slot] being theirs. False, with the indexes empty, when an id or a MAC
// address repeats or the memory for the indexes cannot be had.
bool CNetworkLog::IndexLoaded(std::span<const int32_t> ids, std::span<const uint64_t> macs)
{
    bool unique = true;
    try {
        // Ids are mostly 0 to the count less one: the id index is made that large at once.
        if (!ids.empty())
            m_byId.Reserve(static_cast<int32_t>(ids.size() - 1), ids.size());
        std::array<size_t, kIdBuckets> chainSizes{};
        for (uint32_t slot = 0; unique && slot < ids.size(); ++slot) {
            m_byId.Reserve(ids[slot], ids.size());
            unique = m_byId.Find(ids[slot]) == CIdIndex::kNoSlot;
            if (unique) {
                m_byId.Insert(ids[slot], slot);
                ++chainSizes[IdBucket(ids[slot])];
            }
        }
        for (size_t bucket = 0; unique && bucket < kIdBuckets; ++bucket)
            m_idChains[bucket].reserve(chainSizes[bucket]);
        unique = unique && m_byMac.FillEmpty(macs);
    } catch (const std::bad_alloc&) {
        unique = false;
    }
    if (!unique) {
        m_byId.Clear();
        m_byMac.Clear();
        return false;
    }
    for (uint32_t slot = 0; slot < ids.size(); ++slot) {
        m_idChains[IdBucket(ids[slot])].push_back(slot);
        RaiseNextId(ids[slot]);
    }
    return true;
}

// Takes the loaded records out of the log and inserts them again one by one in file order, so that the
// first record of each id and of each MAC address keeps it, as far as memory allows.
void CNetworkLog::ReinsertInOrder(LogReadReport* report)
{
    const CRecordStore loaded = std::move(m_records);
    Clear();
    for (size_t slot = 0; slot < loaded.Size(); ++slot)
        CountInsert(InsertLocked(loaded[slot]), report);
}

void CNetworkLog::MergeFileRecord(const CNetworkRecord& record, LogReadReport* report)
{
    const uint32_t slot = m_byMac.Find(MacKey(record.bssid));
    if (slot != CSlotIndex::kNoSlot) {
        MergeInto(slot, record);
        return;
    }
    CNetworkRecord added = record;
    bool room = RoomForNewId();
    added.id = m_nextId;
    if (room && InsertLocked(added))
        ++report->recordsAdded;
    else
        ++report->recordsSkipped;
}

// The record of the same MAC address at slot takes the merged record as a whole when its best signal is
// stronger.
void CNetworkLog::MergeInto(uint32_t slot, const CNetworkRecord& record)
{
    CNetworkRecord& c = m_records[slot];
    if (record.bestRssi <= c.bestRssi)
        return;
    // The better record wins as a whole; the log's record keeps its identity, activity and pending weights.
    c.firstSeen = record.firstSeen;
    c.lastSeen = record.lastSeen;
    c.bestRssi = record.bestRssi;
    c.worstRssi = record.worstRssi;
    c.latitude = record.latitude;
    c.longitude = record.longitude;
    c.hdop = record.hdop;
    std::copy(std::begin(record.ssid), std::end(record.ssid), c.ssid);
    c.rssi = record.rssi;
    c.channel = record.channel;
    c.infrastructureMode = record.infrastructureMode;
    c.security = record.security;
    SyncDisplayFlags(slot);
}
