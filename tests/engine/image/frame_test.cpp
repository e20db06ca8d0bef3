/*
 * Tests that DrawFrame paints a solid border inside an image without changing its size, that
 * FitFrameWidths clamps the four side widths to the image, and that FrameSideOutlines builds one
 * closed path per side. Each test starts from the default conversion settings with framing on at
 * full opacity. It then sets widths and colours through the fixture, draws on a solid-coloured
 * bitmap and reads pixels back with At.
 */
#include "engine/image/frame.h"

#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "support/pixels.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zd {
namespace {

using namespace test;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Framing on and fully opaque is the baseline, so each test changes only the setting it
        // exercises.
        frame.doFrame = 1;
        frame.solidOpacity = 255;
    }
    // Gives all four sides one width and one colour; a test can then override a single side
    // afterwards.
    void sides(int width, const std::string& colour) {
        frame.solidLeft = frame.solidRight = frame.solidTop = frame.solidBottom = width;
        frame.solidLeftColor = frame.solidRightColor = colour;
        frame.solidTopColor = frame.solidBottomColor = colour;
    }
    Settings records = DefaultSettings(true);
    // Binds into records, so it must be declared after records; members are initialised in
    // declaration order.
    FrameSettings& frame = records.conversion.frame;
};

TEST_F(FrameTest, TenPixelBlackBorderKeepsTheSize) {
    sides(10, "000000");
    Bitmap image = DrawFrame(Solid(100, 80, 24, kWhite), frame);
    ASSERT_TRUE(image);
    EXPECT_EQ(FreeImage_GetWidth(image.get()), 100u);
    EXPECT_EQ(FreeImage_GetHeight(image.get()), 80u);
    EXPECT_EQ(FreeImage_GetBPP(image.get()), 24u);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            // With width 10 on a 100x80 image, columns 0-9 and 90-99 and rows 0-9 and 70-79 are
            // border, and every other pixel keeps the white source.
            const bool border = x < 10 || x >= 90 || y < 10 || y >= 70;
            ASSERT_EQ(At(image, x, y), border ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST_F(FrameTest, SidesMeetOnTheCornerDiagonals) {
    sides(20, "00FF00");
    frame.solidTopColor = "FF0000";
    frame.solidLeftColor = "0000FF";
    Bitmap image = DrawFrame(Solid(100, 80, 24, kWhite), frame);
    ASSERT_TRUE(image);
    // Top-left corner: red above the diagonal (0,0)-(20,20), blue below it.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Where two sides meet, the 20x20 corner square is split along its diagonal: pixels
            // with x > y take the top colour and pixels with y > x take the left colour.
            if (x > y) {
                ASSERT_EQ(At(image, x, y), kRed) << x << "," << y;
            } else if (y > x) {
                ASSERT_EQ(At(image, x, y), kBlue) << x << "," << y;
            } else {
                // Both sides touch the exact diagonal pixel, so the test expects red and blue
                // mixed there, with no green from the other sides.
                const Colour c = At(image, x, y); // the diagonal pixel is shared
                EXPECT_GT(c.r, 0);
                EXPECT_GT(c.b, 0);
                EXPECT_EQ(c.g, 0);
            }
        }
    }
    // Points well away from any corner show a single side's colour only.
    EXPECT_EQ(At(image, 50, 5), kRed);
    EXPECT_EQ(At(image, 5, 40), kBlue);
    // Top-right corner: red above its diagonal, green (right) below.
    EXPECT_EQ(At(image, 85, 2), kRed);
    EXPECT_EQ(At(image, 97, 15), kGreen);
    EXPECT_EQ(At(image, 50, 40), kWhite);
}

TEST_F(FrameTest, OpacityBlendsTheBorderWithTheImage) {
    sides(10, "000000");
    frame.solidOpacity = 128;
    Bitmap image = DrawFrame(Solid(100, 80, 24, kWhite), frame);
    ASSERT_TRUE(image);
    // Black at opacity 128 over white gives 255 × (255 − 128) / 255 = 127. One step of rounding
    // either way is allowed, and the three channels must stay equal.
    const Colour border = At(image, 3, 40);
    EXPECT_NEAR(border.r, 127, 1);
    EXPECT_EQ(border.r, border.g);
    EXPECT_EQ(border.r, border.b);
    EXPECT_EQ(At(image, 50, 40), kWhite);
}

TEST_F(FrameTest, OnlyWidensWhenNothingIsDrawn) {
    struct Case {
        int doFrame;
        int width;
        unsigned bpp;
    };
    // Do Frame 0 leaves the image alone; widths 0 or another code only widen.
    for (const Case c : {Case{0, 10, 32}, Case{1, 0, 24}, Case{2, 10, 24}}) {
        frame.doFrame = static_cast<int8_t>(c.doFrame);
        sides(c.width, "FF0000");
        Bitmap image = DrawFrame(Solid(30, 20, 32, kBlue), frame);
        ASSERT_TRUE(image);
        EXPECT_EQ(FreeImage_GetBPP(image.get()), c.bpp) << c.doFrame << "/" << c.width;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                ASSERT_EQ(At(image, x, y), kBlue) << c.doFrame << "/" << c.width;
            }
        }
    }
    // A null image gives an empty result, not a frame.
    EXPECT_FALSE(DrawFrame(nullptr, frame));
}

TEST_F(FrameTest, WidthsAreFittedToTheImage) {
    struct Case {
        int left, right, top, bottom;
        FrameWidths fitted;
    };
    // For example, {70, 70, 50, 50} on 100x80: left keeps 70 and right gets the rest, 100 − 70 =
    // 30; bottom gets 80 − 50 = 30. Negative widths become 0, and a left of 200 is capped at the
    // full width 100, leaving right 0.
    const Case cases[] = {
        {10, 20, 5, 15, {10, 20, 5, 15}},
        {-5, 10, 0, -1, {0, 10, 0, 0}},
        {70, 70, 50, 50, {70, 30, 50, 30}},
        {200, 10, 10, 200, {100, 0, 10, 70}},
    };
    for (const Case& c : cases) {
        frame.solidLeft = c.left;
        frame.solidRight = c.right;
        frame.solidTop = c.top;
        frame.solidBottom = c.bottom;
        EXPECT_EQ(FitFrameWidths(frame, 100, 80), c.fitted) << c.left << " " << c.right;
    }
}

TEST_F(FrameTest, OutlinesHoldNoNegativeNumbers) {
    // The top path starts at a corner and runs the full width of 100. It then steps 20 in by the
    // right width and 5 along y by the top width, runs back 100 − 10 − 20 = 70 and closes. The
    // result is a trapezoid whose slanted ends are the corner diagonals.
    const FrameOutlines outlines = FrameSideOutlines({10, 20, 5, 15}, 100, 80);
    EXPECT_EQ(outlines.top, "M 0 0 l 100 0 l -20 5 l -70 0 Z");
    EXPECT_EQ(outlines.right, "M 100 0 l 0 80 l -20 -15 l 0 -60 Z");
    EXPECT_EQ(outlines.bottom, "M 100 80 l -100 0 l 10 -15 l 70 0 Z");
    EXPECT_EQ(outlines.left, "M 0 80 l 0 -80 l 10 5 l 0 60 Z");
}

TEST_F(FrameTest, OversizedFrameCoversTheWholeImage) {
    // Widths far larger than a 40x30 image are fitted so the sides fill it entirely.
    sides(1000, "00FF00");
    Bitmap image = DrawFrame(Solid(40, 30, 24, kWhite), frame);
    ASSERT_TRUE(image);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(At(image, x, y), kGreen) << x << "," << y;
        }
    }
}

} // namespace
} // namespace zd
