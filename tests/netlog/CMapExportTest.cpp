/*
 * Checks the two map formats, KML as text and OV2 as binary records, made from the same log. Kml()
 * and Ov2() write m_log to a string, so a test fills the log, exports it and compares the result
 * with a full expected document or with exact bytes. Names and positions are treated differently
 * in the two: KML replaces markup characters and can spread networks that share a position, while
 * OV2 keeps the characters, cuts long names and leaves positions alone. CMapExportReaders adds
 * more records and has xmllint and gpsbabel read real files.
 */
#include "netlog/CMapExport.h"
#include "ExternalTool.h"
#include "NetworkLogFixture.h"
#include "platform/base/LittleEndian.h"

#include <vector>

namespace {

using namespace std::string_literals;

const char* const kIcon =
    "\t\t<Icon><href>http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png</href></Icon>\r\n";

class CMapExportTest : public NetworkLogFixture {
protected:
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    // The three records cover a secured network, an open one whose name needs escaping in XML, and
    // one at 0, 0 that must not be exported.
    void FillFixture()
    {
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 0x001122334455, u"Home", 6, -55, 47.4979, 19.0402)));
        ASSERT_TRUE(m_log.InsertRecord(Record(1, 0x0a0b0c0d0e0f, u"A&B", 0, -60, -33.5, -70.25)));
        ASSERT_TRUE(m_log.InsertRecord(Record(2, 0x0a0b0c0d0e10, u"NoFix", 0, -60, 0.0, 0.0)));
    }

    // The default path holds an ampersand, so each full comparison also checks that the document
    // name is cleaned: kKmlHead expects maps/A-B.kml.
    std::string Kml(const ExportOptions& options, WStringView path = u"maps/A&B.kml")
    {
        std::ostringstream out;
        CMapExport::WriteKml(m_log, out, path, options);
        return out.str();
    }

    std::string Ov2(const ExportOptions& options = ExportOptions())
    {
        std::ostringstream out;
        CMapExport::WriteOv2(m_log, out, options);
        return out.str();
    }
};

// Builds one network's complete KML text, so that a change in an indent or a line end fails every
// exact comparison. The description is passed with its own CR LF breaks, because the number of its
// lines depends on the options.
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
const std::string kKmlTail = "</Document>\r\n</kml>";

TEST_F(CMapExportTest, KmlWithFullNamesHasItsExactBytes)
{
    FillFixture();
    EXPECT_EQ(Kml(ExportOptions()),
              kKmlHead + Placemark("A-B", "-60dB\r\nOpen\r\n0a-0b-0c-0d-0e-0f", "c300ff00", "-70.250000,-33.500000") +
                  Placemark("Home", "-55dB\r\nWPA2\r\n00-11-22-33-44-55", "e10000ff", "19.040200,47.497900") +
                  kKmlTail);
}

TEST_F(CMapExportTest, KmlWithShortNamesKeepsTheWholeNameInTheDescription)
{
    FillFixture();
    // Short names are on and the last flag leaves out secured networks, so Home is missing from
    // the expected text. The description gains a first line with the whole name, which the
    // one-letter title would otherwise lose.
    const ExportOptions options{false, false, true, true, false};
    EXPECT_EQ(Kml(options),
              kKmlHead +
                  Placemark("A", "A-B\r\n-60dB\r\nOpen\r\n0a-0b-0c-0d-0e-0f", "c300ff00", "-70.250000,-33.500000") +
                  kKmlTail);
}

TEST_F(CMapExportTest, KmlNamesEverySecurityClass)
{
    struct Case {
        uint32_t security;
        const char* line;
        const char* color;
    };
    for (Case c : {Case{0, "Open", "ff00ff00"}, Case{3, "WPA", "ff0000ff"}, Case{6, "WPA2", "ff0000ff"},
                   Case{1, "WEP", "ffff0000"}, Case{2, "WEP", "ffff0000"}, Case{7, "WEP", "ffff0000"}}) {
        // Each case uses id 0 and the same address again, so the log must be emptied first to hold
        // just the one record that the expected text describes.
        m_log.Clear();
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 0x0a0b0c0d0e0f, u"n", c.security, -50, 1.5, 2.5)));
        EXPECT_EQ(Kml(ExportOptions()),
                  kKmlHead +
                      Placemark("n", "-50dB\r\n"s + c.line + "\r\n0a-0b-0c-0d-0e-0f", c.color, "2.500000,1.500000") +
                      kKmlTail)
            << "security " << c.security;
    }
}

TEST_F(CMapExportTest, KmlWithNothingToExportIsTheDocumentFrame)
{
    FillFixture();
    EXPECT_EQ(Kml(ExportOptions{true, false, false, false, false}), kKmlHead + kKmlTail);
    // OV2 has no header or footer, so nothing to export means no bytes at all.
    EXPECT_EQ(Ov2(ExportOptions{true, false, false, false, false}), "");
}

TEST_F(CMapExportTest, ColourFadesWithTheSignalAndStaysTwoDigits)
{
    struct Case {
        int32_t bestRssi;
        uint32_t security;
        const char* color;
    };
    // The alpha byte is 255 less 6 for each dB below -50 and never less than 3: -92 gives 255 - 6
    // * 42 = 3, and weaker signals stay there. The two int32_t extremes must land on the same
    // limits, 03 and ff; multiplying their distance from -50 by 6 would not fit 32 bits.
    for (Case c : {Case{-40, 0, "ff00ff00"}, Case{-50, 0, "ff00ff00"}, Case{-60, 0, "c300ff00"},
                   Case{-60, 3, "c30000ff"}, Case{-60, 6, "c30000ff"}, Case{-60, 1, "c3ff0000"},
                   Case{-60, 9, "c3ff0000"}, Case{-92, 0, "0300ff00"}, Case{-93, 0, "0300ff00"},
                   Case{-120, 1, "03ff0000"}, Case{INT32_MIN, 0, "0300ff00"}, Case{INT32_MAX, 0, "ff00ff00"}}) {
        CNetworkRecord r = Record(0, 1, u"n", c.security, c.bestRssi, 1.0, 1.0);
        EXPECT_EQ(CMapExport::KmlColor(r), c.color) << c.bestRssi << " dBm, security " << c.security;
    }
}

TEST_F(CMapExportTest, KmlTextReplacesMarkupAndWhatXmlForbids)
{
    struct Case {
        std::u16string text;
        std::string written;
    };
    // Tab is among the few control characters XML allows, so it stays while bell and escape become
    // hyphens. Lone surrogates and U+FFFE and U+FFFF are not XML characters either.
    for (const Case& c : {Case{u"A&B", "A-B"}, Case{u"<\"x\">", "--x--"}, Case{u"tab\there", "tab\there"},
                          Case{u"bell\a\x1b", "bell--"}, Case{u"lone\xDC00", "lone-"}, Case{u"\xFFFE\xFFFF", "--"},
                          Case{u"caf\u00e9", "caf\xc3\xa9"}, Case{u"\U0001F600", "\xf0\x9f\x98\x80"}}) {
        EXPECT_EQ(CMapExport::KmlText(c.text), c.written);
    }
}

TEST_F(CMapExportTest, IdenticalPositionsAreSpreadNorthToSouthInWalkOrder)
{
    // Three networks at one spot, each with its own id and address. With the shift on, they end up
    // 0.000014 degrees of latitude apart, and the middle one keeps the true position.
    for (int32_t id = 0; id < 3; ++id)
        ASSERT_TRUE(m_log.InsertRecord(Record(id, 0x100 + id, u"n", 0, -50, 47.0, 19.0)));
    const std::string kml = Kml(ExportOptions{true, true, true, true, true});
    std::vector<std::string> coordinates;
    for (size_t at = kml.find("<coordinates>"); at != std::string::npos; at = kml.find("<coordinates>", at + 1))
        coordinates.push_back(kml.substr(at + 13, kml.find('<', at + 13) - at - 13));
    // Walk order is 2, 1, 0: the newest record is the northernmost.
    EXPECT_EQ(coordinates,
              (std::vector<std::string>{"19.000000,47.000014", "19.000000,47.000000", "19.000000,46.999986"}));
}

TEST_F(CMapExportTest, Ov2RecordsCarryTheirLengthAndCutLongNames)
{
    struct Case {
        std::u16string name;
        size_t length;
        std::string nameBytes;
    };
    // A record is 13 bytes, then at most 12 bytes of name, then a zero byte: 11 name bytes give
    // 25, and 12 or 20 give 26. The s suffix matters in these literals, since a string built from
    // a plain literal would stop at the embedded zero.
    for (const Case& c :
         {Case{u"ElevenBytes", 25, "ElevenBytes\0"s}, Case{u"TwelveBytes!", 26, "TwelveBytes!\0"s},
          Case{u"TwentyBytesOfNameXYZ", 26, "TwentyBytesO\0"s}, Case{u"", 14, "\0"s},
          // Cut at the last whole UTF-8 character that fits the 12 bytes.
          Case{u"abcdefghijk\u00e4", 25, "abcdefghijk\0"s}, Case{u"abcdefghij\u00e4", 26, "abcdefghij\xc3\xa4\0"s},
          Case{u"abcdefghi\U0001F600", 23, "abcdefghi\0"s}}) {
        m_log.Clear();
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 1, c.name, 0, -60, 47.4979, -0.000019)));
        const std::string bytes = Ov2();
        ASSERT_EQ(bytes.size(), c.length);
        EXPECT_EQ(bytes[0], 2);
        EXPECT_EQ(GetI32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + 1), static_cast<int32_t>(c.length));
        // Longitude comes before latitude. -0.000019 degrees is -1.9 units of 1e-5, which is
        // stored as -1; rounding would give -2.
        EXPECT_EQ(GetI32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + 5), -1) << "truncated, not rounded";
        EXPECT_EQ(GetI32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + 9), 4749790);
        EXPECT_EQ(bytes.substr(13), c.nameBytes);
    }
}

TEST_F(CMapExportTest, Ov2FollowsTheFilterAndTheShortNames)
{
    FillFixture();
    const std::string bytes = Ov2(ExportOptions{false, true, true, true, false});
    // Only the open network with a position: its name cut to "A", and no shift in OV2.
    EXPECT_EQ(bytes, "\x02\x0f\0\0\0"s + "\x98\xce\x94\xff"s + "\x10\xe2\xcc\xff"s + "A\0"s);
}

TEST_F(CMapExportTest, Ov2KeepsIdenticalPositionsWhenTheOthersAreShifted)
{
    for (int32_t id = 0; id < 2; ++id)
        ASSERT_TRUE(m_log.InsertRecord(Record(id, 0x100 + id, u"n", 0, -50, 47.0, 19.0)));
    // Longitude 1900000 and latitude 4700000. Both records must be these same bytes even though
    // the second flag asks for a shift.
    const std::string one = "\x02\x0f\0\0\0"s + "\xe0\xfd\x1c\0"s + "\x60\xb7\x47\0"s + "n\0"s;
    EXPECT_EQ(Ov2(ExportOptions{true, true, true, true, true}), one + one);
}

class CMapExportReaders : public CMapExportTest {
protected:
    // This override replaces the base SetUp, so it calls it first and fills the log afterwards.
    void SetUp() override
    {
        CMapExportTest::SetUp();
        FillFixture();
        ASSERT_TRUE(m_log.InsertRecord(Record(3, 0x0a0b0c0d0e20, u"Corner Cafe", 1, -80, 51.5007, -0.1246)));
        // A damaged file's position, which gpsbabel would reject the whole file for.
        ASSERT_TRUE(m_log.InsertRecord(Record(5, 0x0a0b0c0d0e40, u"Damaged", 0, -60, 1e308, 19.0)));
    }
};

TEST_F(CMapExportReaders, XmllintFindsTheKmlWellFormed)
{
    REQUIRE_TOOLS("xmllint");
    // Id 4 is the one SetUp leaves unused. With short names the whole name goes into the
    // description, so the forbidden characters are really written and not cut off with the title.
    ASSERT_TRUE(m_log.InsertRecord(Record(4, 0x0a0b0c0d0e30, u"bad\x01\x1f<&>\"\xD800", 0, -60, 1.5, 1.5)));
    const std::string path = (m_dir / "log.kml").string();
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(path), 2, false, true, true, true, true));
    int status = 0;
    std::string output = RunTool("xmllint --noout '" + path + "'", &status);
    EXPECT_EQ(status, 0) << output;
}

TEST_F(CMapExportReaders, GpsbabelReadsTheKmlAndOv2BackToTheSameNamesAndPositions)
{
    REQUIRE_TOOLS("gpsbabel");
    const std::string kml = (m_dir / "log.kml").string();
    const std::string ov2 = (m_dir / "log.ov2").string();
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(kml), 2, true, false, true, true, true));
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(ov2), 6, true, false, true, true, true));
    int status = 0;
    std::string fromKml = GpsbabelAsCsv("kml", kml, &status);
    // Success here also depends on the record at latitude 1e308 doing no harm to the file.
    ASSERT_EQ(status, 0) << fromKml;
    for (const char* row :
         {"-33.500000,-70.250000,\"A-B\"", "47.497900,19.040200,\"Home\"", "51.500700,-0.124600,\"Corner Cafe\""})
        EXPECT_NE(fromKml.find(row), std::string::npos) << row << " in\n" << fromKml;
    // OV2 holds positions in units of 1e-5 degrees, truncated: 19.0402 is stored as 1904019.
    std::string fromOv2 = GpsbabelAsCsv("tomtom", ov2, &status);
    ASSERT_EQ(status, 0) << fromOv2;
    // The ampersand survives in OV2, which has no markup to protect, whereas the KML rows above
    // have a hyphen.
    for (const char* row :
         {"-33.500000,-70.250000,\"A&B\"", "47.497900,19.040190,\"Home\"", "51.500700,-0.124600,\"Corner Cafe\""})
        EXPECT_NE(fromOv2.find(row), std::string::npos) << row << " in\n" << fromOv2;
}

} // namespace
