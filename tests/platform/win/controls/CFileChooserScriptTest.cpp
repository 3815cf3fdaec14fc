// The file dialogs in a headless run: an input script types and presses keys on the screen, and the
// window system delivers them to the dialog as it does to any window.

#include "platform/display/CHeadlessScreen.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/controls/BuiltInControls.h"
#include "platform/win/controls/CommDlg.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr WCHAR kExportFilter[] = u"Quendal Log (*.qdl)\0*.qdl\0Google Earth (*.kml)\0*.kml\0OziExplorer "
                                  u"(*.wpt)\0*.wpt\0Garmin/Magellan/Navigon\0*.csv\0Kismet CSV\0*.csv\0TomTom 6 "
                                  u"(*.ov2)\0*.ov2\0";

class CFileChooserScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPlatformClock(&m_clock);
        RegisterBuiltInControls();
        std::ofstream(m_dir / "a.qdl") << "x";
        m_initialDir = Utf8ToWide(m_dir.native());
    }
    void TearDown() override { SetPlatformClock(nullptr); }

    // Runs the save dialog under the script; the end of the script closes the program.
    BOOL SaveWithScript(const std::string& script)
    {
        CInputScript input;
        std::string error;
        EXPECT_TRUE(input.Parse(script, "test.script", SIZE{240, 320}, &error)) << error;
        CHeadlessScreen screen(SIZE{240, 320}, std::move(input));
        AttachScreen(&screen);
        m_request.lpstrFile = m_file;
        m_request.nMaxFile = 260;
        m_request.lpstrFilter = kExportFilter;
        m_request.lpstrDefExt = u"*.*";
        m_request.lpstrInitialDir = m_initialDir.c_str();
        m_request.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        BOOL chosen = GetSaveFileNameW(&m_request);
        AttachScreen(nullptr);
        DrainMessages();
        return chosen;
    }

    // The quit message that the end of a script leaves behind goes, so that the next run starts clean.
    static void DrainMessages()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    WString Chosen() const { return WStrFromBuffer(m_file, 260); }
    WString InDir(const char* name) const { return Utf8ToWide((m_dir / name).native()); }

    CVirtualClock m_clock{SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}};
    CTestFolder m_folder{"script"};
    const std::filesystem::path& m_dir = m_folder.Path();
    WString m_initialDir;
    WCHAR m_file[260] = {};
    OPENFILENAMEW m_request;
};

TEST_F(CFileChooserScriptTest, ScriptChoosesTheTypeAndTypesTheName)
{
    // From the name field, Tab goes to OK, Cancel, the folder list and the type list.
    BOOL chosen = SaveWithScript("wait 100\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Down\nkey Down\n"
                                 "key Tab\ntype export\nkey Return\nwait 100\n");
    EXPECT_TRUE(chosen);
    EXPECT_EQ(m_request.nFilterIndex, 3u);
    EXPECT_EQ(Chosen(), InDir("export.wpt"));
}

TEST_F(CFileChooserScriptTest, ScriptAnswersTheOverwritePrompt)
{
    struct Case {
        const char* name;
        const char* answer;
        BOOL chosen;
    };
    // Escape on the prompt answers No; the end of the script then closes the dialog unanswered.
    for (const Case& c : {Case{"Yes", "key Return\n", TRUE}, Case{"No", "key Escape\n", FALSE}}) {
        m_file[0] = 0;
        BOOL chosen = SaveWithScript(std::string("type a.qdl\nkey Return\nwait 100\n") + c.answer + "wait 100\n");
        EXPECT_EQ(chosen, c.chosen) << c.name;
        EXPECT_EQ(Chosen(), c.chosen ? InDir("a.qdl") : u"") << c.name;
    }
}

} // namespace
