/*
 * Checks the GeoJSON export twice: byte for byte on one record with odd values, and through
 * Python's JSON reader and ogrinfo on names chosen to break the quoting.
 */
#include "netlog/CGeoJsonExport.h"
#include "ExternalTool.h"
#include "GeoExportFixture.h"

#include <cstdlib>

namespace {

class CGeoJsonExportTest : public GeoExportFixture {};

TEST_F(CGeoJsonExportTest, GeoJsonHasItsExactBytes)
{
    CNetworkRecord r = Record(0, 0x001122334455, u"Home", 6, -55, 47.4979, 19.0402);
    r.channel = 858512; // no channel of any band: shown as stored, no frequency
    r.lastSeen = 1e300; // no date
    ASSERT_TRUE(m_log.InsertRecord(r));
    // Longitude comes before latitude, both with six decimals, and values that have no meaning
    // become null instead of being left out.
    EXPECT_EQ(GeoJson(),
              "{\"type\":\"FeatureCollection\",\"features\":[\n"
              "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[19.040200,47.497900]},"
              "\"properties\":{\"ssid\":\"Home\",\"mac\":\"00:11:22:33:44:55\",\"channel\":858512,"
              "\"frequency\":null,\"security\":\"WPA2\",\"bestRssi\":-55,"
              "\"firstSeen\":\"2009-03-01T13:05:09Z\",\"lastSeen\":null,"
              "\"vendor\":\"Vendor & \\\"Co\\\"\"}}\n]}\n");
    // A record at 0, 0 has no position and is filtered out, and the collection must still be
    // closed properly around no features.
    m_log.Clear();
    ASSERT_TRUE(m_log.InsertRecord(Record(0, 1, u"n", 0, -60, 0.0, 0.0)));
    EXPECT_EQ(GeoJson(), "{\"type\":\"FeatureCollection\",\"features\":[\n]}\n");
}

TEST_F(CGeoJsonExportTest, PythonAndOgrinfoReadTheGeoJsonOfHostileNames)
{
    REQUIRE_TOOLS("ogrinfo");
    const std::string path = ExportHostile("hostile.geojson", ExportFormat::GeoJson);
    int status = 0;
    // ascii() escapes everything outside ASCII, so the comparison doesn't depend on the console's
    // encoding.
    std::string output = RunPython("import sys, json\n"
                                   "for f in json.load(open(sys.argv[1], encoding=\"utf-8\"))[\"features\"]:\n"
                                   " print(ascii(f[\"properties\"][\"ssid\"]))",
                                   path, &status);
    ASSERT_EQ(status, 0) << output;
    // Written as Python prints them: a name holding an apostrophe comes in double quotes, and a
    // lone surrogate arrives as the replacement character U+FFFD.
    for (const char* name : {"'say \"hi\", \"bye\"'", "'line\\r\\nbreak\\n-1,x'", "\"<&>'</name>\"", "'lone\\ufffd'",
                             "'\\x01\\x1b[31m'", "'ABCDEFGHIJKLMNOPQRSTUVWXYZ012345'", "'\\U0001f600 caf\\xe9'"})
        EXPECT_NE(output.find(std::string(name) + "\n"), std::string::npos) << name << " in\n" << output;
    output = RunTool("ogrinfo -ro -al -so '" + path + "'", &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Feature Count: " + std::to_string(std::size(kHostileNames))), std::string::npos) << output;
}

} // namespace
