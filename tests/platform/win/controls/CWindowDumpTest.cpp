/*
 * Builds small window trees and compares the text that CWindowDump produces for them, one JSON
 * object to a line. One test covers geometry, escaping, list details and hidden windows; the other
 * takes the dump from inside an open message box. Lines come in tree order, parent first and then
 * its children in order of creation, and the checks index them by that order.
 */
#include "CControlTestBench.h"

#include "platform/base/JsonSyntax.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/controls/CWindowDump.h"
#include "platform/win/controls/CommCtrl.h"
#include "platform/win/controls/MessageBox.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CWindowDumpTest : public CControlTestBench {
protected:
    static std::vector<std::string> Lines()
    {
        std::istringstream in(CWindowDump::Lines());
        std::vector<std::string> lines;
        // A newline at the end of the dump adds no empty line to the result, so the size is the
        // number of windows.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static std::string Handle(HWND hwnd) { return std::to_string(reinterpret_cast<uintptr_t>(hwnd)); }
};

TEST_F(CWindowDumpTest, EachWindowIsOneJsonLineAfterItsParent)
{
    // With the parent at y 20, screen and parent coordinates differ: the button's top of 30 has to
    // appear as 50 in the dump.
    MoveWindow(m_parent, 0, 20, 240, 280, FALSE);
    // A quote, a backslash, a newline and a control character each need escaping for the line to
    // stay one valid JSON object.
    HWND button = Child(u"BUTTON", u"say \"hi\"\\\n\x01", BS_PUSHBUTTON, RECT{10, 30, 70, 52}, 1000);
    HWND list = Child(WC_LISTVIEWW, u"", LVS_REPORT | LVS_OWNERDATA, RECT{0, 60, 200, 160}, 1018);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 60;
    column.pszText = const_cast<WCHAR*>(u"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 45;
    column.pszText = const_cast<WCHAR*>(u"Sig \"dBm\"");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    LOGFONTW logFont{};
    logFont.lfHeight = 12;
    logFont.lfWeight = FW_BOLD;
    std::copy_n(u"Tahoma", 6, logFont.lfFaceName);
    HFONT font = CreateFontIndirectW(&logFont);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // An LVS_OWNERDATA list holds only a row count and asks its owner for the texts. The count
    // comes before the scroll, since an empty list has no line to scroll to.
    SendMessageW(list, LVM_SETITEMCOUNT, 25, 0);
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    HWND hidden = Child(u"STATIC", u"", 0, RECT{0, 0, 5, 5}, 7);
    ShowWindow(hidden, SW_HIDE);

    const std::vector<std::string> lines = Lines();
    // The parent, the button, the list and the hidden static; the list's header adds no line of
    // its own.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        std::vector<JsonMember> members;
        EXPECT_TRUE(ReadJsonObject(line, &members)) << line;
    }
    EXPECT_EQ(lines[0], "{\"hwnd\":" + Handle(m_parent) +
                            ",\"parent\":0,\"class\":\"ControlTestParent\",\"id\":0,\"template\":null,\"text\":\"\","
                            "\"rect\":[0,20,240,300],\"client\":[0,20,240,300],\"visible\":true}");
    EXPECT_EQ(lines[1], "{\"hwnd\":" + Handle(button) + ",\"parent\":" + Handle(m_parent) +
                            ",\"class\":\"BUTTON\",\"id\":1000,\"template\":null,"
                            "\"text\":\"say \\\"hi\\\"\\\\\\u000a\\u0001\",\"rect\":[10,50,70,72],"
                            "\"client\":[10,50,70,72],\"visible\":true}");
    EXPECT_NE(lines[2].find("\"id\":1018"), std::string::npos);
    EXPECT_NE(lines[2].find(",\"rows\":25,\"top\":1,\"header\":"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(",\"font\":[\"Tahoma\",12,700],"), std::string::npos) << lines[2];
    // Cells are written for the five rows in view, not for all 25, and are empty as the parent
    // supplies no text.
    EXPECT_NE(lines[2].find(",\"columns\":[60,45],\"headers\":[\"Name\",\"Sig \\\"dBm\\\"\"],"
                            "\"cells\":[[\"\",\"\"],[\"\",\"\"],[\"\",\"\"],[\"\",\"\"],[\"\",\"\"]]}"),
              std::string::npos)
        << lines[2];
    // WM_SETFONT does not hand the font over, so the test deletes it, once the list that uses it
    // is gone.
    DestroyWindow(list);
    DeleteObject(font);
    EXPECT_NE(lines[3].find("\"visible\":false"), std::string::npos) << lines[3];
}

TEST_F(CWindowDumpTest, AMessageBoxAddsItsText)
{
    std::string boxLine;
    // The box's line is copied before Return closes the box. If no line matches, boxLine stays
    // empty and both checks fail.
    ScheduleSteps({[&] {
        for (const std::string& line : Lines())
            if (line.find("\"class\":\"QuendalMessageBox\"") != std::string::npos)
                boxLine = line;
        Key(VK_RETURN);
    }});
    MessageBoxW(m_parent, u"Quendal 1.6.2\nbased on\n", u"Quendal", MB_OK);
    EXPECT_NE(boxLine.find(",\"text\":\"Quendal\","), std::string::npos) << boxLine;
    // The title is under "text" and the body under "message", with its newlines escaped so that
    // the line does not break.
    EXPECT_NE(boxLine.find(",\"message\":\"Quendal 1.6.2\\u000abased on\\u000a\"}"), std::string::npos) << boxLine;
}

} // namespace
