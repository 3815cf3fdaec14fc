/*
 * Checks a scrolling signal graph by reading pixels back from its window. MakeGraph gives the
 * tests a 200 x 135 graph with fixed limits and colours; AddSample then feeds it, and ExpectBar
 * and ColumnIsEmpty read the columns where the trace should or should not be. AddSample returns
 * the smoothed value from before the call, so the numbers can be checked beside the bars they
 * produce. Samples shift the trace to the left and the smoothing carries over from one to the
 * next, so the order of the calls decides both the place and the height of a bar.
 */
#include "ui/scanner/COScopeCtrl.h"

#include "CScannerTestBench.h"
#include "tests/platform/gfx/CMemoryCanvas.h"

#include "platform/framework/CWinApp.h"
#include "res/dialogs/ControlIds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Bars run from red through yellow to green and have no blue in them, so they can match neither
// this background nor the black frame: a pixel's colour alone tells what drew it.
constexpr COLORREF kBack = RGB(191, 223, 255);
constexpr COLORREF kFrame = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 200 x 135 client with the page's range (-100, 0, 1 decimal): the plot runs from x 42 to 190 and from
// row 10 to row 110, 100 rows for 100 dBm. A sample's bar is drawn in columns 187 and 188.
constexpr RECT kGraphRect{5, 7, 205, 142};
constexpr int kPlotLeft = 42;
constexpr int kPlotTop = 10;
constexpr int kPlotRight = 190;
constexpr int kPlotBottom = 110;
// A bar drawn k samples ago starts at kNewestBar - 2 * k: after two more samples it is in columns
// 183 and 184.
constexpr int kNewestBar = kPlotRight - 3;

class COScopeCtrlTest : public CScannerTestBench {
protected:
    // The caller owns the graph, which goes when the test body ends and so before TearDown.
    // Creation is checked with EXPECT_TRUE because ASSERT_TRUE can't be used in a function that
    // returns a value.
    std::unique_ptr<COScopeCtrl> MakeGraph(RECT at = kGraphRect)
    {
        auto graph = std::make_unique<COScopeCtrl>();
        EXPECT_TRUE(graph->Create(WS_CHILD | WS_VISIBLE, at, &m_parentWnd, IDC_HISTORY_GRAPH));
        graph->SetValueRange(-100.0, 0.0, 1);
        graph->SetUnitsLabel(u"dBm");
        graph->SetBackgroundColor(kBack);
        graph->SetFrameColor(kFrame);
        return graph;
    }

    // Expects a bar of the colour in columns x and x + 1, from row top down to the plot's bottom row.
    static void ExpectBar(const COScopeCtrl& graph, int x, COLORREF color, int top)
    {
        for (int column : {x, x + 1}) {
            SCOPED_TRACE(column);
            EXPECT_EQ(PixelOf(graph, column, top), color);
            EXPECT_EQ(PixelOf(graph, column, kPlotBottom), color);
            // For a bar of full height, top is row 11 and the row above it is the frame's edge,
            // which differs from the colour as well. The rows between top and bottom are not read.
            EXPECT_NE(PixelOf(graph, column, top - 1), color);
            EXPECT_EQ(PixelOf(graph, column, kPlotBottom + 1), kFrame);
        }
    }

    static bool ColumnIsEmpty(const COScopeCtrl& graph, int x)
    {
        for (int y = kPlotTop + 1; y <= kPlotBottom; ++y) {
            COLORREF pixel = PixelOf(graph, x, y);
            // The dotted guides have the frame's colour and cross the plot, so a column holding
            // only background and guide dots still counts as empty.
            if (pixel != kBack && pixel != kFrame)
                return false;
        }
        return true;
    }
};

TEST_F(COScopeCtrlTest, ItsWindowClassIsTheApplicationsWithTheArrowCursorAndTheFaceColour)
{
    COScopeCtrl graph;
    WNDCLASSW cls;
    // The object is never given a window: the class must already be registered once a COScopeCtrl
    // has been constructed.
    ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), kOScopeWindowClass, &cls));
    EXPECT_EQ(cls.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(cls.hInstance, AfxGetInstanceHandle());
    EXPECT_EQ(cls.hCursor, LoadCursor(nullptr, IDC_ARROW));
    // A window class may name a system colour instead of a brush by giving the colour's index plus
    // one.
    EXPECT_EQ(cls.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(cls.hIcon, nullptr);
}

TEST_F(COScopeCtrlTest, StaticLayerHasTheFrameAndGuidesAfterA42PixelMargin)
{
    auto graph = MakeGraph();
    for (POINT corner : {POINT{kPlotLeft, kPlotTop}, POINT{kPlotRight + 1, kPlotTop},
                         POINT{kPlotRight + 1, kPlotBottom + 1}, POINT{kPlotLeft, kPlotBottom + 1}})
        EXPECT_EQ(PixelOf(*graph, corner.x, corner.y), kFrame) << corner.x << "," << corner.y;
    EXPECT_EQ(PixelOf(*graph, kPlotLeft - 1, kPlotTop), kBack);
    EXPECT_EQ(PixelOf(*graph, kPlotLeft, kPlotTop + 1 + 20), kFrame);
    // Dotted guides every 4 pixels at a quarter, half and three quarters of the height.
    for (int y : {35, 60, 85}) {
        // The quarters of 100 rows lie 25, 50 and 75 rows below row 10. Dots are counted from the
        // left edge, so x 46 and 50 are dark and x 47 is not.
        EXPECT_EQ(PixelOf(*graph, kPlotLeft + 4, y), kFrame) << y;
        EXPECT_EQ(PixelOf(*graph, kPlotLeft + 8, y), kFrame) << y;
        EXPECT_EQ(PixelOf(*graph, kPlotLeft + 5, y), kBack) << y;
    }
    EXPECT_EQ(PixelOf(*graph, kPlotLeft + 4, 36), kBack);
}

TEST_F(COScopeCtrlTest, LabelsReadTheLimitsAndTheUnitsRisingCentredOnThePlot)
{
    auto graph = MakeGraph();
    // The same texts drawn with the labels' fonts where they belong: "0" and "-100" right-aligned 4
    // pixels left of the plot, at its top and ending at its bottom; "dBm" rising, centred on its height.
    CMemoryCanvas expected(200, 135, kBack);
    LOGFONTW font;
    font.lfHeight = 14;
    font.lfWeight = FW_LIGHT;
    font.lfPitchAndFamily = FF_SWISS;
    std::copy_n(u"Tahoma", 7, font.lfFaceName);
    HFONT level = CreateFontIndirectW(&font);
    // Escapement is in tenths of a degree, so 900 turns the text to read upwards. Only this field
    // changes between the two fonts.
    font.lfEscapement = 900;
    HFONT rising = CreateFontIndirectW(&font);
    HGDIOBJ previous = SelectObject(expected.Dc(), level);
    SetTextColor(expected.Dc(), kFrame);
    SetBkColor(expected.Dc(), kBack);
    SIZE size;
    GetTextExtentPoint32W(expected.Dc(), u"0", 1, &size);
    ExtTextOutW(expected.Dc(), kPlotLeft - size.cx - 4, kPlotTop, 0, nullptr, u"0", 1, nullptr);
    GetTextExtentPoint32W(expected.Dc(), u"-100", 4, &size);
    ExtTextOutW(expected.Dc(), kPlotLeft - size.cx - 4, kPlotBottom - size.cy, 0, nullptr, u"-100", 4, nullptr);
    SelectObject(expected.Dc(), rising);
    GetTextExtentPoint32W(expected.Dc(), u"dBm", 3, &size);
    // Rising text starts at its lower end, so it begins half its length below the middle row, 60,
    // to be centred there.
    ExtTextOutW(expected.Dc(), kPlotLeft / 2, (kPlotTop + kPlotBottom) / 2 + size.cx / 2, 0, nullptr, u"dBm", 3,
                nullptr);
    SelectObject(expected.Dc(), previous);
    DeleteObject(level);
    DeleteObject(rising);

    RECT margin{0, 0, kPlotLeft, 135};
    // Without this check, an expected picture that came out blank would match a graph that draws
    // no labels at all.
    ASSERT_FALSE(expected.InkBounds(kBack).IsEmpty());
    int differing = 0;
    for (int y = margin.top; y < margin.bottom; ++y)
        for (int x = margin.left; x < margin.right; ++x)
            differing += PixelOf(*graph, x, y) != expected.At(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(COScopeCtrlTest, BarColourAndHeightFollowTheSmoothedValue)
{
    struct Case {
        const char* name;
        std::vector<double> samples;
        COLORREF color;
        int top;
    };
    // Smoothing starts from 0 and each sample halves the distance to -100, so it takes many
    // samples for the bar to sink to the last row.
    std::vector<double> lowest(60, -100.0);
    // The expected tops follow from the smoothed value: (-100 + 0) / 2 = -50, and a further -50
    // keeps it there, 50 rows above row 110. In the last case -300 counts as -100, giving (-100 -
    // 50) / 2 = -75 and row 85; averaging before clipping would give -175 and a bar on the bottom
    // row.
    const Case cases[] = {
        {"the lower limit is a one-pixel red bar on the bottom row", lowest, kRed, kPlotBottom},
        {"the middle is yellow to mid height", {-100.0, -50.0}, kYellow, 60},
        {"the upper limit is green over the whole height; values above it are clipped",
         {50.0, 50.0},
         kGreen,
         kPlotTop + 1},
        {"values below the range are clipped", {-100.0, -300.0}, RGB(255, 127, 0), 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = MakeGraph();
        for (double sample : c.samples)
            graph->AddSample(sample);
        ExpectBar(*graph, kNewestBar, c.color, c.top);
        EXPECT_TRUE(ColumnIsEmpty(*graph, kPlotRight - 1)) << "the rightmost plot column stays blank";
    }
}

TEST_F(COScopeCtrlTest, SamplesAreAveragedWithThePreviousOneAndScrollTwoPixelsLeft)
{
    auto graph = MakeGraph();
    // -100, -100, -85 bring the smoothed value to -50, -75, -80; the first of them draws nothing.
    EXPECT_EQ(graph->AddSample(-100.0), 0.0);
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar));
    EXPECT_EQ(graph->AddSample(-100.0), -50.0);
    EXPECT_EQ(graph->AddSample(-85.0), -75.0);
    EXPECT_EQ(graph->AddSample(-40.0), -80.0);
    EXPECT_EQ(graph->AddSample(-40.0), -60.0);
    // With v the height as a fraction of the range, the lower half has full red and green 510 * v,
    // truncated: -60 is 0.4, so green is 204; -80 is 0.2, so green is 102.
    ExpectBar(*graph, kNewestBar, kYellow, 60);              // -50
    ExpectBar(*graph, kNewestBar - 2, RGB(255, 204, 0), 70); // -60
    ExpectBar(*graph, kNewestBar - 4, RGB(255, 102, 0), 90); // -80
    ExpectBar(*graph, kNewestBar - 6, RGB(255, 127, 0), 85); // -75
    // Five samples leave four bars, in columns 181 to 188, as the first one drew nothing.
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar - 8));
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar - 7));

    // A rebuild empties the trace; the smoothing goes on from -50, and the next sample draws nothing.
    graph->Rebuild();
    EXPECT_EQ(graph->AddSample(0.0), -50.0);
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar));
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar - 2));
    graph->AddSample(-50.0);
    // The height of 62.5 rows is cut to 62, so the top is row 110 - 62 = 48. Above the middle
    // green stays full and red falls: 510 * 0.375 = 191.
    ExpectBar(*graph, kNewestBar, RGB(191, 255, 0), 48); // (-50 + -25) / 2 = -37.5
}

TEST_F(COScopeCtrlTest, ARangeWithoutExtentDrawsNoTraceUntilAValidOneIsSet)
{
    auto graph = MakeGraph();
    graph->SetValueRange(-60.0, -60.0, 1);
    // Both limits are -60, so clipping leaves the samples as they are and the smoothed value runs
    // -30, -45, -52.5, -56.25.
    for (int i = 0; i < 4; ++i)
        graph->AddSample(-60.0);
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar));
    EXPECT_TRUE(ColumnIsEmpty(*graph, kNewestBar - 2));
    // The smoothing went on meanwhile: -56.25, then -58.125 (not drawn) and -59.0625.
    graph->SetValueRange(-100.0, 0.0, 1);
    graph->AddSample(-60.0);
    EXPECT_EQ(graph->AddSample(-60.0), -58.125);
    ExpectBar(*graph, kNewestBar, RGB(255, 208, 0), 70);
}

TEST_F(COScopeCtrlTest, ATapOnTheGraphReachesTheParentAtTheSameScreenPoint)
{
    auto graph = MakeGraph();
    // The graph's offset of (5, 7) makes the conversion visible: the parent must get (65, 37),
    // while the graph's own coordinates would be (60, 30).
    Tap(kGraphRect.left + 60, kGraphRect.top + 30);
    ASSERT_EQ(m_parentWnd.penDowns.size(), 1u);
    EXPECT_EQ(m_parentWnd.penDowns[0].at.x, kGraphRect.left + 60);
    EXPECT_EQ(m_parentWnd.penDowns[0].at.y, kGraphRect.top + 30);
    EXPECT_EQ(m_parentWnd.penDowns[0].flags, MK_LBUTTON);
}

TEST_F(COScopeCtrlTest, LayersKeepTheirFirstSizeWhenTheWindowGrows)
{
    auto graph = std::make_unique<COScopeCtrl>();
    ASSERT_TRUE(graph->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 80}, &m_parentWnd, IDC_HISTORY_GRAPH));
    // The graph gets its range while still 100 x 80, so its layers have taken that size before the
    // window grows. No colours are set here, so the frame has its default colour, the one compared
    // below.
    graph->SetValueRange(-100.0, 0.0, 1);
    graph->MoveWindow(0, 0, 200, 135);
    graph->Rebuild();
    // The static layer is still 100 pixels wide: the top edge of the frame, which now runs to x 191,
    // is drawn only as far as the first width.
    EXPECT_EQ(PixelOf(*graph, 99, kPlotTop), RGB(0, 255, 255));
    EXPECT_NE(PixelOf(*graph, 100, kPlotTop), RGB(0, 255, 255));
    EXPECT_NE(PixelOf(*graph, kPlotRight + 1, kPlotTop), RGB(0, 255, 255));
}

} // namespace
