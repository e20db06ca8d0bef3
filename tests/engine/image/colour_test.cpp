/*
 * Checks the three colour steps of the conversion, CorrectColors, MakeGreyscale and
 * ApplyThreshold, on small two-tone images built in each FreeImage depth. Each test starts from
 * default settings, turns on the adjustment fields it needs, moves a Bitmap through the steps and
 * checks the depth, size and colours of chosen pixels. A null image must come back null from every
 * step, and a step that is off must hand back the very same bitmap.
 */
#include "engine/image/colour.h"

#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "support/pixels.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <string>

namespace zd {
namespace {

using namespace test;

// An image whose left half is `left` and right half `right`, in any depth:
// 24 and 32 bits are painted directly, the others are converted from 24.
Bitmap TwoTone(int bpp, Colour left, Colour right, int width = 8, int height = 4) {
    // The pixels are always painted at 24 bits, and every other depth is converted from that
    // image, so all depths start from the same two colours.
    Bitmap image(FreeImage_Allocate(width, height, 24));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = x < width / 2 ? left : right;
            // RGBQUAD lists blue first, so the Colour's fields go in reversed order.
            RGBQUAD quad{static_cast<BYTE>(c.b), static_cast<BYTE>(c.g), static_cast<BYTE>(c.r), 0};
            FreeImage_SetPixelColor(image.get(), x, y, &quad);
        }
    }
    switch (bpp) {
    case 1:
        // One bit is made by thresholding at 128, so only colours that are already black or white
        // survive unchanged.
        return Bitmap(FreeImage_Threshold(image.get(), 128));
    case 4:
        return Bitmap(FreeImage_ConvertTo4Bits(image.get()));
    case 8:
        return Bitmap(FreeImage_ConvertTo8Bits(image.get()));
    case 16:
        return Bitmap(FreeImage_ConvertTo16Bits565(image.get()));
    case 32:
        return Bitmap(FreeImage_ConvertTo32Bits(image.get()));
    case 48:
        return Bitmap(FreeImage_ConvertToRGB16(image.get()));
    // 24 bits, and any depth not listed, return the painted image as it is.
    default:
        return image;
    }
}

class ColourTest : public ::testing::Test {
protected:
    // Each test gets fresh defaults; `adjustment` refers into them, so `records` must stay
    // declared first.
    Settings records = DefaultSettings(true);
    AdjustmentSettings& adjustment = records.conversion.adjustment;
};

TEST_F(ColourTest, NullPassesThroughEveryStep) {
    // Every step is switched on, so a null result cannot come from a step simply being skipped.
    adjustment.doImageColorCorrection = 1;
    adjustment.imageInvert = 1;
    adjustment.doImageGreyscale = 1;
    adjustment.doImageThreshold = 1;
    adjustment.imageThreshold = 128;
    EXPECT_EQ(CorrectColors(Bitmap(), adjustment), nullptr);
    EXPECT_EQ(MakeGreyscale(Bitmap(), adjustment), nullptr);
    EXPECT_EQ(ApplyThreshold(Bitmap(), adjustment), nullptr);
}

TEST_F(ColourTest, StepsThatAreOffReturnTheSameImage) {
    adjustment.imageInvert = 1; // would change the pixels if the correction ran
    adjustment.imageThreshold = 128;
    Bitmap image = TwoTone(24, {10, 20, 30}, {200, 100, 50});
    // The raw pointer is kept so the end of the test can tell whether the same bitmap came back,
    // not an equal copy.
    FIBITMAP* original = image.get();
    image = CorrectColors(std::move(image), adjustment);
    image = MakeGreyscale(std::move(image), adjustment);
    image = ApplyThreshold(std::move(image), adjustment);
    ASSERT_EQ(image.get(), original);
    EXPECT_EQ(ColourAt(image, 0, 0), (Colour{10, 20, 30}));
}

// Invert on every depth: the depths the adjustment cannot handle come back
// widened to 24 bits, the others keep their depth; the colours are inverted.
TEST_F(ColourTest, InvertWidensWhereNeeded) {
    struct Case {
        int bpp, expectedDepth;
    };
    // Pairs of input depth and the depth expected after inverting: 8 and 32 bits keep their depth,
    // while 1, 4, 16 and 48 come back at 24.
    const Case cases[] = {{1, 24}, {4, 24}, {8, 8}, {16, 24}, {24, 24}, {32, 32}, {48, 24}};
    adjustment.doImageColorCorrection = 1;
    adjustment.imageInvert = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpp) + " bits");
        Bitmap image = TwoTone(c.bpp, kBlack, kWhite);
        ASSERT_NE(image, nullptr);
        const Bitmap corrected = CorrectColors(std::move(image), adjustment);
        ASSERT_NE(corrected, nullptr);
        EXPECT_EQ(Depth(corrected), c.expectedDepth);
        EXPECT_EQ(FreeImage_GetWidth(corrected.get()), 8u);
        EXPECT_EQ(FreeImage_GetHeight(corrected.get()), 4u);
        // Pixel 0 is in the black half and pixel 7 in the white half, so inverting swaps them.
        EXPECT_EQ(ColourAt(corrected, 0, 0), kWhite);
        EXPECT_EQ(ColourAt(corrected, 7, 0), kBlack);
    }
}

TEST_F(ColourTest, InvertKeepsTheAlphaOf32Bits) {
    Bitmap image = TwoTone(32, {10, 20, 30}, {10, 20, 30});
    for (int x = 0; x < 8; ++x) {
        RGBQUAD quad = QuadAt(image, x, 0);
        // Alpha runs from 0 to 210 in steps of 30 along the row, so a lost or shared alpha value
        // would show.
        quad.rgbReserved = static_cast<BYTE>(x * 30);
        FreeImage_SetPixelColor(image.get(), x, 0, &quad);
    }
    adjustment.doImageColorCorrection = 1;
    adjustment.imageInvert = 1;
    const Bitmap corrected = CorrectColors(std::move(image), adjustment);
    ASSERT_EQ(Depth(corrected), 32);
    for (int x = 0; x < 8; ++x) {
        // Each channel becomes 255 minus its value: 10, 20 and 30 give 245, 235 and 225.
        EXPECT_EQ(ColourAt(corrected, x, 0), (Colour{245, 235, 225}));
        EXPECT_EQ(QuadAt(corrected, x, 0).rgbReserved, x * 30);
    }
}

// Each value reaches its own argument: brightness and gamma above neutral
// lighten a dark grey, contrast above neutral darkens it (it lies below the
// middle), and all four neutral leave it as it was.
TEST_F(ColourTest, CorrectionValuesReachTheirArguments) {
    struct Case {
        const char* what;
        int brightness, contrast;
        float gamma;
        int expected; // -1 darker, 0 unchanged, 1 lighter
    };
    const Case cases[] = {
        {"neutral", 0, 0, 1.0f, 0},           {"brightness +50", 50, 0, 1.0f, 1},
        {"brightness -50", -50, 0, 1.0f, -1}, {"contrast +50", 0, 50, 1.0f, -1},
        {"contrast -50", 0, -50, 1.0f, 1},    {"gamma 2", 0, 0, 2.0f, 1},
        {"gamma 0.5", 0, 0, 0.5f, -1},
    };
    adjustment.doImageColorCorrection = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        adjustment.imageBrightness = c.brightness;
        adjustment.imageContrast = c.contrast;
        adjustment.imageGamma = c.gamma;
        // Grey 80 lies below the middle of the byte range, which is why more contrast darkens it.
        const Bitmap corrected = CorrectColors(TwoTone(24, {80, 80, 80}, {80, 80, 80}), adjustment);
        ASSERT_NE(corrected, nullptr);
        const int grey = ColourAt(corrected, 0, 0).g;
        // The two comparisons give the sign of the change: 1 if lighter, -1 if darker, 0 if equal.
        EXPECT_EQ((grey > 80) - (grey < 80), c.expected) << "grey " << grey;
    }
}

TEST_F(ColourTest, GreyscaleGivesEightBitGrey) {
    adjustment.doImageGreyscale = 1;
    for (int bpp : {1, 8, 24, 32, 48}) {
        SCOPED_TRACE(std::to_string(bpp) + " bits");
        const Bitmap grey = MakeGreyscale(TwoTone(bpp, {200, 0, 0}, {0, 0, 200}), adjustment);
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(Depth(grey), 8);
        EXPECT_EQ(FreeImage_GetColorType(grey.get()), FIC_MINISBLACK);
    }
}

TEST_F(ColourTest, GreyscaleThenThresholdIsBlackAndWhite) {
    adjustment.doImageGreyscale = 1;
    adjustment.doImageThreshold = 1;
    adjustment.imageThreshold = 128;
    // The left half is dark and the right half nearly white, so a threshold of 128 splits the row
    // at its middle.
    Bitmap image = TwoTone(24, {40, 10, 90}, {250, 240, 200});
    image = ApplyThreshold(MakeGreyscale(std::move(image), adjustment), adjustment);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Depth(image), 1);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(ColourAt(image, x, 2), x < 4 ? kBlack : kWhite) << "x " << x;
    }
}

TEST_F(ColourTest, ThresholdLevels) {
    struct Case {
        int bpp, level;
        Colour dark, light; // expected for a grey 100 half and a grey 200 half
    };
    // A grey equal to the level counts as white: at level 100 both halves are white, at 101 only
    // grey 200 is, and at 201 neither is.
    const Case cases[] = {
        {24, 0, kWhite, kWhite}, // brighter than or equal to the level is white
        {8, 0, kWhite, kWhite},
        {32, 0, kWhite, kWhite},
        {48, 0, kWhite, kWhite},
        {24, 100, kWhite, kWhite},
        {24, 101, kBlack, kWhite},
        {24, 201, kBlack, kBlack},
        {24, 255, kBlack, kBlack},
        // Out of the byte range: clamped, not wrapped (300 would wrap to 44).
        {24, 300, kBlack, kBlack},
        {24, -5, kWhite, kWhite},
    };
    adjustment.doImageThreshold = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpp) + " bits, level " + std::to_string(c.level));
        adjustment.imageThreshold = c.level;
        const Bitmap image =
            ApplyThreshold(TwoTone(c.bpp, {100, 100, 100}, {200, 200, 200}), adjustment);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Depth(image), 1);
        // Pixel 0 lies in the grey 100 half and pixel 7 in the grey 200 half.
        EXPECT_EQ(ColourAt(image, 0, 0), c.dark);
        EXPECT_EQ(ColourAt(image, 7, 0), c.light);
    }
}

} // namespace
} // namespace zd
