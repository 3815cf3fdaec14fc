/*
 * Tracks a popup menu over the bench's parent window and checks the command that reaches the
 * owner, the highlight keys, dismissal, and the menu's entry in the window dump. Tracking blocks
 * until the user chooses or dismisses, so pen and key input is queued before the call. A choice is
 * posted, so a test has to pump messages after tracking before it can see the command.
 */
#include "CControlTestBench.h"

#include "platform/base/Gcc12FalsePositives.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/Menu.h"
#include "platform/win/controls/CWindowDump.h"
#include "res/dialogs/DialogResources.h"

namespace {

class CPopupMenuTest : public CControlTestBench {
protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        // LoadMenuW can find IDR_NETWORK_MENU only after the dialog resources are registered.
        RegisterDialogResources();
        m_menu = LoadMenuW(nullptr, IDR_NETWORK_MENU);
        ASSERT_TRUE(m_menu);
        m_popup = GetSubMenu(m_menu, 0);
        // The first two entries get the texts and IDs that the expected commands and the dump
        // check below rely on.
        ModifyMenuW(m_popup, 0, MF_BYPOSITION | MF_STRING, 32771, u"Maximize");
        ModifyMenuW(m_popup, 1, MF_BYPOSITION | MF_STRING, 32772, u"History");
    }
    void TearDown() override
    {
        // Destroying the menu also destroys its submenus, so m_popup needs no call of its own.
        DestroyMenu(m_menu);
        CControlTestBench::TearDown();
    }

    // Without TPM_RETURNCMD the result only tells a choice from a dismissal; the ID itself travels
    // to m_parent as a message.
    BOOL Track() { return TrackPopupMenu(m_popup, TPM_LEFTALIGN, kAt.x, kAt.y, 0, m_parent, nullptr); }

    // What reached the owner once the posted messages were dispatched.
    std::vector<int> CommandsReceived()
    {
        Pump();
        std::vector<int> ids;
        for (const Command& c : m_commands)
            ids.push_back(c.id);
        return ids;
    }

    // An item is as high as the menu font's text plus 10, so a tmHeight of 14 gives 24. The old
    // font is selected back before the DC is deleted.
    static LONG ItemHeight()
    {
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics;
        GetTextMetricsW(hdc, &metrics);
        SelectObject(hdc, old);
        DeleteDC(hdc);
        return metrics.tmHeight + 10;
    }

    static constexpr POINT kAt{50, 60};
    HMENU m_menu = nullptr;
    HMENU m_popup = nullptr;
};

TEST_F(CPopupMenuTest, PenChoiceIsPostedToTheOwnerAsACommand)
{
    // The middle of the second item: with items 24 high, 60 + 1 for the menu's edge + 24 + 12 =
    // 97.
    LONG secondItem = kAt.y + 1 + ItemHeight() + ItemHeight() / 2;
    Pen(ScreenEventType::PenUp, kAt.x + 5, kAt.y + 4); // the lift of the tap that opened the menu
    Pen(ScreenEventType::PenDown, kAt.x + 5, secondItem);
    Pen(ScreenEventType::PenUp, kAt.x + 5, secondItem);
    EXPECT_TRUE(Track());
    EXPECT_EQ(CommandsReceived(), std::vector<int>{32772});
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CPopupMenuTest, TapOutsideDismissesWithoutACommandWhileTimersRun)
{
    SetTimer(m_parent, 291, 15, nullptr);
    // The two empty steps put off the dismissing tap, which gives the 15 ms timer time to tick
    // while the menu is open.
    ScheduleSteps({[] {}, [] {},
                   [&] {
                       Pen(ScreenEventType::PenDown, 230, 310);
                       Pen(ScreenEventType::PenUp, 230, 310);
                   }});
    // Reset just before tracking, so earlier ticks do not count.
    m_ticks = 0;
    EXPECT_FALSE(Track());
    KillTimer(m_parent, 291);
    EXPECT_GT(m_ticks, 0) << "the owner's timer kept running while the menu was open";
    EXPECT_TRUE(CommandsReceived().empty());
}

TEST_F(CPopupMenuTest, KeysMoveTheHighlightChooseAndDismiss)
{
    struct Case {
        std::vector<UINT> keys;
        std::vector<int> commands;
    };
    // Nothing is highlighted at first: Down goes to the first item, and Up goes to the last, here
    // the second.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, {32771}},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {32772}},
        {{VK_UP, VK_RETURN}, {32772}},
        {{VK_DOWN, VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        m_commands.clear();
        std::vector<std::function<void()>> steps;
        for (UINT key : c.keys)
            steps.push_back([key] { Key(key); });
        ScheduleSteps(steps);
        Track();
        EXPECT_EQ(CommandsReceived(), c.commands);
    }
}

} // namespace

GCC_12_FALSE_POSITIVES_BEGIN
TEST_F(CPopupMenuTest, TheWindowDumpListsTheOpenMenusCommandsWithTheirPlaces)
{
    std::string dump;
    // The dump is taken while the menu is open; Escape then closes it, so that Track returns.
    ScheduleSteps({[&] { dump = CWindowDump::Lines(); }, [] { Key(VK_ESCAPE); }});
    Track();
    const size_t menu = dump.find("\"class\":\"#32768\"");
    ASSERT_NE(menu, std::string::npos) << dump;
    const std::string line = dump.substr(menu, dump.find('\n', menu) - menu);
    const LONG top = kAt.y + 1;
    const LONG height = ItemHeight();
    EXPECT_NE(line.find("\"items\":[{\"text\":\"Maximize\",\"id\":32771,\"rect\":[" + std::to_string(kAt.x + 1) + "," +
                        std::to_string(top) + ","),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("{\"text\":\"History\",\"id\":32772,\"rect\":["), std::string::npos) << line;
    // A rect ends with its bottom edge, so with items 24 high the last one ends at 61 + 48 = 109.
    EXPECT_NE(line.find("," + std::to_string(top + 2 * height) + "]}"), std::string::npos)
        << "the second command ends two item heights below the first's top: " << line;
}
GCC_12_FALSE_POSITIVES_END
