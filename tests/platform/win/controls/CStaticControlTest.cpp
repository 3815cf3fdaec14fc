/*
 * Creates static controls in the bench's parent and checks their painted pixels and whether taps
 * on them become commands.
 */
#include "CControlTestBench.h"

#include "platform/win/controls/Controls.h"

namespace {

class CStaticControlTest : public CControlTestBench {};

TEST_F(CStaticControlTest, TextIsLeftAlignedInTheParentsColours)
{
    HWND label = Child(WC_STATICW, u"3/12 active", SS_LEFT, RECT{10, 10, 130, 24}, 1019);
    // Column 119 is the last of the 120-pixel label, past the end of the text, so it shows the
    // bare background.
    EXPECT_EQ(PixelOf(label, 119, 1), kParentBack);
    RECT ink = InkBounds(label, RECT{0, 0, 120, 14}, kParentBack);
    EXPECT_LT(ink.left, 3);
    EXPECT_LT(ink.right, 80);
    EXPECT_GT(CountPixels(label, ink, kParentText, 60), 5);
}

TEST_F(CStaticControlTest, NewTextRepaints)
{
    HWND label = Child(WC_STATICW, u"", SS_LEFT, RECT{10, 10, 130, 24}, 1019);
    // Without text there is no ink and the bounds are empty, so ink found later must come from the
    // new text.
    EXPECT_EQ(InkBounds(label, RECT{0, 0, 120, 14}, kParentBack), RECT{});
    SetWindowTextW(label, u"GPS off");
    EXPECT_NE(InkBounds(label, RECT{0, 0, 120, 14}, kParentBack), RECT{});
}

TEST_F(CStaticControlTest, TapsReachTheStaticOnlyWithTheNotifyStyle)
{
    struct Case {
        DWORD style;
        size_t commands;
    };
    for (const Case& c : {Case{SS_LEFT, 0}, Case{SS_LEFT | SS_NOTIFY, 1}}) {
        m_commands.clear();
        HWND label = Child(WC_STATICW, u"x", c.style, RECT{10, 10, 130, 24}, 5);
        Tap(20, 15);
        EXPECT_EQ(m_commands.size(), c.commands) << c.style;
        // Each label goes before the next is made in the same place, so the tap can reach only the
        // current one.
        DestroyWindow(label);
    }
}

} // namespace
