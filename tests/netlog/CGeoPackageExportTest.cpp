/*
 * Checks the GeoPackage export at three depths: the bytes of a single point, the tables as sqlite3
 * reads them, and the layer as ogrinfo opens it. The tests that use these tools write a real file
 * into the fixture's directory and query it from outside, so the export is judged by other readers
 * than its own code. The hostile names cover text and types, and a grid of 5000 points covers the
 * spatial index.
 */
#include "netlog/CGeoPackageExport.h"
#include "ExternalTool.h"
#include "NetworkLogFixture.h"
#include "netlog/TextFormat.h"
#include "platform/base/LittleEndian.h"

namespace {

class CGeoPackageExportTest : public NetworkLogFixture {
protected:
    std::string ExportHostile()
    {
        InsertHostileNames(&m_log);
        const std::string path = (m_dir / "hostile.gpkg").string();
        // EXPECT and not ASSERT, here and in Sqlite, because googletest's ASSERT macros need a
        // function that returns void.
        EXPECT_TRUE(m_log.ExportAs(Utf8ToWide(path), ExportFormat::GeoPackage, ExportOptions()));
        return path;
    }

    std::string Sqlite(const std::string& path, const std::string& sql)
    {
        int status = 0;
        // The SQL stands inside double quotes so that it can hold single-quoted literals; a
        // statement passed here must therefore contain no double quote.
        std::string output = RunTool("sqlite3 '" + path + "' \"" + sql + "\"", &status);
        EXPECT_EQ(status, 0) << sql << "\n" << output;
        return output;
    }

    ScopedTimeZone m_zone;
};

TEST_F(CGeoPackageExportTest, PointBlobIsTheStandardHeaderAndALittleEndianWkbPoint)
{
    uint8_t blob[CGeoPackageExport::kPointBlobSize];
    CGeoPackageExport::PointBlob(19.0402, 47.4979, blob);
    // The length of 8 is given because the header holds zero bytes, at which a plain string would
    // end. Bytes e6 10 00 00 are 0x10E6 in little-endian order, the srs_id 4326 that the tables
    // name.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(blob), 8), std::string("GP\0\x01\xe6\x10\0\0", 8));
    // The point follows the header: one byte for the byte order, four for the type, then x and y
    // as doubles. x is the longitude, so it comes first.
    EXPECT_EQ(blob[8], 1);
    EXPECT_EQ(GetU32LE(blob + 9), 1u);
    EXPECT_EQ(GetF64LE(blob + 13), 19.0402);
    EXPECT_EQ(GetF64LE(blob + 21), 47.4979);
}

TEST_F(CGeoPackageExportTest, Sqlite3FindsTheRequiredTablesTheRowsAndTheIndex)
{
    REQUIRE_TOOLS("sqlite3");
    const std::string path = ExportHostile();
    EXPECT_EQ(Sqlite(path, "PRAGMA integrity_check; PRAGMA application_id; PRAGMA user_version;"),
              "ok\n1196444487\n10300\n");
    EXPECT_EQ(
        Sqlite(path,
               "SELECT table_name, data_type, srs_id FROM gpkg_contents;"
               "SELECT table_name, column_name, geometry_type_name, srs_id, z, m FROM gpkg_geometry_columns;"
               "SELECT srs_id, organization, organization_coordsys_id FROM gpkg_spatial_ref_sys ORDER BY srs_id;"),
        "networks|features|4326\nnetworks|geom|POINT|4326|0|0\n-1|NONE|-1\n0|NONE|0\n4326|EPSG|4326\n");
    // Every network with a position, in walk order, its name's bytes whole, and one index entry each.
    std::string expected;
    // Walk order is the reverse of insertion here, so the names are expected from last to first.
    // Testing before the decrement lets the unsigned index end at 0 without wrapping.
    for (size_t i = std::size(kHostileNames); i-- > 0;) {
        // Compared as hex, since line breaks and control characters in a name would blur the rows
        // of sqlite3's output.
        for (unsigned char c : Utf8Text(kHostileNames[i]))
            expected += "0123456789ABCDEF"[c >> 4], expected += "0123456789ABCDEF"[c & 15];
        expected += '\n';
    }
    EXPECT_EQ(Sqlite(path, "SELECT hex(ssid) FROM networks ORDER BY fid;"), expected);
    // Asks for boxes that overlap the window, as the index stores coordinates in single precision
    // and a box may be slightly larger than its point. The hostile names lie 0.01 degrees apart,
    // so only the first inserted one is within 0.005 of 19, 47; being last in the walk, it is row
    // 9.
    EXPECT_EQ(Sqlite(path,
                     "SELECT count(*) FROM rtree_networks_geom r JOIN networks n ON r.id = n.fid "
                     "WHERE r.minx <= 19.005 AND r.maxx >= 18.995 AND r.miny <= 47.005 AND r.maxy >= 46.995;"
                     "SELECT mac, channel, frequency, security, bestRssi, firstSeen FROM networks WHERE fid = 9;"),
              "1\n00:11:22:33:44:00|1|2412|Open|-60|2009-03-01T13:05:09.000Z\n");
}

TEST_F(CGeoPackageExportTest, OgrinfoOpensThePointLayer)
{
    REQUIRE_TOOLS("ogrinfo");
    const std::string path = ExportHostile();
    int status = 0;
    const std::string output = RunTool("ogrinfo -ro -al -so '" + path + "'", &status);
    ASSERT_EQ(status, 0) << output;
    const std::string lines[] = {"Layer name: networks",
                                 "Geometry: Point",
                                 "Feature Count: " + std::to_string(std::size(kHostileNames)),
                                 "Extent: (19.000000, 47.000000) - (19.080000, 47.080000)",
                                 "ssid: String",
                                 "channel: Integer",
                                 "firstSeen: DateTime",
                                 "vendor: String"};
    for (const std::string& line : lines)
        EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;
    // Reading every feature finds nothing to complain of either.
    const std::string features = RunTool("ogrinfo -ro -al '" + path + "'", &status);
    ASSERT_EQ(status, 0) << features;
    // The exit status alone is not enough, since ogrinfo can print a warning and still succeed.
    EXPECT_EQ(features.find("ERROR"), std::string::npos) << features;
    EXPECT_EQ(features.find("Warning"), std::string::npos) << features;
    EXPECT_NE(features.find("firstSeen (DateTime) = 2009/03/01 13:05:09+00"), std::string::npos) << features;
}

// Enough networks for an index of several levels, on a grid of 100 x 50 points 0.001 degrees apart: the
// index the export fills in one go is a whole tree to SQLite's own check, finds what a window holds, and
// stays whole through later deletes and inserts.
TEST_F(CGeoPackageExportTest, TheSpatialIndexIsAWholeTreeThatFindsThePointsAndTakesLaterEdits)
{
    REQUIRE_TOOLS("sqlite3", "ogrinfo");
    // id / 100 picks the row and id % 100 the column, so no two networks share a point.
    for (int32_t id = 0; id < 5000; ++id)
        ASSERT_TRUE(m_log.InsertRecord(
            Record(id, 0x001122000000 + id, u"grid", 0, -60, 47.0 + (id / 100) * 0.001, 19.0 + (id % 100) * 0.001)));
    const std::string path = (m_dir / "grid.gpkg").string();
    ASSERT_TRUE(m_log.ExportAs(Utf8ToWide(path), ExportFormat::GeoPackage, ExportOptions()));
    // The window's edges lie half a step outside the points, so rounding in the index can't move
    // one across. It holds columns 10 to 20 and rows 10 to 20, 11 x 11 = 121 points.
    EXPECT_EQ(Sqlite(path, "SELECT rtreecheck('rtree_networks_geom'); SELECT count(*) FROM rtree_networks_geom;"
                           "SELECT count(*) FROM rtree_networks_geom WHERE minx >= 19.0095 AND maxx <= 19.0205 "
                           "AND miny >= 47.0095 AND maxy <= 47.0205;"),
              "ok\n5000\n121\n");
    // The rows are numbered in walk order, in the middle and at the end.
    std::string macs[2];
    int walked = 0;
    // Remembers the addresses at two places in the walk and looks up their rows, so the test
    // needn't assume how ids relate to walk order. Rows count from 1.
    m_log.ForEachRecord([&](const CNetworkRecord& r) {
        ++walked;
        if (walked == 1000 || walked == 5000)
            AppendMac(macs[walked == 5000 ? 1 : 0], r.bssid, ':');
    });
    EXPECT_EQ(
        Sqlite(path, "SELECT fid FROM networks WHERE mac IN ('" + macs[0] + "', '" + macs[1] + "') ORDER BY fid;"),
        "1000\n5000\n");
    int status = 0;
    // The -spat values are the least x and y, then the greatest, the same window as above, so
    // ogrinfo must count the same 121.
    const std::string window =
        RunTool("ogrinfo -ro -al -so -spat 19.0095 47.0095 19.0205 47.0205 '" + path + "'", &status);
    ASSERT_EQ(status, 0) << window;
    EXPECT_NE(window.find("Feature Count: 121"), std::string::npos) << window;
    // Comes last because it edits only the index, which then no longer matches the table. Of 5000
    // entries 2500 remain and one is added; its id 9999 is beyond every row number, so it can't
    // collide.
    EXPECT_EQ(Sqlite(path, "DELETE FROM rtree_networks_geom WHERE id <= 2500;"
                           "INSERT INTO rtree_networks_geom VALUES (9999, 19.5, 19.5, 47.5, 47.5);"
                           "SELECT rtreecheck('rtree_networks_geom'); SELECT count(*) FROM rtree_networks_geom;"),
              "ok\n2501\n");
}

} // namespace
