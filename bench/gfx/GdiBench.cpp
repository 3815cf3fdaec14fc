// The drawing layer's hot paths, each beside the plain memory operation it should stay close to, in the
// same run: filling and copying a whole 480 x 640 screen against memset and memcpy of its bytes, and
// drawing a 20-character label from a warm glyph cache against copying the label's rectangle.

#include "platform/gfx/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
// Four bytes are counted for each pixel, so one screen is 480 * 640 * 4 = 1,228,800 bytes. The
// fill, the blit and their memory counterparts all report this figure, which makes their bytes per
// second directly comparable.
constexpr size_t kBytes = static_cast<size_t>(kWidth) * kHeight * 4;
const char16_t kLabel[] = u"Open Net. sound on 1"; // 20 characters

// Owns a memory DC with a screen-sized bitmap selected into it. The order of the fields matters:
// members are initialized in declaration order, and the bitmap is created from dc.
class CCanvas {
public:
    CCanvas() : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, kWidth, kHeight))
    {
        old = SelectObject(dc, bitmap);
    }
    ~CCanvas()
    {
        // GDI will not delete a bitmap that is still selected into a DC, so the DC's first bitmap
        // goes back in before the deletes.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_MemsetScreen(benchmark::State& state)
{
    std::vector<uint8_t> screen(kBytes);
    for (auto _ : state) {
        std::memset(screen.data(), 0x5A, kBytes);
        // Letting the pointer escape and then clobbering memory makes the compiler treat the bytes
        // as read; otherwise it could drop the memset.
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemsetScreen);

void BM_FillRectScreen(benchmark::State& state)
{
    CCanvas canvas;
    HBRUSH brush = CreateSolidBrush(RGB(90, 90, 90));
    // The right and bottom edges of a RECT are exclusive, so this covers every pixel.
    const RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(canvas.dc, &all, brush);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
    DeleteObject(brush);
}
BENCHMARK(BM_FillRectScreen);

void BM_MemcpyScreen(benchmark::State& state)
{
    std::vector<uint8_t> from(kBytes, 1);
    std::vector<uint8_t> to(kBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemcpyScreen);

void BM_BitBltScreen(benchmark::State& state)
{
    CCanvas from;
    CCanvas to;
    for (auto _ : state) {
        BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_BitBltScreen);

HFONT LabelFont()
{
    LOGFONTW logFont;
    logFont.lfHeight = 12;
    logFont.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Tahoma";
    // std::end lies past the terminating zero, so the face name is copied with its terminator. The
    // caller must delete the returned font.
    std::copy(std::begin(face), std::end(face), logFont.lfFaceName);
    return CreateFontIndirectW(&logFont);
}

void BM_DrawLabel(benchmark::State& state)
{
    CCanvas canvas;
    HFONT font = LabelFont();
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    // Without DT_CALCRECT the rectangle is left unchanged, so each pass draws at the same place.
    RECT r{10, 10, 200, 30};
    DrawTextW(canvas.dc, kLabel, 20, &r, DT_LEFT | DT_SINGLELINE); // warms the glyph cache
    for (auto _ : state) {
        DrawTextW(canvas.dc, kLabel, 20, &r, DT_LEFT | DT_SINGLELINE);
        benchmark::ClobberMemory();
    }
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}
BENCHMARK(BM_DrawLabel);

void BM_CopyLabelRectangle(benchmark::State& state)
{
    CCanvas from;
    CCanvas to;
    HFONT font = LabelFont();
    HGDIOBJ old = SelectObject(from.dc, font);
    SIZE label{};
    // The extent depends on the selected font, so it is measured before the font is taken out and
    // deleted.
    GetTextExtentPoint32W(from.dc, kLabel, 20, &label);
    SelectObject(from.dc, old);
    DeleteObject(font);
    state.counters["label_width"] = static_cast<double>(label.cx);
    state.counters["label_height"] = static_cast<double>(label.cy);
    for (auto _ : state) {
        BitBlt(to.dc, 10, 10, label.cx, label.cy, from.dc, 10, 10, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyLabelRectangle);

} // namespace

BENCHMARK_MAIN();
