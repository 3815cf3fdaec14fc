// The window as a user sees it, read from the window dumps and screenshots of quendal on the headless
// screen: every page's controls lie side by side in portrait and in landscape, none over another, the
// window leaves no wide empty band below them, and every caption of every page fits the control it
// stands on in each of the fourteen languages, measured with the font the window draws it with.

#include "CQuendalRun.h"
#include "ScreenPoints.h"

#include "platform/gfx/CPngCodec.h"
#include "platform/gfx/Gdi.h"
#include "platform/sys/CodePage.h"
#include "res/strings/CStringTable.h"
#include "res/strings/StringSlots.h"
#include "settings/CLanguageStrings.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kOneNetwork = "adapter wlan0 wireless\n"
                                    "network 00:11:22:33:44:55 ssid=\"Cafe\" channel=6 signal=-50\n";
constexpr const char* kTrack = "quendal-track 1\n0 47.5 19.04 1.2 6 9 1\n";
constexpr int kStripHeight = 25;

bool Overlap(const Rect& a, const Rect& b)
{
    return std::max(a[0], b[0]) < std::min(a[2], b[2]) && std::max(a[1], b[1]) < std::min(a[3], b[3]);
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

std::string Named(const DumpedWindow& w)
{
    return w["class"] + " " + w["id"] + " " + w["text"] + " " + w["rect"];
}

// The windows of a dump by handle, with the page dialog (or the main window) that each one is on.
struct Dump {
    std::vector<DumpedWindow> windows;
    std::map<std::string, const DumpedWindow*> byHandle;

    const DumpedWindow* Parent(const DumpedWindow& w) const
    {
        auto found = byHandle.find(w["parent"]);
        return found == byHandle.end() ? nullptr : found->second;
    }
    bool IsAncestor(const DumpedWindow& ancestor, const DumpedWindow& w) const
    {
        for (const DumpedWindow* p = Parent(w); p; p = Parent(*p))
            if (p == &ancestor)
                return true;
        return false;
    }
    // A page dialog (a template of its own under the main window's), or a control on one.
    bool IsOnAPage(const DumpedWindow& w) const
    {
        for (const DumpedWindow* p = &w; p; p = Parent(*p))
            if (Parent(*p) && (*p)["template"] != "null")
                return true;
        return false;
    }
    // The template of the dialog the window stands on.
    std::string PageOf(const DumpedWindow& w) const
    {
        const DumpedWindow* parent = Parent(w);
        return parent ? (*parent)["template"] : "";
    }
};

class Layout : public CQuendalRun {
protected:
    void SetUp() override
    {
        CQuendalRun::SetUp();
        Write("scenario.scn", kOneNetwork);
        Write("track.trk", kTrack);
    }

    Dump Read(const std::string& name) const
    {
        Dump dump;
        dump.windows = Windows(name);
        for (const DumpedWindow& w : dump.windows)
            dump.byHandle[w["hwnd"]] = &w;
        return dump;
    }
};

// The sliders are as tall as their 30-pixel images, and the template stands them 25 pixels apart, over
// the first row of switches: their blank top and bottom rows meet. That is the page's layout; nothing
// else may overlap.
bool SliderRowsMeet(const DumpedWindow& a, const DumpedWindow& b)
{
    const std::set<std::string> sliderRows = {std::to_string(IDC_SPEED_SLIDER), std::to_string(IDC_FONT_SLIDER),
                                              std::to_string(IDC_HIDE_PEERS), std::to_string(IDC_HIDE_SECURED)};
    const bool slider = a["class"] == "\"CustomSliderClass\"" || b["class"] == "\"CustomSliderClass\"";
    return slider && sliderRows.count(a["id"]) && sliderRows.count(b["id"]);
}

// The lowest row of the screenshot that holds anything but the main window's background colour.
int LowestDrawnRow(const CSurface& shot)
{
    const uint32_t background = shot.GetPixel(shot.Width() - 1, shot.Height() - 1);
    for (int y = shot.Height() - 1; y >= 0; --y)
        for (int x = 0; x < shot.Width(); ++x)
            if (shot.GetPixel(x, y) != background)
                return y;
    return -1;
}

TEST_F(Layout, NoControlCoversAnotherAndNoWideBandIsLeftBelowThemInEitherOrientation)
{
    // Each page shown in turn, in portrait and then in the landscape work area. The activity icon is
    // drawn for the second half of every 750-ms scan period: the portrait screenshot, at 1200 ms, shows
    // it between the buttons.
    std::string script;
    for (const char* orientation : {"portrait", "landscape"}) {
        if (orientation == std::string("landscape"))
            script += "screen 320x188\n";
        for (const auto& [page, tab] :
             {std::pair{"scanner", kScannerTab}, std::pair{"logs", kLogsTab}, std::pair{"options", kOptionsTab}})
            script += Tap(tab) + "wait 400\nwindows " + Path(std::string(orientation) + "-" + page + ".jsonl") + "\n";
        script += "screenshot " + Path(std::string(orientation) + ".png") + "\n";
    }
    ASSERT_EQ(Run(script), 0) << ReadBytes(dir / "stderr.txt");

    for (const char* orientation : {"portrait", "landscape"}) {
        for (const auto& [page, shownTemplate] :
             {std::pair{"scanner", IDD_SCANNER}, std::pair{"logs", IDD_LOGS}, std::pair{"options", IDD_OPTIONS}}) {
            const std::string name = std::string(orientation) + "-" + page + ".jsonl";
            const Dump dump = Read(name);
            EXPECT_EQ(Find(dump.windows, "template", shownTemplate)["visible"], "true") << name;
            std::vector<const DumpedWindow*> shown;
            for (const DumpedWindow& w : dump.windows)
                if (w["visible"] == "true" && w["parent"] != "0")
                    shown.push_back(&w);
            const DumpedWindow tabs = Find(dump.windows, "id", IDC_MAIN_TABS);
            const Rect tabsRect = RectOf(tabs, "rect");
            const Rect pageArea{tabsRect[0], tabsRect[1] + kStripHeight, tabsRect[2], tabsRect[3]};
            for (size_t i = 0; i < shown.size(); ++i) {
                const DumpedWindow& a = *shown[i];
                // The shown page stands in the tab container's page area, under the tabs.
                if (a["template"] != "null" && a["parent"] != "0" && a["parent"] == tabs["parent"]) {
                    EXPECT_EQ(RectOf(a, "rect"), pageArea) << name << ": " << Named(a);
                }
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const DumpedWindow& b = *shown[j];
                    if (dump.IsAncestor(a, b) || dump.IsAncestor(b, a) || SliderRowsMeet(a, b))
                        continue;
                    // The pages stand over the tab container's page area, which the first check holds.
                    const bool isTabs =
                        a["id"] == std::to_string(IDC_MAIN_TABS) || b["id"] == std::to_string(IDC_MAIN_TABS);
                    if (isTabs && (dump.IsOnAPage(a) || dump.IsOnAPage(b)))
                        continue;
                    // The export options' frame holds its check boxes.
                    if (a["id"] == std::to_string(IDC_EXPORT_OPTIONS) && Inside(RectOf(b, "rect"), RectOf(a, "rect")))
                        continue;
                    EXPECT_FALSE(Overlap(RectOf(a, "rect"), RectOf(b, "rect")))
                        << name << ": " << Named(a) << " and " << Named(b);
                }
            }
        }
        CSurface shot;
        ASSERT_TRUE(CPngCodec::ReadFile(Path(std::string(orientation) + ".png"), &shot)) << orientation;
        EXPECT_LE(shot.Height() - 1 - LowestDrawnRow(shot), 40) << orientation << ": an empty band below the controls";
    }
}

// Where a control draws its caption: the room it leaves for the text.
enum class Room {
    Label,      // a static text: its width, as far as the page shows it
    PushButton, // the platform's push button: inside its 2-pixel frame
    CheckBox,   // the platform's check box: right of its 13-pixel box and a 4-pixel gap
    GroupBox,   // the frame's caption: 8 pixels in from the left, 6 from the right
    DrawnPush,  // the program's push button: inside its 2-pixel bevel
    DrawnCheck, // the program's check box: right of its 16-pixel image and a 4-pixel gap
};

struct Captioned {
    int page;
    int id;
    Room room;
};

// Every control of the templates that shows a caption, by the page it stands on.
constexpr Captioned kCaptioned[] = {
    {IDD_MAIN, IDC_EXIT, Room::DrawnPush},           {IDD_MAIN, IDC_SUSPEND, Room::DrawnPush},
    {IDD_SCANNER, IDC_ACTIVE_LABEL, Room::Label},    {IDD_SCANNER, IDC_GPS_LABEL, Room::Label},
    {IDD_OPTIONS, IDC_ADAPTER_LABEL, Room::Label},   {IDD_OPTIONS, IDC_SPEED_LABEL, Room::Label},
    {IDD_OPTIONS, IDC_SPEED_TEXT, Room::Label},      {IDD_OPTIONS, IDC_FONT_LABEL, Room::Label},
    {IDD_OPTIONS, IDC_HIDE_PEERS, Room::DrawnCheck}, {IDD_OPTIONS, IDC_HIDE_SECURED, Room::DrawnCheck},
    {IDD_OPTIONS, IDC_SOUND_OFF, Room::DrawnCheck},  {IDD_OPTIONS, IDC_GPS_OFF, Room::DrawnCheck},
    {IDD_LOGS, IDC_CLEAR, Room::PushButton},         {IDD_LOGS, IDC_LOAD, Room::PushButton},
    {IDD_LOGS, IDC_MERGE, Room::PushButton},         {IDD_LOGS, IDC_SAVE_EXPORT, Room::PushButton},
    {IDD_LOGS, IDC_EXPORT_OPTIONS, Room::GroupBox},  {IDD_LOGS, IDC_FULL_NAME, Room::CheckBox},
    {IDD_LOGS, IDC_SHIFT_IDENTICAL, Room::CheckBox}, {IDD_LOGS, IDC_EXPORT_OPEN, Room::CheckBox},
    {IDD_LOGS, IDC_EXPORT_WEP, Room::CheckBox},      {IDD_LOGS, IDC_EXPORT_WPA, Room::CheckBox},
};

LONG RoomFor(Room room, LONG width)
{
    switch (room) {
    case Room::Label:
        return width;
    case Room::PushButton:
    case Room::DrawnPush:
        return width - 4;
    case Room::CheckBox:
        return width - 13 - 4;
    case Room::GroupBox:
        return width - 14;
    case Room::DrawnCheck:
        return width - 16 - 4;
    }
    return 0;
}

LOGFONTW Font(const std::string& face, LONG height, LONG weight)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    const WString name = Utf8ToWide(face);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), LF_FACESIZE - 1), font.lfFaceName);
    return font;
}

// The font member of a dumped window, ["FACE", HEIGHT, WEIGHT].
bool FontOf(const DumpedWindow& w, LOGFONTW* font)
{
    std::vector<std::string_view> parts;
    const std::string member = w["font"];
    if (!ReadJsonArray(member, &parts) || parts.size() != 3)
        return false;
    *font = Font(Unquoted(parts[0]), std::stoi(std::string(parts[1])), std::stoi(std::string(parts[2])));
    return true;
}

// The width of one line of text in the font, as the platform measures it for drawing.
LONG TextWidth(const WString& text, const LOGFONTW& logFont)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ old = SelectObject(dc, font);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return measured.Width();
}

class Captions : public Layout, public ::testing::WithParamInterface<int> {};

TEST_P(Captions, EveryCaptionOfEveryPageFitsItsControl)
{
    const int language = GetParam();
    // One run for each scan speed, so that every speed word shows, each with another list font size
    // from the smallest to the largest; the switches and Suspend are up in every other run and down in
    // the rest, so that each shows both of its captions. GpsOff is the key's unnamed value.
    constexpr int kFontSizes[] = {10, 12, 14, 17, 20};
    std::vector<std::string> dumps;
    for (int speed = 1; speed <= 5; ++speed) {
        const bool down = speed % 2 == 0;
        char settings[320];
        std::snprintf(settings, sizeof settings,
                      "[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n\"Language\"=dword:%08x\n\"ScanSpeed\"=dword:%08x\n"
                      "\"FontSize\"=dword:%08x\n\"HidePeer\"=dword:%08x\n\"HideWEP\"=dword:%08x\n"
                      "\"SoundOff\"=dword:%08x\n@=dword:%08x\n",
                      language, speed, kFontSizes[speed - 1], down, down, down, down);
        Write("registry.reg", settings);
        const std::string dump = "speed" + std::to_string(speed) + ".jsonl";
        ASSERT_EQ(
            Run(std::string("wait 1000\n") + (down ? Tap(kSuspend) : "") + "wait 100\nwindows " + Path(dump) + "\n"), 0)
            << ReadBytes(dir / "stderr.txt");
        dumps.push_back(dump);
    }

    std::map<std::string, std::set<std::string>> shown; // the captions seen, by page and control
    for (const std::string& name : dumps) {
        const Dump dump = Read(name);
        const DumpedWindow tabs = Find(dump.windows, "id", IDC_MAIN_TABS);
        const LONG pageWidth = RectOf(tabs, "rect")[2] - RectOf(tabs, "rect")[0];
        for (const DumpedWindow& w : dump.windows) {
            const std::string page = dump.PageOf(w);
            const auto captioned = std::find_if(std::begin(kCaptioned), std::end(kCaptioned), [&](const Captioned& c) {
                return std::to_string(c.page) == page && std::to_string(c.id) == w["id"];
            });
            const std::string text = Unquoted(w["text"]);
            if (captioned == std::end(kCaptioned) || text.empty())
                continue;
            LOGFONTW font;
            ASSERT_TRUE(FontOf(w, &font)) << Named(w);
            const Rect rect = RectOf(w, "rect");
            LONG width = rect[2] - rect[0];
            if (captioned->room == Room::Label && dump.Parent(w))
                width = std::min<LONG>(width, pageWidth - (rect[0] - RectOf(*dump.Parent(w), "rect")[0]));
            EXPECT_LE(TextWidth(Utf8ToWide(text), font), RoomFor(captioned->room, width))
                << "language " << language << ", page " << page << ": " << Named(w);
            shown[page + "/" + w["id"]].insert(text);
        }

        // The column titles, inside a cell's 3-pixel insets, in the list's font.
        const DumpedWindow list = Find(dump.windows, "id", IDC_NETWORK_LIST);
        LOGFONTW listFont;
        ASSERT_TRUE(FontOf(list, &listFont));
        std::vector<std::string_view> titles;
        std::vector<std::string_view> widths;
        const std::string headers = list["headers"];
        const std::string columns = list["columns"];
        ASSERT_TRUE(ReadJsonArray(headers, &titles));
        ASSERT_TRUE(ReadJsonArray(columns, &widths));
        ASSERT_EQ(titles.size(), widths.size());
        for (size_t i = 0; i < titles.size(); ++i)
            EXPECT_LE(TextWidth(Utf8ToWide(Unquoted(titles[i])), listFont), std::stoi(std::string(widths[i])) - 6)
                << "language " << language << ": column " << i << " " << titles[i];
    }
    // Both captions of each switch and of Suspend, and all five speed words, were measured.
    const auto control = [](int page, int id) { return std::to_string(page) + "/" + std::to_string(id); };
    EXPECT_EQ(shown[control(IDD_OPTIONS, IDC_SPEED_TEXT)].size(), 5u);
    for (const std::string& twoCaptions :
         {control(IDD_MAIN, IDC_SUSPEND), control(IDD_OPTIONS, IDC_HIDE_PEERS), control(IDD_OPTIONS, IDC_HIDE_SECURED),
          control(IDD_OPTIONS, IDC_SOUND_OFF), control(IDD_OPTIONS, IDC_GPS_OFF)})
        EXPECT_EQ(shown[twoCaptions].size(), 2u) << twoCaptions;

    // The three tabs fit the strip side by side without scroll buttons: each is its bold label and 29
    // pixels wide (Tahoma 12 on a screen of 320 pixels or less).
    ASSERT_TRUE(CStringTable::RegisterBuiltIn());
    CLanguageStrings strings;
    strings.LoadLanguage(language);
    LONG tabsWidth = 0;
    for (int slot : {SLOT_SCANNER, SLOT_OPTIONS, SLOT_LOGS})
        tabsWidth += TextWidth(strings.GetText(slot), Font("Tahoma", 12, FW_BOLD)) + kStripHeight + 4;
    const Rect strip = RectOf(Find(Read(dumps.front()).windows, "id", IDC_MAIN_TABS), "rect");
    EXPECT_LE(tabsWidth, strip[2] - strip[0]) << "language " << language;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, Captions, ::testing::Range(0, CLanguageStrings::kLanguageCount));

} // namespace
