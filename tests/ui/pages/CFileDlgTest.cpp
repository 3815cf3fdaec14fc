/*
 * Works the file page as a user does: it clicks the page's buttons, operates the file dialog that
 * opens, and then compares the global network log, the files on disk and the message shown. The
 * dialogs hold up the click until they close, so the steps that work them are scheduled before the
 * button is pressed. All tests act on the one global log, and cases that share a test reset it
 * themselves where they need to.
 */
#include "CPageTestBench.h"

#include "res/dialogs/ControlIds.h"
#include "ui/pages/CFileDlg.h"

namespace fs = std::filesystem;

namespace {

// Used both to check the page's first state and to tick all boxes again before each save.
constexpr int kExportBoxes[] = {IDC_FULL_NAME, IDC_SHIFT_IDENTICAL, IDC_EXPORT_OPEN, IDC_EXPORT_WEP, IDC_EXPORT_WPA};

class CFileDlgTest : public CPageTestBench {
protected:
    void SetUp() override
    {
        CPageTestBench::SetUp();
        OpenPage(m_page, IDD_LOGS);
    }
    void TearDown() override
    {
        // The page's window goes first, while the bench it was opened in is still set up.
        m_page.DestroyWindow();
        CPageTestBench::TearDown();
    }

    // Runs the page's command while the steps work the file dialog it opens; the text of the message box
    // the command shows then, empty when it shows none.
    WString RunWithDialog(int id, std::vector<std::function<void()>> steps)
    {
        WString told;
        // Reading the message box comes last because the box can appear only after the file dialog
        // has closed. The step writes into the local told, which is still alive since the steps
        // run during the click.
        steps.push_back(ReadMessageBox(&told));
        ScheduleSteps(std::move(steps));
        Click(m_page, id);
        return told;
    }

    // One network for each security class that has an export box: open, WEP and WPA.
    static void AddNetworks()
    {
        ASSERT_TRUE(theNetworkLog.InsertRecord(Record(0, 0x001122334455, u"open", 0, -60, 47.5, 19.0)));
        ASSERT_TRUE(theNetworkLog.InsertRecord(Record(1, 0x001122334466, u"wep", 1, -70, 47.6, 19.1)));
        ASSERT_TRUE(theNetworkLog.InsertRecord(Record(2, 0x001122334477, u"wpa2", 6, -80, 47.7, 19.2)));
    }

    // A log file holding the networks of AddNetworks, read back from the log's own writer.
    fs::path WriteLogFile(const char* name)
    {
        AddNetworks();
        std::ostringstream bytes;
        theNetworkLog.WriteLogFile(bytes);
        // The log is emptied again, so callers start from nothing and the networks exist only in
        // the file.
        theNetworkLog.Clear();
        fs::path path = m_dir / name;
        WriteBytes(path, bytes.str());
        return path;
    }

    static std::vector<std::function<void()>> Cancelled()
    {
        return {[] { Key(VK_ESCAPE); }};
    }

    CFileDlg m_page{&m_host};
};

TEST_F(CFileDlgTest, EveryExportBoxIsTickedWhenThePageIsMade)
{
    for (int id : kExportBoxes)
        EXPECT_EQ(IsDlgButtonChecked(m_page.m_hWnd, id), UINT(BST_CHECKED)) << id;
}

TEST_F(CFileDlgTest, ClearEmptiesTheLogAtOnceAndSendsTheScannerPageBackToItsList)
{
    AddNetworks();
    Click(m_page, IDC_CLEAR);
    EXPECT_EQ(theNetworkLog.RecordCount(), 0u);
    EXPECT_EQ(theNetworkLog.NextId(), 0);
    EXPECT_EQ(m_host.returnsToList, 1);
}

TEST_F(CFileDlgTest, LoadReplacesTheLogWithTheChosenFile)
{
    fs::path good = WriteLogFile("good.qdl");
    std::string damaged = ReadBytes(good);
    damaged[0] = 'X';
    WriteBytes(m_dir / "damaged.qdl", damaged);
    // These 244 bytes hold the first network whole and end inside the second, hence the single
    // record expected below.
    WriteBytes(m_dir / "cut.qdl", ReadBytes(good).substr(0, 9 + 135 + 100));
    const WString damagedPath = Utf8ToWide((m_dir / "damaged.qdl").string());
    const WString cutPath = Utf8ToWide((m_dir / "cut.qdl").string());
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        size_t records;
        int returnsToList;
        WString told;
    };
    // A damaged file still counts as a load: the old log is gone and the scanner page returns to
    // its list. Only a cancelled dialog keeps the earlier record and the page as they were.
    const Case cases[] = {
        {"a log file", ChooseInDialog(good), 3, 1, u""},
        {"a file whose magic is wrong leaves the log empty and says so", ChooseInDialog(m_dir / "damaged.qdl"), 0, 1,
         damagedPath + u"\nNot read: the file is no Quendal log."},
        {"a file cut short keeps its whole records and says so", ChooseInDialog(m_dir / "cut.qdl"), 1, 1,
         cutPath + u"\nThe file ends early: only its complete networks were read."},
        {"a cancelled dialog leaves the log as it was", Cancelled(), 1, 0, u""},
    };
    for (const Case& c : cases) {
        theNetworkLog.Clear();
        // One record that is in none of the files, to tell a replaced log from an untouched or
        // merged one.
        ASSERT_TRUE(theNetworkLog.InsertRecord(Record(7, 0x00AABBCCDDEE, u"before", 0, -50, 0, 0)));
        m_host.returnsToList = 0;
        EXPECT_EQ(RunWithDialog(IDC_LOAD, c.steps), c.told) << c.name;
        EXPECT_EQ(theNetworkLog.RecordCount(), c.records) << c.name;
        EXPECT_EQ(m_host.returnsToList, c.returnsToList) << c.name;
    }
}

TEST_F(CFileDlgTest, MergeAddsTheFilesNetworksAndLeavesTheScannerPageAsItIs)
{
    fs::path file = WriteLogFile("more.qdl");
    // This record has id 0, as has the first one in the file, yet all four must survive: the
    // networks differ by address.
    ASSERT_TRUE(theNetworkLog.InsertRecord(Record(0, 0x00AABBCCDDEE, u"before", 0, -50, 0, 0)));
    EXPECT_EQ(RunWithDialog(IDC_MERGE, ChooseInDialog(file)), u"");
    EXPECT_EQ(theNetworkLog.RecordCount(), 4u);
    EXPECT_EQ(m_host.returnsToList, 0);
    const WString damaged = Utf8ToWide((m_dir / "damaged.qdl").string());
    WriteBytes(m_dir / "damaged.qdl", "QDL01");
    // Unlike a load, a merge that fails keeps what the log held.
    EXPECT_EQ(RunWithDialog(IDC_MERGE, ChooseInDialog(m_dir / "damaged.qdl")),
              damaged + u"\nNot read: the file is no Quendal log.");
    EXPECT_EQ(theNetworkLog.RecordCount(), 4u);
}

TEST_F(CFileDlgTest, MergeTakesTheCsvFilesOfOtherMappersAndLeavesTheLogAsItWasForOtherFiles)
{
    fs::path wigle = m_dir / "phone.csv";
    WriteBytes(wigle,
               "WigleWifi-1.6,appRelease=1\r\nMAC,SSID,AuthMode,FirstSeen,Channel,Frequency,RSSI,"
               "CurrentLatitude,CurrentLongitude,AltitudeMeters,AccuracyMeters,RCOIs,MfgrId,Type\r\n"
               "00:aa:bb:cc:dd:ee,before,[ESS],2024-05-10 12:00:00,6,2437,-40,47.5,19.0,0,5,,,WIFI\r\n"
               "00:aa:bb:cc:dd:ff,Phone,[WPA2-PSK-CCMP][ESS],2024-05-10 12:00:00,6,2437,-60,47.5,19.0,0,5,,,WIFI\r\n");
    fs::path notes = m_dir / "notes.csv";
    WriteBytes(notes, "name,lat,lon\r\n");
    ASSERT_TRUE(theNetworkLog.InsertRecord(Record(0, 0x00AABBCCDDEE, u"before", 0, -50, 0, 0)));
    // Tried before the good file, so the count shows that a CSV with unknown columns adds nothing
    // and removes nothing.
    RunWithDialog(IDC_MERGE, ChooseInDialog(notes, 2));
    EXPECT_EQ(theNetworkLog.RecordCount(), 1u);
    RunWithDialog(IDC_MERGE, ChooseInDialog(wigle, 2));
    // The first row has the address of the record already there and is merged into it, with -40
    // replacing the weaker -50; only the second row adds a record, which gets id 1.
    ASSERT_EQ(theNetworkLog.RecordCount(), 2u);
    CNetworkRecord known;
    ASSERT_TRUE(theNetworkLog.GetById(0, &known));
    EXPECT_EQ(known.bestRssi, -40) << "the stronger row wins as a log file's record does";
    CNetworkRecord phone;
    ASSERT_TRUE(theNetworkLog.GetById(1, &phone));
    EXPECT_EQ(WString(phone.ssid), u"Phone");
    EXPECT_EQ(phone.security, 6u);
}

TEST_F(CFileDlgTest, SaveWritesTheFormatOfTheExtensionAndForCsvOfTheChosenType)
{
    struct Case {
        const char* name;
        const char* file;
        int type;
        std::vector<int> cleared;
        std::string begins; // empty: no file is written
        bool placemarks = false;
    };
    // The extension decides the format, whatever its case: MAP.KML gives KML even with type 1. For
    // .csv the chosen type decides, so 5 and 4 give different files and 2 gives none.
    const Case cases[] = {
        {"the log file", "log.qdl", 1, {}, "QDL00"},
        {"Kismet CSV", "nets.csv", 5, {}, "Network;NetType;ESSID;"},
        {"Garmin CSV", "nets.csv", 4, {}, "19."},
        {"a .csv path with a type that is not CSV", "nets.csv", 2, {}, ""},
        {"KML", "map.kml", 2, {}, "<?xml", true},
        {"KML without any security class",
         "map.kml",
         2,
         {IDC_EXPORT_OPEN, IDC_EXPORT_WEP, IDC_EXPORT_WPA},
         "<?xml",
         false},
        {"an extension in capitals", "MAP.KML", 1, {}, "<?xml", true},
        {"an extension the page does not know", "map.txt", 2, {}, ""},
    };
    AddNetworks();
    for (const Case& c : cases) {
        // Several cases use the same file name, so a file left by an earlier one could pass for
        // the result of the next.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (int id : kExportBoxes)
            CheckDlgButton(m_page.m_hWnd, id, BST_CHECKED);
        for (int id : c.cleared)
            CheckDlgButton(m_page.m_hWnd, id, BST_UNCHECKED);
        const WString told = RunWithDialog(IDC_SAVE_EXPORT, ChooseInDialog(m_dir / c.file, c.type));
        std::string bytes = ReadBytes(m_dir / c.file);
        EXPECT_EQ(bytes.substr(0, c.begins.size()), c.begins) << c.name;
        // When nothing should be written, the comparison of the beginning holds for any content,
        // so this check carries the case.
        EXPECT_EQ(c.begins.empty(), !fs::exists(m_dir / c.file)) << c.name;
        const WString unknownType = Utf8ToWide((m_dir / c.file).string()) +
                                    u"\nNot written: end the name in .qdl, .kml, .wpt or .ov2, or in "
                                    u".csv with a CSV type.";
        EXPECT_EQ(told, c.begins.empty() ? unknownType : u"") << c.name;
        // One side is made a std::string so that the names are compared by their text and not by
        // their addresses.
        if (!c.begins.empty() && (c.file == std::string("map.kml") || c.file == std::string("MAP.KML"))) {
            EXPECT_EQ(bytes.find("<Placemark>") != std::string::npos, c.placemarks) << c.name;
        }
    }
    // Saving only reads the log, so after all cases the three networks are still there.
    EXPECT_EQ(theNetworkLog.RecordCount(), 3u);

    theNetworkLog.Clear();
    // The extension is a known one here, so the refusal comes from the empty log alone, and no
    // file may be left behind.
    EXPECT_EQ(RunWithDialog(IDC_SAVE_EXPORT, ChooseInDialog(m_dir / "empty.qdl")),
              Utf8ToWide((m_dir / "empty.qdl").string()) + u"\nNot written: the log holds no networks.");
    EXPECT_FALSE(fs::exists(m_dir / "empty.qdl"));
}

} // namespace
