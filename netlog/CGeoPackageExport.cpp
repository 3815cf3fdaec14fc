#include "netlog/CGeoPackageExport.h"

#include "netlog/CExportRules.h"
#include "netlog/CUtcConverter.h"
#include "netlog/TextFormat.h"
#include "platform/base/LittleEndian.h"
#include "platform/db/CSqliteDatabase.h"
#include "platform/db/CSqliteRtreeLoader.h"
#include "platform/db/CSqliteStatement.h"
#include "platform/sys/CAtomicFileWriter.h"
#include "platform/sys/CodePage.h"
#include "wifi/WifiChannel.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kWgs84 = 4326;
constexpr uint32_t kWkbPoint = 1;
constexpr uint8_t kLittleEndianNoEnvelope = 0x01;

// The tables every GeoPackage holds, the SRS rows it requires, the layer, and its index (OGC 12-128r18).
// The database is written by this connection alone into a temporary file that nobody else opens: no
// journal and no syncs of its own, since the file replaces the target only after the writer's sync, and
// a cache large enough for the spatial index's pages while it is filled. Everything goes in one
// transaction.
const char* const kSettings = R"sql(
PRAGMA application_id = 1196444487;
PRAGMA user_version = 10300;
PRAGMA journal_mode = OFF;
PRAGMA synchronous = OFF;
PRAGMA locking_mode = EXCLUSIVE;
PRAGMA temp_store = MEMORY;
PRAGMA cache_size = -65536;
)sql";

// The tables every GeoPackage holds, the SRS rows it requires, the layer, and its index (OGC 12-128r18).
const char* const kSchema = R"sql(
BEGIN;
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER NOT NULL PRIMARY KEY,
  organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL,
  description TEXT);
INSERT INTO gpkg_spatial_ref_sys VALUES
  ('Undefined cartesian SRS', -1, 'NONE', -1, 'undefined', 'undefined cartesian coordinate reference system'),
  ('Undefined geographic SRS', 0, 'NONE', 0, 'undefined', 'undefined geographic coordinate reference system'),
  ('WGS 84 geodetic', 4326, 'EPSG', 4326, 'GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,AUTHORITY["EPSG","7030"]],AUTHORITY["EPSG","6326"]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]],AXIS["Latitude",NORTH],AXIS["Longitude",EAST],AUTHORITY["EPSG","4326"]]',
   'longitude/latitude coordinates in decimal degrees on the WGS 84 spheroid');
CREATE TABLE gpkg_contents (table_name TEXT NOT NULL PRIMARY KEY, data_type TEXT NOT NULL,
  identifier TEXT UNIQUE, description TEXT DEFAULT '',
  last_change DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
  min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER,
  CONSTRAINT fk_gc_r_srs_id FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));
CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL,
  geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL,
  CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name),
  CONSTRAINT uk_gc_table_name UNIQUE (table_name),
  CONSTRAINT fk_gc_tn FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),
  CONSTRAINT fk_gc_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys (srs_id));
CREATE TABLE gpkg_extensions (table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL,
  definition TEXT NOT NULL, scope TEXT NOT NULL,
  CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name));
CREATE TABLE networks (fid INTEGER PRIMARY KEY NOT NULL, geom POINT, ssid TEXT, mac TEXT,
  channel INTEGER, frequency INTEGER, security TEXT, bestRssi INTEGER, firstSeen DATETIME, lastSeen DATETIME,
  vendor TEXT);
INSERT INTO gpkg_geometry_columns VALUES ('networks', 'geom', 'POINT', 4326, 0, 0);
INSERT INTO gpkg_extensions VALUES ('networks', 'geom', 'gpkg_rtree_index',
  'http://www.geopackage.org/spec120/#extension_rtree', 'write-only');
CREATE VIRTUAL TABLE rtree_networks_geom USING rtree(id, minx, maxx, miny, maxy);
)sql";

// After the index is filled: the triggers that keep it in step with later edits are the extension's own
// (they call the ST_ functions that GeoPackage readers provide).
const char* const kTriggers = R"sql(
CREATE TRIGGER rtree_networks_geom_insert AFTER INSERT ON networks
  WHEN (new.geom NOT NULL AND NOT ST_IsEmpty(NEW.geom))
BEGIN
  INSERT OR REPLACE INTO rtree_networks_geom VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom),
    ST_MinY(NEW.geom), ST_MaxY(NEW.geom));
END;
CREATE TRIGGER rtree_networks_geom_update1 AFTER UPDATE OF geom ON networks
  WHEN OLD.fid = NEW.fid AND (NEW.geom NOTNULL AND NOT ST_IsEmpty(NEW.geom))
BEGIN
  INSERT OR REPLACE INTO rtree_networks_geom VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom),
    ST_MinY(NEW.geom), ST_MaxY(NEW.geom));
END;
CREATE TRIGGER rtree_networks_geom_update2 AFTER UPDATE OF geom ON networks
  WHEN OLD.fid = NEW.fid AND (NEW.geom ISNULL OR ST_IsEmpty(NEW.geom))
BEGIN
  DELETE FROM rtree_networks_geom WHERE id = OLD.fid;
END;
CREATE TRIGGER rtree_networks_geom_update3 AFTER UPDATE ON networks
  WHEN OLD.fid != NEW.fid AND (NEW.geom NOTNULL AND NOT ST_IsEmpty(NEW.geom))
BEGIN
  DELETE FROM rtree_networks_geom WHERE id = OLD.fid;
  INSERT OR REPLACE INTO rtree_networks_geom VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom),
    ST_MinY(NEW.geom), ST_MaxY(NEW.geom));
END;
CREATE TRIGGER rtree_networks_geom_update4 AFTER UPDATE ON networks
  WHEN OLD.fid != NEW.fid AND (NEW.geom ISNULL OR ST_IsEmpty(NEW.geom))
BEGIN
  DELETE FROM rtree_networks_geom WHERE id IN (OLD.fid, NEW.fid);
END;
CREATE TRIGGER rtree_networks_geom_delete AFTER DELETE ON networks WHEN old.geom NOT NULL
BEGIN
  DELETE FROM rtree_networks_geom WHERE id = OLD.fid;
END;
COMMIT;
)sql";

struct Bounds {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    void Take(double x, double y)
    {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

// A registry's text as the GPX and GeoJSON exports see it: a sequence that is not UTF-8 as U+FFFD, and
// a NUL, which would cut the text short in many a reader, as U+FFFD too. An unknown vendor is "", not
// NULL.
std::string CleanText(std::string_view utf8)
{
    WString text = Utf8ToWide(utf8);
    std::replace(text.begin(), text.end(), u'\0', u'\uFFFD');
    return Utf8Text(text);
}

// GeoPackage's DATETIME: ISO 8601 in UTC with milliseconds, "2009-03-01T13:05:09.000Z".
void BindTime(CSqliteStatement& row, int index, double oleDate, CUtcConverter& utc)
{
    std::string time;
    if (utc.AppendIso(time, oleDate))
        row.BindText(index, time.insert(time.size() - 1, ".000"));
    else
        row.BindNull(index);
}

void BindNetwork(CSqliteStatement& row, const CNetworkRecord& r, CVendorLookup& vendors, CUtcConverter& utc)
{
    uint8_t blob[CGeoPackageExport::kPointBlobSize];
    CGeoPackageExport::PointBlob(r.longitude, r.latitude, blob);
    const WifiChannel channel = ChannelOf(r.channel);
    std::string mac;
    AppendMac(mac, r.bssid, ':');
    row.BindBlob(1, blob);
    row.BindText(2, Utf8Text(CExportRules::Ssid(r)));
    row.BindText(3, mac);
    row.Bind(4, int64_t(channel.number));
    if (channel.frequencyMhz != 0)
        row.Bind(5, int64_t(channel.frequencyMhz));
    else
        row.BindNull(5);
    row.BindText(6, CExportRules::SecurityName(r.security));
    row.Bind(7, int64_t(r.bestRssi));
    BindTime(row, 8, r.firstSeen, utc);
    BindTime(row, 9, r.lastSeen, utc);
    row.BindText(10, CleanText(vendors.Vendor(r.bssid)));
}

constexpr int kColumnsPerRow = 10;
constexpr int kRowsPerStatement = 32;

std::string InsertRows(int rows)
{
    std::string sql = "INSERT INTO networks (geom, ssid, mac, channel, frequency, security, bestRssi, firstSeen, "
                      "lastSeen, vendor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (int row = 1; row < rows; ++row)
        sql += ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

// The rows get the fids 1, 2, ... in walk order, as a fresh table gives them. They go in many to a
// statement, since a statement's run costs more than a row; the last few one by one.
bool InsertNetworks(CSqliteDatabase& db, const CNetworkLog& log, const ExportOptions& options, CVendorLookup& vendors,
                    Bounds* bounds, std::vector<CSqliteRtreeLoader::Point>* points)
{
    CSqliteStatement many(db, InsertRows(kRowsPerStatement));
    CSqliteStatement one(db, InsertRows(1));
    if (!many.IsReady() || !one.IsReady())
        return false;
    CUtcConverter utc;
    std::vector<const CNetworkRecord*> waiting;
    bool ok = true;
    CExportRules(log, CExportRules::Unshifted(options), 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        if (!ok)
            return;
        waiting.push_back(&r);
        points->push_back(CSqliteRtreeLoader::Point{int64_t(points->size() + 1), r.longitude, r.latitude});
        bounds->Take(r.longitude, r.latitude);
        if (waiting.size() < kRowsPerStatement)
            return;
        for (int row = 0; row < kRowsPerStatement; ++row) {
            many.SetParameterOffset(row * kColumnsPerRow);
            BindNetwork(many, *waiting[static_cast<size_t>(row)], vendors, utc);
        }
        ok = many.Run();
        waiting.clear();
    });
    for (const CNetworkRecord* r : waiting) {
        BindNetwork(one, *r, vendors, utc);
        ok = ok && one.Run();
    }
    return ok;
}

bool RecordContents(CSqliteDatabase& db, const Bounds& bounds)
{
    CSqliteStatement contents(db, "INSERT INTO gpkg_contents (table_name, data_type, identifier, description, "
                                  "min_x, min_y, max_x, max_y, srs_id) VALUES ('networks', 'features', 'networks', "
                                  "'Wi-Fi networks at the position of their best signal', ?, ?, ?, ?, 4326)");
    if (!contents.IsReady())
        return false;
    if (bounds.minX <= bounds.maxX) {
        contents.Bind(1, bounds.minX);
        contents.Bind(2, bounds.minY);
        contents.Bind(3, bounds.maxX);
        contents.Bind(4, bounds.maxY);
    }
    return contents.Run();
}

} // namespace

void CGeoPackageExport::PointBlob(double longitude, double latitude, uint8_t* blob)
{
    blob[0] = 'G';
    blob[1] = 'P';
    blob[2] = 0; // version 1 of the binary format
    blob[3] = kLittleEndianNoEnvelope;
    PutI32LE(blob + 4, kWgs84);
    blob[8] = 1; // little-endian WKB
    PutU32LE(blob + 9, kWkbPoint);
    PutF64LE(blob + 13, longitude);
    PutF64LE(blob + 21, latitude);
}

bool CGeoPackageExport::WriteGeoPackage(const CNetworkLog& log, const std::string& path, const ExportOptions& options,
                                        CVendorLookup& vendors, WriteFailure* failure)
{
    CAtomicFileWriter file(path, 0);
    auto fail = [&](WriteFailure why) {
        if (failure)
            *failure = std::move(why);
        return false;
    };
    if (!file.IsOpen())
        return fail({file.Error(), file.Problem()});
    CSqliteDatabase db(file.TemporaryPath());
    Bounds bounds;
    std::vector<CSqliteRtreeLoader::Point> points;
    const bool built = db.Execute(kSettings) && db.Execute(kSchema) &&
                       InsertNetworks(db, log, options, vendors, &bounds, &points) && RecordContents(db, bounds) &&
                       CSqliteRtreeLoader::Fill(db, "rtree_networks_geom", points) && db.Execute(kTriggers) &&
                       db.Close();
    if (!built)
        return fail({0, db.Error()});
    if (!file.Commit())
        return fail({file.Error(), file.Problem()});
    return true;
}
