/*
 * Runs the open and save dialogs for real and acts inside their modal loops. A test hands Open or
 * Save a list of steps; the bench's timer runs them one per tick while the dialog call is still
 * blocking, and each posts input or reads the dialog's child windows. The last step has to close
 * the dialog, otherwise the call keeps waiting. Once it returns, the test compares the result, the
 * path buffer and the request with a folder of sample files built in SetUp.
 */
#include "CControlTestBench.h"

#include "platform/base/VirtualKeys.h"
#include "platform/sys/CodePage.h"
#include "platform/win/controls/CFileChooser.h"
#include "platform/win/controls/CommDlg.h"
#include "platform/win/controls/Controls.h"
#include "tests/CTestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Label and pattern alternate, each ended by a null; the literal's own terminator is the second
// null that closes the list.
constexpr WCHAR kLogFilter[] = u"Quendal Log (*.qdl)\0*.qdl\0";
// Filter indexes count pairs from 1, so the *.wpt pair is number 3. A pair inserted before it
// would shift the index the save test expects.
constexpr WCHAR kExportFilter[] = u"Quendal Log (*.qdl)\0*.qdl\0Google Earth (*.kml)\0*.kml\0OziExplorer "
                                  u"(*.wpt)\0*.wpt\0Garmin/Magellan/Navigon\0*.csv\0Kismet CSV\0*.csv\0TomTom 6 "
                                  u"(*.ov2)\0*.ov2\0";

class CFileChooserTest : public CControlTestBench {
protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        // b.kml and .hidden.qdl are there to be left out of the listing: the first fails the *.qdl
        // pattern, the second matches it but is hidden.
        fs::create_directory(m_dir / "sub");
        for (const char* name : {"a.qdl", "b.kml", ".hidden.qdl", "sub/c.qdl"})
            std::ofstream(m_dir / name) << "x";
        m_initialDir = Utf8ToWide(m_dir.native());
        m_request.lpstrFile = m_file;
        m_request.nMaxFile = 260;
        m_request.lpstrDefExt = u"*.*";
        // The request keeps a pointer into m_initialDir, so that string must stay unchanged while
        // a dialog may use it.
        m_request.lpstrInitialDir = m_initialDir.c_str();
        // The remembered folder is static and outlives a fixture; clearing it here and in TearDown
        // keeps the tests independent of their order.
        CFileChooser::ForgetChosenFolder();
    }
    void TearDown() override
    {
        CFileChooser::ForgetChosenFolder();
        CControlTestBench::TearDown();
    }

    // Sets only the filter and the flags, so what a test changed in m_request beforehand (a small
    // nMaxFile, no initial folder) still holds. The steps are scheduled first because the call
    // returns only when the dialog closes.
    BOOL Open(std::vector<std::function<void()>> steps)
    {
        m_request.lpstrFilter = kLogFilter;
        m_request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        ScheduleSteps(std::move(steps));
        return GetOpenFileNameW(&m_request);
    }
    BOOL Save(std::vector<std::function<void()>> steps)
    {
        m_request.lpstrFilter = kExportFilter;
        m_request.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        ScheduleSteps(std::move(steps));
        return GetSaveFileNameW(&m_request);
    }

    static void Type(WStringView text)
    {
        // The characters are only posted, so none is handled before the step returns and the focus
        // cannot move halfway through the text.
        for (WCHAR c : text)
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
    }

    static HWND Chooser() { return FindTopLevel(u"QuendalFileChooser"); }
    static HWND FindTopLevel(const WCHAR* cls)
    {
        for (HWND top : CWindowSystem::Instance().Tree().TopLevel()) {
            WCHAR name[64];
            GetClassNameW(top, name, 64);
            if (WString(name) == cls)
                return top;
        }
        return nullptr;
    }
    static HWND MessageBoxShown() { return FindTopLevel(u"QuendalMessageBox"); }

    static std::vector<WString> Entries()
    {
        // The tests address the dialog's controls by id: 100 shows the folder, 101 lists the
        // entries, 103 the types, and 105 takes the name.
        HWND list = GetDlgItem(Chooser(), 101);
        std::vector<WString> entries;
        for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT is given no buffer size, so an entry must fit in 260 characters with its
            // terminator.
            WCHAR text[260];
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        return entries;
    }

    // Types the name and Return, notes whether a warning came up and closes it, then cancels.
    static std::vector<std::function<void()>> WarnedThenCancelled(const WCHAR* name, bool* warned)
    {
        // The steps hold bare pointers to the name and the flag; both must live until the dialog
        // has closed.
        return {[name] { Type(name); }, [] { Key(VK_RETURN); },
                [warned] {
                    *warned = MessageBoxShown() != nullptr;
                    Key(VK_RETURN);
                },
                [] { Key(VK_ESCAPE); }};
    }

    WString Chosen() const { return WStrFromBuffer(m_file, 260); }
    WString InDir(const char* name) const { return Utf8ToWide((m_dir / name).native()); }

    CTestFolder m_folder{"files"};
    // Bound during construction, so m_folder must stay declared above it.
    const std::filesystem::path& m_dir = m_folder.Path();
    WString m_initialDir;
    WCHAR m_file[260] = {};
    OPENFILENAMEW m_request;
};

TEST_F(CFileChooserTest, OpenListsFoldersAndFilesOfTheTypeAndTakesATypedName)
{
    std::vector<WString> entries;
    BOOL chosen = Open({[&] { entries = Entries(); }, [] { Type(u"a.qdl"); }, [] { Key(VK_RETURN); }});
    EXPECT_EQ(entries, (std::vector<WString>{u"../", u"sub/", u"a.qdl"}));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Chosen(), InDir("a.qdl"));
    EXPECT_EQ(m_request.nFilterIndex, 1u);
    EXPECT_EQ(WStringView(Chosen()).substr(m_request.nFileOffset), u"a.qdl");
}

TEST_F(CFileChooserTest, FoldersAreWalkedWithTheKeysAndAFileChosenInTheList)
{
    WString folderShown;
    // Nothing is selected at first: one Down reaches "../", the second "sub/", and Return enters
    // it. There End lands on c.qdl, the last entry.
    BOOL chosen = Open({[] { SetFocus(GetDlgItem(Chooser(), 101)); }, [] { Key(VK_DOWN); }, [] { Key(VK_DOWN); },
                        [] { Key(VK_RETURN); }, [&] { folderShown = GetWindowTextString(GetDlgItem(Chooser(), 100)); },
                        [] { Key(VK_END); }, [] { Key(VK_RETURN); }});
    EXPECT_EQ(folderShown, InDir("sub"));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Chosen(), InDir("sub/c.qdl"));
}

TEST_F(CFileChooserTest, TypedPathsAreTakenRelativeToTheFolderShownOrAsTheyStand)
{
    struct Case {
        const char* name;
        WString typed;
        WString chosen;
    };
    const Case cases[] = {
        {"a name in a subfolder", u"sub/c.qdl", InDir("sub/c.qdl")},
        {"a way up and down again", u"sub/../a.qdl", InDir("a.qdl")},
        {"an absolute path", InDir("sub/c.qdl"), InDir("sub/c.qdl")},
        {"blanks around a name are dropped", u"  a.qdl ", InDir("a.qdl")},
        {"a name that starts with a space", u" lead.qdl", InDir(" lead.qdl")},
    };
    // Makes " lead.qdl" an existing name with its space, whereas "  a.qdl " matches a file only
    // once trimmed.
    std::ofstream(m_dir / " lead.qdl") << "x";
    for (const Case& c : cases) {
        // Without this the path chosen in the previous case would be handed to the next dialog.
        m_file[0] = 0;
        BOOL chosen = Open({[&] { Type(c.typed); }, [] { Key(VK_RETURN); }});
        EXPECT_TRUE(chosen) << c.name;
        EXPECT_EQ(Chosen(), c.chosen) << c.name;
    }
}

TEST_F(CFileChooserTest, ADialogStartsInTheFolderOfTheLastFileChosenElseInTheCurrentDirectory)
{
    m_request.lpstrInitialDir = nullptr;
    auto folderShown = [] { return GetWindowTextString(GetDlgItem(Chooser(), 100)); };
    WString first;
    WString typed = InDir("sub/c.qdl");
    ASSERT_TRUE(Open({[&] { first = folderShown(); }, [&] { Type(typed); }, [] { Key(VK_RETURN); }}));
    EXPECT_EQ(first, Utf8ToWide(fs::current_path().native()));

    // Empties the buffer so that the second dialog has only the remembered folder to go by, here
    // one left by Open and picked up by Save.
    m_file[0] = 0;
    WString second;
    EXPECT_FALSE(Save({[&] { second = folderShown(); }, [] { Key(VK_ESCAPE); }}));
    EXPECT_EQ(second, InDir("sub"));
}

TEST_F(CFileChooserTest, OpenOfAMissingFileWarnsAndCancelReturnsNothing)
{
    bool warned = false;
    BOOL chosen = Open(WarnedThenCancelled(u"missing.qdl", &warned));
    EXPECT_TRUE(warned);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(Chosen(), u"");
}

TEST_F(CFileChooserTest, SaveReturnsTheChosenTypeAndAddsItsExtension)
{
    // Two Downs move from type 1 to type 3, and "export", typed without an extension, gets the one
    // of that type's pattern.
    BOOL chosen = Save({[] { SetFocus(GetDlgItem(Chooser(), 103)); }, [] { Key(VK_DOWN); }, [] { Key(VK_DOWN); },
                        [] { SetFocus(GetDlgItem(Chooser(), 105)); }, [] { Type(u"export"); }, [] { Key(VK_RETURN); }});
    EXPECT_TRUE(chosen);
    EXPECT_EQ(m_request.nFilterIndex, 3u);
    EXPECT_EQ(Chosen(), InDir("export.wpt"));
}

TEST_F(CFileChooserTest, SaveOverAnExistingFileAsksFirst)
{
    int prompts = 0;
    // Answering No returns to the dialog with the name still in its field, so a plain Return
    // brings the prompt up again.
    BOOL chosen = Save({[] { Type(u"a.qdl"); }, [] { Key(VK_RETURN); },
                        [&] {
                            prompts += MessageBoxShown() != nullptr;
                            Key(VK_ESCAPE); // No
                        },
                        [] { Key(VK_RETURN); },
                        [&] {
                            prompts += MessageBoxShown() != nullptr;
                            Key(VK_RETURN); // Yes, the default
                        }});
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Chosen(), InDir("a.qdl"));
}

TEST_F(CFileChooserTest, APathLongerThanTheBufferIsRefused)
{
    // "a.qdl" with its terminator takes 6 characters and would fit in 8; the full path does not,
    // and that is what has to fit.
    m_request.nMaxFile = 8;
    bool warned = false;
    BOOL chosen = Open(WarnedThenCancelled(u"a.qdl", &warned));
    EXPECT_TRUE(warned);
    EXPECT_FALSE(chosen);
}

TEST(FileChooserPatternTest, PatternsMatchRegardlessOfCase)
{
    struct Case {
        const WCHAR* name;
        const WCHAR* pattern;
        bool matches;
    };
    // A pattern has to cover the whole name, so "log.qdl.bak" fails *.qdl. "?" stands for exactly
    // one character, and "*.*" also takes names without a dot.
    const Case cases[] = {
        {u"log.qdl", u"*.qdl", true}, {u"LOG.QDL", u"*.qdl", true}, {u"log.qdl.bak", u"*.qdl", false},
        {u"readme", u"*.*", true},    {u"a.kml", u"?.kml", true},   {u"ab.kml", u"?.kml", false},
        {u"x.qdlx", u"*.qdl", false}, {u"data.csv", u"*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileChooser::MatchesPattern(c.name, c.pattern), c.matches)
            << WideToUtf8(c.name) << " " << WideToUtf8(c.pattern);
}

} // namespace
