/*
 * Tests the geometry steps RotateImage, ResizeImage and FlipImage and their helpers TargetSize,
 * ResizeFilter and BackColourQuad against the transform settings. Each step takes a moved-in
 * Bitmap and hands one back. The tests keep the raw pointer beforehand, so they can check whether
 * the very same image came back when there was nothing to do. The rotation cases cover canvas
 * size, widening of the bit depth and the fill colour. The resize cases cover units, aspect
 * keeping, the large-only mode, rounding, and percentages measured on an image that has already
 * been turned.
 */
#include "engine/image/geometry.h"

#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "support/pixels.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace zd {
namespace {

using namespace test;

struct Corner {
    int x, y;
};

// Returns the four extreme pixels: bottom-left, bottom-right, top-left, top-right, using the last
// index on each axis.
std::vector<Corner> Corners(const Bitmap& image) {
    const int right = Width(image) - 1;
    const int top = Height(image) - 1;
    return {{0, 0}, {right, 0}, {0, top}, {right, top}};
}

class GeometryTest : public ::testing::Test {
protected:
    Settings records = DefaultSettings(true);
    TransformSettings& transform = records.conversion.transform;
};

TEST_F(GeometryTest, NullPassesThroughEveryStep) {
    // Every step is switched on with real values, so a null image must fall through the work
    // itself rather than an off switch.
    transform.doImageRotation = 1;
    transform.imageRotation = 90;
    transform.doImageResize = 1;
    transform.imageWidth = 50;
    transform.imageHeight = 50;
    transform.doImageFlipHorizontal = 1;
    transform.doImageFlipVertical = 1;
    // Both rotation types, 0 simple and 1 advanced, are tried with an empty image.
    for (int type : {0, 1}) {
        transform.imageRotationType = static_cast<int8_t>(type);
        EXPECT_EQ(RotateImage(Bitmap(), transform), nullptr) << "rotation type " << type;
    }
    EXPECT_EQ(ResizeImage(Bitmap(), 100, 100, transform), nullptr);
    EXPECT_EQ(FlipImage(Bitmap(), transform), nullptr);
}

TEST_F(GeometryTest, RotationSizeAndDepth) {
    struct Case {
        const char* what;
        int on, angle, type, bpp;
        int width, height, depth; // expected
        // When set, the returned bitmap must be the input pointer itself, so not even a depth
        // conversion may run.
        bool untouched;           // the very same image comes back
    };
    const Case cases[] = {
        {"simple 90 turns the canvas", 1, 90, 0, 24, 100, 200, 24, false},
        {"32 bits stay 32 bits", 1, 90, 0, 32, 100, 200, 32, false},
        {"8 bits are widened before turning", 1, 90, 0, 8, 100, 200, 24, false},
        {"1 bit is widened before turning", 1, 270, 0, 1, 100, 200, 24, false},
        {"16 bits are widened before turning", 1, 90, 0, 16, 100, 200, 24, false},
        {"advanced keeps the size", 1, 45, 1, 24, 200, 100, 24, false},
        {"advanced widens 8 bits", 1, 30, 1, 8, 200, 100, 24, false},
        {"an unknown type only widens", 1, 90, 2, 8, 200, 100, 24, false},
        {"0 degrees: nothing, not even the depth", 1, 0, 0, 8, 200, 100, 8, true},
        {"360 degrees: nothing", 1, 360, 0, 8, 200, 100, 8, true},
        {"negative angle: nothing", 1, -90, 0, 8, 200, 100, 8, true},
        {"rotation off: nothing", 0, 90, 0, 8, 200, 100, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        transform.doImageRotation = static_cast<int8_t>(c.on);
        transform.imageRotation = c.angle;
        transform.imageRotationType = static_cast<int8_t>(c.type);
        Bitmap image = Solid(200, 100, c.bpp, kWhite);
        // Kept before the move, so identity can be checked after the image is handed over.
        FIBITMAP* original = image.get();
        Bitmap rotated = RotateImage(std::move(image), transform);
        ASSERT_NE(rotated, nullptr);
        EXPECT_EQ(Width(rotated), c.width);
        EXPECT_EQ(Height(rotated), c.height);
        EXPECT_EQ(Depth(rotated), c.depth);
        if (c.untouched) {
            EXPECT_EQ(rotated.get(), original);
        }
    }
}

TEST_F(GeometryTest, SimpleRotationFillsCornersWithBackColour) {
    struct Case {
        int bpp;
        const char* backColour;
        Colour corner;
    };
    // Six-digit hex in either case parses to its colour. Wrong lengths, non-hex digits and a
    // leading sign all give black corners.
    const Case cases[] = {
        {24, "FF0000", kRed},
        {32, "FF0000", kRed},
        {8, "00FF00", {0, 255, 0}},
        {24, "0080C0", {0x00, 0x80, 0xC0}},
        {24, "ff8000", {0xFF, 0x80, 0x00}},
        {24, "FFF", kBlack},
        {24, "FF00000", kBlack},
        {24, "", kBlack},
        {24, "FF00GG", kBlack},
        {24, "+F0000", kBlack},
    };
    transform.doImageRotation = 1;
    transform.imageRotation = 45;
    transform.imageRotationType = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpp) + " bits, back colour \"" + c.backColour + "\"");
        transform.imageRotationBackColor = c.backColour;
        const Bitmap rotated = RotateImage(Solid(200, 100, c.bpp, kWhite), transform);
        ASSERT_NE(rotated, nullptr);
        // A 45-degree simple turn enlarges the canvas to hold the whole picture, leaving uncovered
        // corners.
        EXPECT_GT(Width(rotated), 200);
        EXPECT_GT(Height(rotated), 100);
        // The centre still lies on the original white picture.
        EXPECT_EQ(ColourAt(rotated, Width(rotated) / 2, Height(rotated) / 2), kWhite);
        // Widening to 24 bits drops the alpha and shows the back colour.
        const Bitmap widened(FreeImage_ConvertTo24Bits(rotated.get()));
        for (const Corner& corner : Corners(rotated)) {
            EXPECT_EQ(ColourAt(rotated, corner.x, corner.y), c.corner);
            EXPECT_EQ(ColourAt(widened, corner.x, corner.y), c.corner);
            // On 32-bit output the filled corners are fully transparent, while the centre stays at
            // alpha 255.
            if (c.bpp == 32) {
                EXPECT_EQ(QuadAt(rotated, corner.x, corner.y).rgbReserved, 0) << "transparent";
            }
        }
        if (c.bpp == 32) {
            const int cx = Width(rotated) / 2, cy = Height(rotated) / 2;
            EXPECT_EQ(QuadAt(rotated, cx, cy).rgbReserved, 255) << "the picture stays opaque";
        }
    }
}

TEST_F(GeometryTest, AdvancedRotationTurnsAboutTheCentreAndMirrorsIntoCorners) {
    transform.doImageRotation = 1;
    transform.imageRotation = 45;
    transform.imageRotationType = 1;
    transform.imageRotationBackColor = "FF0000";
    // White, with a black square in the middle that must stay in the middle.
    Bitmap image = Solid(200, 100, 24, kWhite);
    // A 10x10 black square spans x 95-104 and y 45-54, centred on (100, 50).
    RGBQUAD black{0, 0, 0, 0};
    for (int y = 45; y < 55; ++y) {
        for (int x = 95; x < 105; ++x) {
            FreeImage_SetPixelColor(image.get(), x, y, &black);
        }
    }
    const Bitmap rotated = RotateImage(std::move(image), transform);
    ASSERT_NE(rotated, nullptr);
    ASSERT_EQ(Width(rotated), 200);
    ASSERT_EQ(Height(rotated), 100);
    // The centre stays black, so the turn is about the image centre. (100, 40) is 10 away from it,
    // beyond the square's half diagonal of about 7.1, so it is white.
    EXPECT_EQ(ColourAt(rotated, 100, 50), kBlack);
    EXPECT_EQ(ColourAt(rotated, 100, 40), kWhite);
    for (const Corner& corner : Corners(rotated)) {
        // Corners show mirrored picture content, which is white, not the red back colour.
        EXPECT_EQ(ColourAt(rotated, corner.x, corner.y), kWhite);
    }
}

TEST_F(GeometryTest, BackColourQuadIsBlueGreenRedWithZeroAlpha) {
    // The pairs read red, green, blue in that order, and alpha is left 0.
    const RGBQUAD quad = BackColourQuad("123456");
    EXPECT_EQ(quad.rgbRed, 0x12);
    EXPECT_EQ(quad.rgbGreen, 0x34);
    EXPECT_EQ(quad.rgbBlue, 0x56);
    EXPECT_EQ(quad.rgbReserved, 0);
}

TEST(TargetSize, PixelsPercentAndUnknownUnits) {
    struct Case {
        int value, unit, current, expected;
    };
    // Unit 0 returns the value unchanged. Unit 1 takes a percentage of current and rounds exact
    // halves to even: 50% of 101 = 50.5 gives 50, and 50% of 51 = 25.5 gives 26. 7% of 150 must
    // give 10 even though a double product lands slightly above 10.5. Other units give 0, and
    // INT_MAX% of INT_MAX saturates.
    const Case cases[] = {
        {640, 0, 999, 640}, // pixels: the value itself
        {-5, 0, 999, -5},   // the caller refuses it
        {50, 1, 101, 50},   // 50.5: half to even
        {50, 1, 51, 26},    // 25.5: half to even
        {50, 1, 3, 2},      // 1.5
        {150, 1, 3, 4},     // 4.5
        {7, 1, 150, 10},    // an exact half that floating point sees as 10.500000000000002
        {7, 1, 350, 24},    // likewise 24.500000000000004
        {33, 1, 10, 3},     // 3.3
        {67, 1, 10, 7},     // 6.7
        {100, 1, 1234, 1234}, {-50, 1, 101, -50},             // negative halves go to even too
        {-50, 1, 103, -52},                                   // -51.5
        {50, 2, 100, 0},                                      // no such unit
        {50, -1, 100, 0},     {INT_MAX, 1, INT_MAX, INT_MAX}, // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetSize(c.value, c.unit, c.current), c.expected)
            << c.value << " unit " << c.unit << " of " << c.current;
    }
}

TEST(ResizeFilter, SettingCodesMapToLibraryFilters) {
    // Codes 0-5 map to the six filters, and every other code, negative or large, falls back to
    // bicubic.
    const std::pair<int, FREE_IMAGE_FILTER> cases[] = {
        {0, FILTER_BOX},        {1, FILTER_BILINEAR},  {2, FILTER_BSPLINE}, {3, FILTER_BICUBIC},
        {4, FILTER_CATMULLROM}, {5, FILTER_LANCZOS3},  {6, FILTER_BICUBIC}, {9, FILTER_BICUBIC},
        {-1, FILTER_BICUBIC},   {127, FILTER_BICUBIC},
    };
    for (const auto& [code, filter] : cases) {
        EXPECT_EQ(ResizeFilter(code), filter) << "code " << code;
    }
}

TEST_F(GeometryTest, ResizeOutcomes) {
    struct Case {
        const char* what;
        int width, height;          // image
        int tw, twUnit, th, thUnit; // targets
        int keep, largeOnly;
        int expectedWidth, expectedHeight; // 0 x 0: the same image comes back
    };
    // Worked cases: 1024x768 with width 800 and keep-aspect gives 768 × 800 / 1024 = 600. 40x20 to
    // width 5 gives a height of 2.5, rounded to 3. 1280x480 in large-only mode scales by 0.8 to
    // 1024x384. A 1000x2 strip would get 0.2, which is held at 1. Expected 0x0 means the input
    // pointer must come back.
    const Case cases[] = {
        {"percent, halves to even", 101, 51, 50, 1, 50, 1, 0, 0, 50, 26},
        {"pixels without aspect", 120, 80, 30, 0, 70, 0, 0, 0, 30, 70},
        {"landscape keeps aspect by width", 1024, 768, 800, 0, 800, 0, 1, 0, 800, 600},
        {"portrait keeps aspect by height", 768, 1024, 800, 0, 800, 0, 1, 0, 600, 800},
        {"1600x1200 to 800x600", 1600, 1200, 800, 0, 800, 0, 1, 0, 800, 600},
        {"square: the width target counts", 300, 300, 100, 0, 50, 0, 1, 0, 100, 100},
        {"aspect rounds half away from zero", 40, 20, 5, 0, 9, 0, 1, 0, 5, 3}, // 2.5
        {"large only: smaller image stays", 640, 480, 1024, 0, 768, 0, 1, 1, 0, 0},
        {"large only: wider image shrinks", 1280, 480, 1024, 0, 768, 0, 1, 1, 1024, 384},
        {"large only, no aspect: exact target", 1280, 480, 1024, 0, 768, 0, 0, 1, 1024, 768},
        {"all images: smaller image grows", 64, 48, 128, 0, 96, 0, 1, 0, 128, 96},
        {"width unit 2: no resize", 100, 100, 50, 2, 50, 0, 0, 0, 0, 0},
        {"height unit 2: no resize", 100, 100, 50, 0, 50, 2, 0, 0, 0, 0},
        {"zero width: no resize", 100, 100, 0, 0, 50, 0, 0, 0, 0, 0},
        {"negative height: no resize", 100, 100, 50, 0, -50, 0, 0, 0, 0, 0},
        {"already the target size", 100, 50, 100, 0, 50, 0, 0, 0, 0, 0},
        {"100 percent", 100, 50, 100, 1, 100, 1, 1, 0, 0, 0},
        // A strip would get a side of 0, which the library refuses.
        {"thin strip keeps one pixel", 1000, 2, 100, 0, 100, 0, 1, 0, 100, 1},
        // Taller than the height target, yet the width target would enlarge it.
        {"large only never enlarges", 1000, 900, 2000, 0, 800, 0, 1, 1, 0, 0},
    };
    // Resizing is on for every case; the table varies only targets, units and modes.
    transform.doImageResize = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        transform.imageWidth = c.tw;
        transform.imageWidthUnit = static_cast<int8_t>(c.twUnit);
        transform.imageHeight = c.th;
        transform.imageHeightUnit = static_cast<int8_t>(c.thUnit);
        transform.keepAspectRatio = static_cast<int8_t>(c.keep);
        transform.imageResizeType = static_cast<int8_t>(c.largeOnly);
        Bitmap image = Solid(c.width, c.height, 24, kRed);
        FIBITMAP* original = image.get();
        // Current width and height are passed separately rather than read from the image, so the
        // caller supplies the size percentages refer to.
        const Bitmap resized = ResizeImage(std::move(image), c.width, c.height, transform);
        ASSERT_NE(resized, nullptr);
        if (c.expectedWidth == 0) {
            EXPECT_EQ(resized.get(), original);
        } else {
            EXPECT_EQ(Width(resized), c.expectedWidth);
            EXPECT_EQ(Height(resized), c.expectedHeight);
            EXPECT_EQ(ColourAt(resized, 0, 0), kRed);
        }
    }
}

TEST_F(GeometryTest, ResizeOffLeavesTheImage) {
    transform.doImageResize = 0;
    transform.imageWidth = 10;
    transform.imageHeight = 10;
    Bitmap image = Solid(40, 30, 24, kRed);
    FIBITMAP* original = image.get();
    // With resizing off, the input pointer returns even though the targets differ from 40x30.
    EXPECT_EQ(ResizeImage(std::move(image), 40, 30, transform).get(), original);
}

TEST_F(GeometryTest, PercentResizeRefersToTheTurnedImage) {
    transform.doImageRotation = 1;
    transform.imageRotation = 90;
    transform.doImageResize = 1;
    transform.imageWidth = 50;
    transform.imageWidthUnit = 1;
    transform.imageHeight = 50;
    transform.imageHeightUnit = 1;
    // Turning 90 degrees makes the 200x100 image 100x200, so 50% of each side must give 50x100,
    // not 100x50.
    Bitmap image = RotateImage(Solid(200, 100, 24, kWhite), transform);
    const int width = Width(image), height = Height(image);
    image = ResizeImage(std::move(image), width, height, transform);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Width(image), 50);
    EXPECT_EQ(Height(image), 100);
}

// Each algorithm code must reach its own filter: codes outside the list give
// exactly Bicubic's pixels, and Box's pixels differ from them.
TEST_F(GeometryTest, UnknownAlgorithmResamplesAsBicubic) {
    // A gradient whose channels vary with x, y and x·y, so different filters give measurably
    // different pixels.
    Bitmap gradient(FreeImage_Allocate(40, 30, 24));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            RGBQUAD quad{static_cast<BYTE>(x * 6), static_cast<BYTE>(y * 8),
                         static_cast<BYTE>((x * y) % 256), 0};
            FreeImage_SetPixelColor(gradient.get(), x, y, &quad);
        }
    }
    transform.doImageResize = 1;
    transform.imageWidth = 17;
    transform.imageHeight = 13;
    // Each call resizes a fresh clone, since ResizeImage takes ownership of what it is given.
    auto resizedWith = [&](int algorithm) {
        transform.imageResizeAlgorithm = static_cast<int8_t>(algorithm);
        return ResizeImage(Bitmap(FreeImage_Clone(gradient.get())), 40, 30, transform);
    };
    auto samePixels = [](const Bitmap& a, const Bitmap& b) {
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 17; ++x) {
                if (!(ColourAt(a, x, y) == ColourAt(b, x, y))) {
                    return false;
                }
            }
        }
        return true;
    };
    const Bitmap bicubic = resizedWith(3);
    // Codes 9 and -3 must give exactly bicubic's pixels, while code 0 (box) must differ, showing
    // codes are not all collapsed to one filter.
    EXPECT_TRUE(samePixels(resizedWith(9), bicubic));
    EXPECT_TRUE(samePixels(resizedWith(-3), bicubic));
    EXPECT_FALSE(samePixels(resizedWith(0), bicubic));
}

TEST_F(GeometryTest, FlipsInPlace) {
    // 2x2 with one colour per pixel; rows listed bottom (y = 0) first.
    const Colour a{10, 0, 0}, b{20, 0, 0}, c{30, 0, 0}, d{40, 0, 0};
    struct Case {
        int horizontal, vertical;
        Colour bottomLeft, bottomRight, topLeft, topRight;
    };
    const Case cases[] = {
        {0, 0, a, b, c, d},
        {1, 0, b, a, d, c},
        {0, 1, c, d, a, b},
        {1, 1, d, c, b, a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("horizontal " + std::to_string(k.horizontal) + ", vertical " +
                     std::to_string(k.vertical));
        transform.doImageFlipHorizontal = static_cast<int8_t>(k.horizontal);
        transform.doImageFlipVertical = static_cast<int8_t>(k.vertical);
        Bitmap image(FreeImage_Allocate(2, 2, 24));
        // Indexed [y][x], so a and b are the bottom row at y = 0 and c and d the top row.
        const Colour layout[2][2] = {{a, b}, {c, d}};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                // RGBQUAD stores blue, green, red, so the channels are given in that order.
                RGBQUAD quad{static_cast<BYTE>(layout[y][x].b), static_cast<BYTE>(layout[y][x].g),
                             static_cast<BYTE>(layout[y][x].r), 0};
                FreeImage_SetPixelColor(image.get(), x, y, &quad);
            }
        }
        FIBITMAP* original = image.get();
        const Bitmap flipped = FlipImage(std::move(image), transform);
        // Flipping must work on the same bitmap, not a copy.
        ASSERT_EQ(flipped.get(), original);
        EXPECT_EQ(ColourAt(flipped, 0, 0), k.bottomLeft);
        EXPECT_EQ(ColourAt(flipped, 1, 0), k.bottomRight);
        EXPECT_EQ(ColourAt(flipped, 0, 1), k.topLeft);
        EXPECT_EQ(ColourAt(flipped, 1, 1), k.topRight);
    }
}

} // namespace
} // namespace zd
