#include "platform/drawing_layer.h"

#include "support/temp_dir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace zd {

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a)
               << ")";
}

namespace {

const Rgba kClear{0, 0, 0, 0};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

using Image = std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)>;

Image Own(FIBITMAP* bitmap) {
    return Image(bitmap, FreeImage_Unload);
}

// Within one step per channel: premultiplied storage rounds.
bool Near(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
           std::abs(a.a - b.a) <= 1;
}

Font Arial(int size = 24) {
    std::optional<Font> font = Font::Load({"Arial", size});
    EXPECT_TRUE(font);
    return *font;
}

// Every pixel of `layer` as a set.
std::set<std::tuple<int, int, int, int>> Palette(const DrawingLayer& layer) {
    std::set<std::tuple<int, int, int, int>> colours;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba c = layer.PixelAt(x, y);
            colours.emplace(c.r, c.g, c.b, c.a);
        }
    }
    return colours;
}

TEST(DrawingLayerTest, StartsTransparentAndRefusesEmptySizes) {
    DrawingLayer layer = DrawingLayer::Create(7, 5);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer.width(), 7);
    EXPECT_EQ(layer.height(), 5);
    EXPECT_EQ(Palette(layer).size(), 1u);
    EXPECT_EQ(layer.PixelAt(6, 4), kClear);

    EXPECT_FALSE(DrawingLayer::Create(0, 5));
    EXPECT_FALSE(DrawingLayer::Create(5, -1));
    EXPECT_EQ(DrawingLayer().width(), 0);
}

TEST(DrawingLayerTest, FillsRectanglesOnWholePixels) {
    DrawingLayer layer = DrawingLayer::Create(10, 10);
    layer.FillRectangle(2, 3, 4, 5, kRed);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_EQ(layer.PixelAt(x, y), inside ? kRed : kClear) << x << "," << y;
        }
    }
}

TEST(DrawingLayerTest, FillsPathTexts) {
    DrawingLayer layer = DrawingLayer::Create(20, 20);
    // A right triangle with its right angle at the top left.
    ASSERT_TRUE(layer.FillPath("M 0 0 l 20 0 l -20 20 Z", kBlue));
    EXPECT_EQ(layer.PixelAt(2, 2), kBlue);
    EXPECT_EQ(layer.PixelAt(16, 2), kBlue);
    EXPECT_EQ(layer.PixelAt(17, 17), kClear);
    EXPECT_EQ(layer.PixelAt(10, 12), kClear);
    // Pixels the diagonal cuts are partly covered.
    const Rgba edge = layer.PixelAt(10, 9);
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
}

TEST(DrawingLayerTest, RefusesMalformedPathTexts) {
    for (const char* text :
         {"", "M 0", "l 1 1 Z", "Z", "M 0 0 l --5 3 Z", "M 0 0 L 5 5 Z", "M 0 0 l 5 x Z"}) {
        DrawingLayer layer = DrawingLayer::Create(10, 10);
        EXPECT_FALSE(layer.FillPath(text, kRed)) << text;
        EXPECT_EQ(Palette(layer).size(), 1u) << text;
    }
}

TEST(DrawingLayerTest, SetAllWritesAlphaWhereFillAllBlends) {
    DrawingLayer set = DrawingLayer::Create(4, 4);
    set.FillAll(kRed);
    set.SetAll({0, 0, 255, 64});
    EXPECT_TRUE(Near(set.PixelAt(1, 1), {0, 0, 255, 64})) << set.PixelAt(1, 1);

    DrawingLayer blended = DrawingLayer::Create(4, 4);
    blended.FillAll(kRed);
    blended.FillAll({0, 0, 255, 128});
    EXPECT_TRUE(Near(blended.PixelAt(1, 1), {127, 0, 128, 255})) << blended.PixelAt(1, 1);
}

TEST(DrawingLayerTest, DrawsLayersWithConstantOpacity) {
    DrawingLayer red = DrawingLayer::Create(4, 4);
    red.FillAll(kRed);

    struct Case {
        int opacity;
        DrawMode mode;
        Rgba under;
        Rgba expected;
    };
    const Case cases[] = {
        {255, DrawMode::Blend, kClear, kRed},
        {128, DrawMode::Blend, kClear, {255, 0, 0, 128}},
        {128, DrawMode::Blend, kBlue, {128, 0, 127, 255}},
        {0, DrawMode::Blend, kBlue, kBlue},
        {300, DrawMode::Blend, kBlue, kRed}, // opacity clamps to 255
        {128, DrawMode::AllChannels, kBlue, {128, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        DrawingLayer target = DrawingLayer::Create(6, 6);
        target.SetAll(c.under);
        target.DrawLayer(red, 1, 1, c.opacity, c.mode);
        EXPECT_TRUE(Near(target.PixelAt(2, 2), c.expected))
            << c.opacity << ": " << target.PixelAt(2, 2) << " want " << c.expected;
        // Outside the drawn layer nothing changes, in either mode.
        EXPECT_EQ(target.PixelAt(0, 0), c.under);
        EXPECT_EQ(target.PixelAt(5, 5), c.under);
    }
}

TEST(DrawingLayerTest, AllChannelsModeWritesTransparencyThrough) {
    DrawingLayer hole = DrawingLayer::Create(2, 2); // transparent
    DrawingLayer blended = DrawingLayer::Create(2, 2);
    blended.SetAll(kBlue);
    blended.DrawLayer(hole, 0, 0, 255, DrawMode::Blend);
    EXPECT_EQ(blended.PixelAt(0, 0), kBlue);

    DrawingLayer copied = DrawingLayer::Create(2, 2);
    copied.SetAll(kBlue);
    copied.DrawLayer(hole, 0, 0, 255, DrawMode::AllChannels);
    EXPECT_EQ(copied.PixelAt(0, 0), kClear);
}

TEST(DrawingLayerTest, GreyscaleFilterKeepsAlpha) {
    DrawingLayer source = DrawingLayer::Create(2, 1);
    source.SetAll({200, 100, 50, 255});
    source.FillRectangle(1, 0, 1, 1, kClear);
    DrawingLayer half = DrawingLayer::Create(1, 1);
    half.SetAll({200, 100, 50, 128});
    source.DrawLayer(half, 1, 0, 255, DrawMode::AllChannels);

    DrawingLayer target = DrawingLayer::Create(2, 1);
    target.DrawLayer(source, 0, 0, 255, DrawMode::AllChannels, true);
    // (77 * 200 + 150 * 100 + 29 * 50) >> 8 = 124
    EXPECT_EQ(target.PixelAt(0, 0), (Rgba{124, 124, 124, 255}));
    EXPECT_TRUE(Near(target.PixelAt(1, 0), {124, 124, 124, 128})) << target.PixelAt(1, 0);
}

TEST(DrawingLayerTest, HandsOverStraightAlphaTopRowFirst) {
    DrawingLayer layer = DrawingLayer::Create(3, 2);
    layer.FillRectangle(0, 0, 3, 1, {200, 100, 50, 128}); // top row
    layer.FillRectangle(0, 1, 3, 1, kBlue);
    Image bitmap = Own(layer.ToFreeImage());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(FreeImage_GetBPP(bitmap.get()), 32u);
    EXPECT_EQ(FreeImage_GetWidth(bitmap.get()), 3u);
    RGBQUAD top{};
    RGBQUAD bottom{};
    FreeImage_GetPixelColor(bitmap.get(), 1, 1, &top); // FreeImage counts rows bottom-up
    FreeImage_GetPixelColor(bitmap.get(), 1, 0, &bottom);
    EXPECT_TRUE(
        Near({top.rgbRed, top.rgbGreen, top.rgbBlue, top.rgbReserved}, {200, 100, 50, 128}));
    EXPECT_EQ((Rgba{bottom.rgbRed, bottom.rgbGreen, bottom.rgbBlue, bottom.rgbReserved}), kBlue);

    const DrawingLayer back = DrawingLayer::FromFreeImage(bitmap.get());
    EXPECT_TRUE(Near(back.PixelAt(1, 0), {200, 100, 50, 128}));
    EXPECT_EQ(back.PixelAt(1, 1), kBlue);
}

TEST(DrawingLayerTest, MeasuresTextByFontAndMode) {
    const Font font = Arial(24);
    const TextSize wide = MeasureText("WWWWWW", font, TextMode::Plain);
    const TextSize narrow = MeasureText("iiii", font, TextMode::Plain);
    const TextSize empty = MeasureText("", font, TextMode::Plain);
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_GT(narrow.width, 0);
    EXPECT_EQ(empty.width, 0);
    // 24 points at 96 dpi is a 32-pixel em; the line is a little taller.
    EXPECT_GE(wide.height, 32);
    EXPECT_LE(wide.height, 42);
    EXPECT_EQ(empty.height, wide.height);
    EXPECT_EQ(wide.width, static_cast<int>(wide.width)); // whole pixels

    const TextSize vector = MeasureText("WWWWWW", font, TextMode::Vector);
    EXPECT_NEAR(vector.width, wide.width, 0.1 * wide.width);

    const TextSize bigger = MeasureText("WWWWWW", Arial(48), TextMode::Plain);
    EXPECT_NEAR(bigger.width, 2 * wide.width, 0.1 * wide.width);
}

TEST(DrawingLayerTest, PlainTextUsesOnlyItsTwoColours) {
    const Font font = Arial(20);
    const Rgba front{255, 255, 0, 200};
    const Rgba back{0, 0, 128, 60};
    DrawingLayer layer = DrawingLayer::Create(120, 40);
    layer.WriteText(4, 4, "Hello", font, front, back);
    const auto colours = Palette(layer);
    ASSERT_EQ(colours.size(), 3u); // front, back box and the untouched rest
    EXPECT_EQ(layer.PixelAt(119, 39), kClear);
    EXPECT_TRUE(Near(layer.PixelAt(4, 4), back)) << layer.PixelAt(4, 4);
    bool sawFront = false;
    for (const auto& [r, g, b, a] : colours) {
        const Rgba c{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
        sawFront = sawFront || Near(c, front);
        EXPECT_TRUE(Near(c, front) || Near(c, back) || c == kClear) << c;
    }
    EXPECT_TRUE(sawFront);
}

TEST(DrawingLayerTest, VectorTextIsAntialiased) {
    DrawingLayer layer = DrawingLayer::Create(120, 40);
    layer.DrawText(4, 4, "Hello", Arial(20), TextMode::Vector, kWhite);
    int partial = 0;
    int full = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const uint8_t a = layer.PixelAt(x, y).a;
            partial += a > 0 && a < 255;
            full += a == 255;
        }
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
}

TEST(DrawingLayerTest, UnderlineAddsALineBelowTheText) {
    std::optional<Font> underlined = Font::Load({"Arial", 20, false, false, true, false});
    ASSERT_TRUE(underlined);
    DrawingLayer plain = DrawingLayer::Create(60, 40);
    DrawingLayer marked = DrawingLayer::Create(60, 40);
    plain.DrawText(0, 0, "ooo", Arial(20), TextMode::Plain, kWhite);
    marked.DrawText(0, 0, "ooo", *underlined, TextMode::Plain, kWhite);
    int extra = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            extra += marked.PixelAt(x, y).a > 0 && plain.PixelAt(x, y).a == 0;
        }
    }
    EXPECT_GT(extra, 10);
}

class PictureTest : public ::testing::Test {
protected:
    // Writes a 4 x 2 picture, left half `left`, right half `right`.
    std::string Write(const std::string& name, FREE_IMAGE_FORMAT format, int bpp, Rgba left,
                      Rgba right, int flags = 0) {
        Image image = Own(FreeImage_Allocate(4, 2, bpp));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Rgba c = x < 2 ? left : right;
                RGBQUAD quad{c.b, c.g, c.r, c.a};
                FreeImage_SetPixelColor(image.get(), x, y, &quad);
            }
        }
        const std::string path = dir / name;
        EXPECT_TRUE(FreeImage_Save(format, image.get(), path.c_str(), flags));
        return path;
    }
    test::TempDir dir;
};

TEST_F(PictureTest, LoadsPngBmpAndJpeg) {
    const DrawingLayer png = LoadPicture(Write("a.png", FIF_PNG, 32, kRed, kClear));
    ASSERT_TRUE(png);
    EXPECT_EQ(png.width(), 4);
    EXPECT_EQ(png.PixelAt(0, 0), kRed);
    EXPECT_EQ(png.PixelAt(3, 1), kClear);

    const DrawingLayer bmp = LoadPicture(Write("a.bmp", FIF_BMP, 24, kRed, kBlue));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp.PixelAt(0, 1), kRed);
    EXPECT_EQ(bmp.PixelAt(3, 0), kBlue);

    const DrawingLayer jpeg =
        LoadPicture(Write("a.jpg", FIF_JPEG, 24, kRed, kBlue, JPEG_QUALITYSUPERB));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg.height(), 2);
    EXPECT_EQ(jpeg.PixelAt(0, 0).a, 255);
}

TEST_F(PictureTest, ThirtyTwoBitBmpWithoutAlphaIsOpaque) {
    // FreeImage writes the fourth byte as given: here 0 everywhere.
    const DrawingLayer bmp =
        LoadPicture(Write("x.bmp", FIF_BMP, 32, {255, 0, 0, 0}, {0, 0, 255, 0}));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp.PixelAt(0, 0), kRed);
    EXPECT_EQ(bmp.PixelAt(3, 0), kBlue);
}

TEST_F(PictureTest, UnreadableFilesGiveNoLayer) {
    EXPECT_FALSE(LoadPicture(dir / "missing.png"));
    EXPECT_FALSE(LoadPicture(dir.write("text.png", "not a picture")));
}

} // namespace
} // namespace zd
