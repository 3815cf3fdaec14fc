// Full repaints of the program's drawn controls as the main window shows them: the tab strip with the
// three pages' tabs at the top of its container, and the gradient Exit button. Each paints into its
// off-screen surface and copies it to the screen in one step.

#include "platform/framework/CFont.h"
#include "platform/win/Window.h"
#include "platform/win/controls/BuiltInControls.h"
#include "ui/controls/CCustomButton.h"
#include "ui/controls/CCustomTabContainer.h"
#include "ui/controls/ControlColors.h"

#include <benchmark/benchmark.h>

namespace {

// A framework window for the controls to live in, so that a button's WM_DRAWITEM comes back to it.
class CBenchParent : public CWnd {
public:
    CBenchParent()
    {
        RegisterBuiltInControls();
        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = u"DrawnControlsBenchParent";
        RegisterClassW(&cls);
        CreateEx(0, u"DrawnControlsBenchParent", u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320}, nullptr, 0);
    }

    HWND Child(const WCHAR* cls, const WCHAR* text, RECT at, int id)
    {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE, at.left, at.top, at.Width(), at.Height(), m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
};

void BM_TabStripRepaint(benchmark::State& state)
{
    CBenchParent parent;
    CCustomTabContainer tabs;
    tabs.SubclassWindow(parent.Child(u"CCustomTabCtrl", u"", RECT{4, 6, 237, 206}, 1009));
    tabs.ModifyStyle(0, WS_VISIBLE | TABS_TOP | TABS_PAGEAREA | TABS_AUTOHIDEBUTTONS, 0);
    for (const WCHAR* label : {u"Scanner", u"Logs", u"Options"})
        tabs.InsertItem(tabs.GetItemCount(), label, 0);
    tabs.SetCurSel(0);
    for (auto _ : state) {
        tabs.Invalidate(FALSE);
        tabs.UpdateWindow();
    }
}

void BM_GradientButtonRepaint(benchmark::State& state)
{
    CBenchParent parent;
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    CCustomButton exit;
    exit.SubclassWindow(parent.Child(u"BUTTON", u"Exit", RECT{20, 290, 80, 312}, 1000));
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    exit.SetBackgroundColor(caption);
    exit.SetDownBackgroundColor(caption);
    exit.SetGradientColors(caption, RGB(200, 200, 200));
    exit.SetStyleFlags(CCustomButton::kGradientFace);
    exit.SetTextFont(font);
    for (auto _ : state) {
        exit.Invalidate(FALSE);
        exit.UpdateWindow();
    }
}

BENCHMARK(BM_TabStripRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradientButtonRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
