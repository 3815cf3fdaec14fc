/*
 * Checks KML export against complete expected documents, then lets xmllint and gpsbabel read
 * exported files. Placemark() builds the text of one network, so an expected document is kKmlHead,
 * the placemarks in walk order and kKmlTail. The tests fill the shared m_log first and export it
 * afterwards, either to a string with Kml() or to a file with SaveOrExport. The colour and text
 * rules are also tested alone through KmlColor and KmlText, where edge values are easier to list.
 */
#include "netlog/CKmlExport.h"
#include "ExternalTool.h"
#include "MapExportFixture.h"

namespace {

using namespace std::string_literals;

const char* const kIcon =
    "\t\t<Icon><href>http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png</href></Icon>\r\n";

class CKmlExportTest : public MapExportFixture {};

// The colour goes in twice, for the icon and for the label, and every line ends in CR LF.
// Coordinates are passed as longitude, latitude, which is the order KML uses.
std::string Placemark(const std::string& name, const std::string& description, const std::string& color,
                      const std::string& coordinates)
{
    return "\t<Placemark>\r\n\t<name>" + name + "</name>\r\n\t<description>" + description +
           "</description>\r\n\t<Style>\r\n\t<IconStyle>\r\n\t\t<color>" + color +
           "</color>\r\n\t\t<scale>1.0</scale>\r\n" + kIcon + "\t</IconStyle>\r\n\t<LabelStyle><color>" + color +
           "</color></LabelStyle>\r\n\t</Style>\r\n\t<Point><coordinates>" + coordinates +
           "</coordinates></Point>\r\n\t</Placemark>\r\n\r\n";
}

const std::string kKmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<kml xmlns=\"http://earth.google.com/kml/2.2\">\r\n"
                             "<Document>\r\n"
                             "<name>maps/A-B.kml</name>\r\n";
// Nothing follows the closing tag, not even a line end.
const std::string kKmlTail = "</Document>\r\n</kml>";

TEST_F(CKmlExportTest, KmlWithFullNamesHasItsExactBytes)
{
    FillFixture();
    EXPECT_EQ(Kml(ExportOptions()),
              kKmlHead + Placemark("A-B", "-60dB\r\nOpen\r\n0a-0b-0c-0d-0e-0f", "c300ff00", "-70.250000,-33.500000") +
                  Placemark("Home", "-55dB\r\nWPA2\r\n00-11-22-33-44-55", "e10000ff", "19.040200,47.497900") +
                  kKmlTail);
}

TEST_F(CKmlExportTest, KmlWithShortNamesKeepsTheWholeNameInTheDescription)
{
    FillFixture();
    // The first flag cuts names to one character and the last one, being false, drops the WPA2
    // network Home. That leaves A&B, named A, with its whole name as the first line of the
    // description.
    const ExportOptions options{false, false, true, true, false};
    EXPECT_EQ(Kml(options),
              kKmlHead +
                  Placemark("A", "A-B\r\n-60dB\r\nOpen\r\n0a-0b-0c-0d-0e-0f", "c300ff00", "-70.250000,-33.500000") +
                  kKmlTail);
}

TEST_F(CKmlExportTest, KmlNamesEverySecurityClass)
{
    struct Case {
        uint32_t security;
        const char* line;
        const char* color;
    };
    // KML colours are alpha, blue, green, red: open is green, WPA and WPA2 are red, and WEP is
    // blue. The value 7 shows that a security outside the named ones is written as WEP. A best
    // signal of -50 gives full alpha, so only the security varies.
    for (Case c : {Case{0, "Open", "ff00ff00"}, Case{3, "WPA", "ff0000ff"}, Case{6, "WPA2", "ff0000ff"},
                   Case{1, "WEP", "ffff0000"}, Case{2, "WEP", "ffff0000"}, Case{7, "WEP", "ffff0000"}}) {
        m_log.Clear();
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 0x0a0b0c0d0e0f, u"n", c.security, -50, 1.5, 2.5)));
        EXPECT_EQ(Kml(ExportOptions()),
                  kKmlHead +
                      Placemark("n", "-50dB\r\n"s + c.line + "\r\n0a-0b-0c-0d-0e-0f", c.color, "2.500000,1.500000") +
                      kKmlTail)
            << "security " << c.security;
    }
}

TEST_F(CKmlExportTest, KmlWithNothingToExportIsTheDocumentFrame)
{
    FillFixture();
    EXPECT_EQ(Kml(ExportOptions{true, false, false, false, false}), kKmlHead + kKmlTail);
    EXPECT_EQ(Ov2(ExportOptions{true, false, false, false, false}), "");
}

TEST_F(CKmlExportTest, ColourFadesWithTheSignalAndStaysTwoDigits)
{
    struct Case {
        int32_t bestRssi;
        uint32_t security;
        const char* color;
    };
    // Alpha is ff at -50 dBm and falls by 6 for each dB below: -60 gives 255 - 60 = 195, c3, and
    // -92 gives 255 - 252 = 3. From -93 on it stays at 03, because a negative alpha would not fit
    // two hex digits.
    for (Case c : {Case{-40, 0, "ff00ff00"}, Case{-50, 0, "ff00ff00"}, Case{-60, 0, "c300ff00"},
                   Case{-60, 3, "c30000ff"}, Case{-60, 6, "c30000ff"}, Case{-60, 1, "c3ff0000"},
                   Case{-60, 9, "c3ff0000"}, Case{-92, 0, "0300ff00"}, Case{-93, 0, "0300ff00"},
                   Case{-120, 1, "03ff0000"}, Case{INT32_MIN, 0, "0300ff00"}, Case{INT32_MAX, 0, "ff00ff00"}}) {
        CNetworkRecord r = Record(0, 1, u"n", c.security, c.bestRssi, 1.0, 1.0);
        EXPECT_EQ(CKmlExport::KmlColor(r), c.color) << c.bestRssi << " dBm, security " << c.security;
    }
}

TEST_F(CKmlExportTest, KmlTextReplacesMarkupAndWhatXmlForbids)
{
    struct Case {
        std::u16string text;
        std::string written;
    };
    // Each forbidden UTF-16 unit becomes one hyphen, so U+FFFE and U+FFFF give two. A valid
    // surrogate pair is kept and becomes four UTF-8 bytes.
    for (const Case& c : {Case{u"A&B", "A-B"}, Case{u"<\"x\">", "--x--"}, Case{u"tab\there", "tab\there"},
                          Case{u"bell\a\x1b", "bell--"}, Case{u"lone\xDC00", "lone-"}, Case{u"\xFFFE\xFFFF", "--"},
                          Case{u"caf\u00e9", "caf\xc3\xa9"}, Case{u"\U0001F600", "\xf0\x9f\x98\x80"}}) {
        EXPECT_EQ(CKmlExport::KmlText(c.text), c.written);
    }
}

TEST_F(CKmlExportTest, IdenticalPositionsAreSpreadNorthToSouthInWalkOrder)
{
    for (int32_t id = 0; id < 3; ++id)
        ASSERT_TRUE(m_log.InsertRecord(Record(id, 0x100 + id, u"n", 0, -50, 47.0, 19.0)));
    const std::string kml = Kml(ExportOptions{true, true, true, true, true});
    std::vector<std::string> coordinates;
    // The 13 is the length of the opening tag, so each piece runs from just after it to the next
    // angle bracket.
    for (size_t at = kml.find("<coordinates>"); at != std::string::npos; at = kml.find("<coordinates>", at + 1))
        coordinates.push_back(kml.substr(at + 13, kml.find('<', at + 13) - at - 13));
    // Walk order is 2, 1, 0: the newest record is the northernmost.
    EXPECT_EQ(coordinates,
              (std::vector<std::string>{"19.000000,47.000014", "19.000000,47.000000", "19.000000,46.999986"}));
}

TEST_F(MapExportReaders, XmllintFindsTheKmlWellFormed)
{
    REQUIRE_TOOLS("xmllint");
    // Control characters, markup and a lone surrogate in one name: a single one let through would
    // make xmllint fail.
    ASSERT_TRUE(m_log.InsertRecord(Record(4, 0x0a0b0c0d0e30, u"bad\x01\x1f<&>\"\xD800", 0, -60, 1.5, 1.5)));
    const std::string path = (m_dir / "log.kml").string();
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(path), 2, false, true, true, true, true));
    int status = 0;
    std::string output = RunTool("xmllint --noout '" + path + "'", &status);
    EXPECT_EQ(status, 0) << output;
}

TEST_F(MapExportReaders, GpsbabelReadsTheKmlBackToTheSameNamesAndPositions)
{
    REQUIRE_TOOLS("gpsbabel");
    const std::string kml = (m_dir / "log.kml").string();
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(kml), 2, true, false, true, true, true));
    int status = 0;
    std::string fromKml = GpsbabelAsCsv("kml", kml, &status);
    ASSERT_EQ(status, 0) << fromKml;
    // Rows hold latitude before longitude, the reverse of the KML text. The ampersand does not
    // come back, since the export wrote a hyphen for it.
    for (const char* row :
         {"-33.500000,-70.250000,\"A-B\"", "47.497900,19.040200,\"Home\"", "51.500700,-0.124600,\"Corner Cafe\""})
        EXPECT_NE(fromKml.find(row), std::string::npos) << row << " in\n" << fromKml;
}

} // namespace
