/*
 * Checks that CDC::FromHandle gives one wrapper per device context and null for null.
 */
#include "platform/framework/CDC.h"

#include <gtest/gtest.h>

namespace {

TEST(CDCTest, FromHandleWrapsAHandleItDoesNotOwn)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    CDC* dc = CDC::FromHandle(hdc);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetSafeHdc(), hdc);
    EXPECT_EQ(CDC::FromHandle(hdc), dc) << "one object per handle";
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    EXPECT_TRUE(DeleteDC(hdc)) << "the caller still owns the handle";
    // The new handle may repeat the deleted one's value; its wrapper must still hold a live
    // handle.
    HDC next = CreateCompatibleDC(nullptr);
    EXPECT_EQ(CDC::FromHandle(next)->GetSafeHdc(), next);
    DeleteDC(next);
}

} // namespace
