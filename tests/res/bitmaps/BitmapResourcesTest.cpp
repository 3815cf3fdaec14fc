/*
 * Checks the registered bitmap resources through plain GDI calls. The first test loads each id and
 * compares the size and colour depth GDI reports, then asks for ids that must give a null handle.
 * The second copies images into pixel vectors and looks for black and non-black pixels and for
 * differences within each switch pair. Both register the resources first and delete every bitmap
 * they load.
 */
#include "res/bitmaps/BitmapResources.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

TEST(BitmapResourcesTest, EveryBitmapLoadsAtItsSizeAndDepth)
{
    RegisterBitmapResources();
    struct Case {
        int id;
        LONG width;
        LONG height;
        WORD bits;
    };
    const Case cases[] = {
        {150, 80, 30, 24}, {151, 20, 30, 24}, {152, 20, 30, 24}, {153, 16, 16, 24}, {154, 16, 16, 24},
        {155, 16, 16, 24}, {156, 16, 16, 24}, {158, 16, 16, 8},  {159, 16, 16, 8},  {164, 16, 15, 24},
        {185, 42, 42, 8},  {186, 42, 42, 8},  {187, 18, 18, 8},  {188, 10, 10, 24}, {189, 14, 14, 24},
        {191, 16, 16, 24}, {192, 16, 16, 24},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = LoadBitmapResource(static_cast<UINT>(c.id));
        BITMAP header;
        // Fatal on failure, because the checks below would otherwise read an unfilled header.
        ASSERT_TRUE(GetObjectW(bitmap, sizeof header, &header)) << c.id;
        EXPECT_EQ(header.bmWidth, c.width) << c.id;
        EXPECT_EQ(header.bmHeight, c.height) << c.id;
        EXPECT_EQ(header.bmBitsPixel, c.bits) << c.id;
        DeleteObject(bitmap);
    }
    // These ids lie in the gaps of the table above, where a lookup must return null rather than a
    // neighbouring image.
    for (int missing : {157, 160, 163, 165, 169, 175, 184})
        EXPECT_EQ(LoadBitmapResource(static_cast<UINT>(missing)), nullptr) << missing;
}

// Images drawn with black as the transparent colour show what they show in other colours; the
// checked and unchecked images of a switch differ.
TEST(BitmapResourcesTest, KeyedImagesHaveInkAndTheStatesOfASwitchDiffer)
{
    RegisterBitmapResources();
    auto pixels = [](int id) {
        HBITMAP bitmap = LoadBitmapResource(static_cast<UINT>(id));
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BITMAP header;
        GetObjectW(bitmap, sizeof header, &header);
        std::vector<COLORREF> all;
        for (int y = 0; y < header.bmHeight; ++y)
            for (int x = 0; x < header.bmWidth; ++x)
                all.push_back(GetPixel(dc, x, y));
        // The bitmap has to leave the DC before either is deleted, since GDI does not delete a
        // bitmap that is still selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return all;
    };
    for (int id : {150, 151, 152, 153, 154, 155, 156, 158, 159, 164, 191, 192}) {
        std::vector<COLORREF> image = pixels(id);
        EXPECT_TRUE(std::count(image.begin(), image.end(), RGB(0, 0, 0)) > 0) << id << " has a transparent part";
        EXPECT_TRUE(std::count(image.begin(), image.end(), RGB(0, 0, 0)) < static_cast<long>(image.size()))
            << id << " shows something";
    }
    // Each pair is unequal as soon as one pixel differs.
    for (auto [up, down] : {std::pair{153, 154}, {155, 156}, {159, 158}, {192, 191}, {152, 151}})
        EXPECT_NE(pixels(up), pixels(down)) << up << " and " << down;
}

} // namespace
