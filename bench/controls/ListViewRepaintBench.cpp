// A full repaint of the network list as the Scanner page shows it: owner data, twelve columns at the
// widths of a 12-pixel bold Tahoma, every visible cell asked for and formatted on demand, custom draw
// down to the cells. The row count must not matter beyond the rows that fit: 10 rows and a million
// rows cost the same once both fill the list.

#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/Window.h"
#include "platform/win/controls/BuiltInControls.h"
#include "platform/win/controls/CommCtrl.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kColumnWidths[12] = {60, 40, 36, 48, 42, 108, 48, 48, 120, 120, 96, 96};

void FormatCell(LVITEMW& item)
{
    char text[64];
    int n = std::snprintf(text, sizeof text, "%02x-%d-%d", item.iItem & 0xFF, item.iItem, item.iSubItem);
    for (int i = 0; i < n && i + 1 < item.cchTextMax; ++i)
        item.pszText[i] = static_cast<WCHAR>(text[i]);
    item.pszText[std::min(n, item.cchTextMax - 1)] = 0;
}

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == LVN_GETDISPINFOW) {
        FormatCell(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
        return 0;
    }
    if (header->code != NM_CUSTOMDRAW)
        return 0;
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
        return CDRF_NOTIFYSUBITEMDRAW;
    draw->clrText = draw->iSubItem == 0 ? RGB(0, 255, 0) : RGB(0, 0, 0);
    return CDRF_DODEFAULT;
}

void ListRepaint(benchmark::State& state, int width, int height)
{
    RegisterBuiltInControls();
    WNDCLASSW cls;
    cls.lpfnWndProc = OwnerProc;
    cls.lpszClassName = u"ListBenchOwner";
    RegisterClassW(&cls);
    HWND owner = CreateWindowExW(0, u"ListBenchOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0, width,
                                height, owner, reinterpret_cast<HMENU>(1018), nullptr, nullptr);
    LOGFONTW face;
    face.lfHeight = 12;
    face.lfWeight = FW_BOLD;
    std::u16string_view tahoma = u"Tahoma";
    tahoma.copy(face.lfFaceName, tahoma.size());
    HFONT font = CreateFontIndirectW(&face);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (int i = 0; i < 12; ++i) {
        WCHAR title[] = u"Column";
        LVCOLUMNW column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = kColumnWidths[i];
        column.pszText = title;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(state.range(0)), 0);
    for (auto _ : state) {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    state.counters["rows_per_page"] = static_cast<double>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    DestroyWindow(owner);
    DeleteObject(font);
}

// The list as the Scanner page lays it out on a 240 x 320 screen (the tab strip's width, the
// template's height), and the list filling the whole screen.
void BM_ScannerListRepaint(benchmark::State& state)
{
    ListRepaint(state, 233, 124);
}
void BM_FullScreenListRepaint(benchmark::State& state)
{
    ListRepaint(state, 240, 320);
}

BENCHMARK(BM_ScannerListRepaint)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScreenListRepaint)->Arg(10)->Arg(30)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
