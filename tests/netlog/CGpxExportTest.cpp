/*
 * Checks the GPX output byte for byte, then hands a file full of awkward names to outside programs
 * that must be able to read it. The exact test puts records into m_log, turns the log into a
 * string with Gpx() and compares it with text spelled out here. The escaping test calls the XML
 * and JSON text functions directly on the same inputs, so the two sets of rules can be compared
 * side by side. The last test writes a real file and needs xmllint, gpsbabel and Python.
 */
#include "netlog/CGpxExport.h"
#include "ExternalTool.h"
#include "GeoExportFixture.h"
#include "platform/base/JsonString.h"

#include <cstdlib>

namespace {

class CGpxExportTest : public GeoExportFixture {};

const std::string kGpxHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"Quendal\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

TEST_F(CGpxExportTest, GpxHasItsExactBytes)
{
    ASSERT_TRUE(m_log.InsertRecord(Record(0, 0x001122334455, u"Home", 6, -55, 47.4979, 19.0402)));
    // A name made of NoName- and the address is not exported as it stands: the waypoint is named
    // by the address alone, 0a:0b:0c:0d:0e:0f.
    CNetworkRecord hidden = Record(1, 0x0a0b0c0d0e0f, u"NoName-0a0b0c0d0e0f", 0, -70, -33.5, -70.25);
    hidden.channel = 554;
    hidden.firstSeen = OleDate(2009, 7, 1, 12, 0, 0);
    ASSERT_TRUE(m_log.InsertRecord(hidden));
    // A position of 0, 0 counts as no fix, so three records give only two waypoints.
    ASSERT_TRUE(m_log.InsertRecord(Record(2, 0x001122334456, u"NoFix", 0, -60, 0.0, 0.0)));
    // Walk order is 1, 0; summer time in July is two hours ahead of UTC, one hour in March. The hidden
    // network's address is locally administered (0a), so it has no vendor.
    EXPECT_EQ(Gpx(), kGpxHead + "  <wpt lat=\"-33.500000\" lon=\"-70.250000\">\n    <time>2009-07-01T10:00:00Z</time>\n"
                                "    <name>0a:0b:0c:0d:0e:0f</name>\n    <desc>0a:0b:0c:0d:0e:0f, channel 36 (5 GHz), "
                                "Open, best -70 dBm, (random)</desc>\n    <sym>Flag, Green</sym>\n  </wpt>\n"
                                "  <wpt lat=\"47.497900\" lon=\"19.040200\">\n    <time>2009-03-01T13:05:09Z</time>\n"
                                "    <name>Home</name>\n    <desc>00:11:22:33:44:55, channel 1 (2.4 GHz), WPA2, best "
                                "-55 dBm, Vendor &amp; &quot;Co&quot;</desc>\n    <sym>Flag, Red</sym>\n  </wpt>\n"
                                "</gpx>\n");
    // With the first flag false a name shrinks to its first character: Home becomes H.
    EXPECT_NE(Gpx(ExportOptions{false, true, true, true, true}).find("<name>H</name>"), std::string::npos);
    EXPECT_EQ(Gpx(ExportOptions{true, false, false, false, false}), kGpxHead + "</gpx>\n");
}

TEST_F(CGpxExportTest, TextsEscapeWhatWouldChangeTheStructure)
{
    struct Case {
        std::u16string text;
        std::string xml;
        std::string json;
    };
    for (const Case& c : {Case{u"<&>\"'", "&lt;&amp;&gt;&quot;&apos;", "\"<&>\\\"'\""},
                          Case{u"a\\b\r\n", "a\\b\r\n", "\"a\\\\b\\u000d\\u000a\""},
                          Case{u"\x01\x1b", "\xef\xbf\xbd\xef\xbf\xbd", "\"\\u0001\\u001b\""},
                          Case{u"lone\xD800", "lone\xef\xbf\xbd", "\"lone\xef\xbf\xbd\""},
                          Case{u"\U0001F600\u2028", "\xf0\x9f\x98\x80\xe2\x80\xa8", "\"\xf0\x9f\x98\x80\\u2028\""}}) {
        EXPECT_EQ(CGpxExport::XmlText(c.text), c.xml);
        EXPECT_EQ(JsonQuoted(c.text), c.json);
    }
}

TEST_F(CGpxExportTest, XmllintAndGpsbabelReadTheGpxOfHostileNames)
{
    REQUIRE_TOOLS("xmllint", "gpsbabel");
    const std::string path = ExportHostile("hostile.gpx", ExportFormat::Gpx);
    int status = 0;
    std::string output = RunTool("xmllint --noout '" + path + "'", &status);
    EXPECT_EQ(status, 0) << output;
    output = RunTool("gpsbabel -i gpx -f '" + path + "' -o unicsv -F -", &status);
    ASSERT_EQ(status, 0) << output;
    // One header line and one line for each name. The count would be higher if a line break inside
    // a name split its row.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1 + std::size(kHostileNames)) << output;
    EXPECT_NE(output.find("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), std::string::npos) << output;
    // Every name comes back whole, XML's forbidden characters as U+FFFD.
    output = RunPython("import sys, xml.etree.ElementTree as t\n"
                       "for n in t.parse(sys.argv[1]).getroot().iter(\"{http://www.topografix.com/GPX/1/1}name\"):\n"
                       " print(ascii(n.text))",
                       path, &status);
    ASSERT_EQ(status, 0) << output;
    for (const char* name : {"'say \"hi\", \"bye\"'", "'line\\nbreak\\n-1,x'", "\"<&>'</name>\"",
                             "'bad\\ufffd\\ufffdutf8'", "'lone\\ufffd'", "'\\ufffd\\ufffd[31m'"})
        EXPECT_NE(output.find(std::string(name) + "\n"), std::string::npos) << name << " in\n" << output;
}

} // namespace
