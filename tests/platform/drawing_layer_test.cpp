/*
 * Tests DrawingLayer, a width-by-height RGBA canvas, together with the Font and LoadPicture code
 * it works with. The covered behaviour spans creation, rectangle and path fills, setting versus
 * blending whole-layer colours, and drawing one layer onto another with an opacity, a mode and a
 * greyscale option. It also covers handing a layer to and from FreeImage bitmaps, measuring and
 * drawing text, and loading PNG, BMP and JPEG files. Expected colours are straight RGBA read back
 * with pixelAt, and Near allows one step per channel where stored values round. PictureTest saves
 * small pictures with FreeImage into a temporary folder so LoadPicture can read them back.
 */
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

// Lets gtest print Rgba values in failure messages; each channel is cast to int so byte-sized
// channels print as numbers rather than as characters.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a)
               << ")";
}

namespace {

// A freshly created layer holds this colour in every pixel, as the first test checks.
const Rgba kClear{0, 0, 0, 0};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

using Image = std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)>;

// Ties the bitmap to FreeImage_Unload so it is freed when the Image leaves scope; a null bitmap
// gives an empty Image, which ASSERT_TRUE then rejects.
Image Own(FIBITMAP* bitmap) {
    return Image(bitmap, FreeImage_Unload);
}

// Within one step per channel: premultiplied storage rounds.
bool Near(Rgba a, Rgba b) {
    // The subtractions promote the channels to int, so a smaller first value gives a negative
    // difference rather than wrapping around.
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
           std::abs(a.a - b.a) <= 1;
}

Font Arial(int size = 24) {
    std::optional<Font> font = Font::load({"Arial", size});
    // A missing family marks the test failed here, before any drawing.
    EXPECT_TRUE(font);
    return *font;
}

// Every pixel of `layer` as a set.
std::set<std::tuple<int, int, int, int>> Palette(const DrawingLayer& layer) {
    // Duplicates collapse, so the size counts distinct colours: 1 means the layer is uniform, for
    // example still untouched.
    std::set<std::tuple<int, int, int, int>> colours;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba c = layer.pixelAt(x, y);
            colours.emplace(c.r, c.g, c.b, c.a);
        }
    }
    return colours;
}

TEST(DrawingLayerTest, StartsTransparentAndRefusesEmptySizes) {
    DrawingLayer layer = DrawingLayer::create(7, 5);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer.width(), 7);
    EXPECT_EQ(layer.height(), 5);
    EXPECT_EQ(Palette(layer).size(), 1u);
    EXPECT_EQ(layer.pixelAt(6, 4), kClear);

    // A zero or negative width or height gives a layer that tests false, and a default-constructed
    // layer has width 0.
    EXPECT_FALSE(DrawingLayer::create(0, 5));
    EXPECT_FALSE(DrawingLayer::create(5, -1));
    EXPECT_EQ(DrawingLayer().width(), 0);
}

TEST(DrawingLayerTest, FillsRectanglesOnWholePixels) {
    DrawingLayer layer = DrawingLayer::create(10, 10);
    // The arguments are x, y, width, height, so columns 2 to 5 and rows 3 to 7 are filled,
    // matching the inside test below.
    layer.fillRectangle(2, 3, 4, 5, kRed);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_EQ(layer.pixelAt(x, y), inside ? kRed : kClear) << x << "," << y;
        }
    }
}

TEST(DrawingLayerTest, FillsPathTexts) {
    DrawingLayer layer = DrawingLayer::create(20, 20);
    // A right triangle with its right angle at the top left.
    ASSERT_TRUE(layer.fillPath("M 0 0 l 20 0 l -20 20 Z", kBlue));
    EXPECT_EQ(layer.pixelAt(2, 2), kBlue);
    EXPECT_EQ(layer.pixelAt(16, 2), kBlue);
    EXPECT_EQ(layer.pixelAt(17, 17), kClear);
    EXPECT_EQ(layer.pixelAt(10, 12), kClear);
    // Pixels the diagonal cuts are partly covered.
    const Rgba edge = layer.pixelAt(10, 9);
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
}

TEST(DrawingLayerTest, RefusesMalformedPathTexts) {
    // Refused in turn are an empty text, a move without its second number, a path without a
    // leading move, a bare Z, a doubled sign, an absolute L and a non-number; each must leave the
    // layer untouched.
    for (const char* text :
         {"", "M 0", "l 1 1 Z", "Z", "M 0 0 l --5 3 Z", "M 0 0 L 5 5 Z", "M 0 0 l 5 x Z"}) {
        DrawingLayer layer = DrawingLayer::create(10, 10);
        EXPECT_FALSE(layer.fillPath(text, kRed)) << text;
        EXPECT_EQ(Palette(layer).size(), 1u) << text;
    }
}

TEST(DrawingLayerTest, SetAllWritesAlphaWhereFillAllBlends) {
    DrawingLayer set = DrawingLayer::create(4, 4);
    set.fillAll(kRed);
    // setAll replaces every channel, alpha included, so the red underneath does not show through.
    set.setAll({0, 0, 255, 64});
    EXPECT_TRUE(Near(set.pixelAt(1, 1), {0, 0, 255, 64})) << set.pixelAt(1, 1);

    DrawingLayer blended = DrawingLayer::create(4, 4);
    blended.fillAll(kRed);
    // fillAll composites over what is there: blue at alpha 128 over opaque red gives red 255 ×
    // 127/255 = 127, blue 128 and alpha 255.
    blended.fillAll({0, 0, 255, 128});
    EXPECT_TRUE(Near(blended.pixelAt(1, 1), {127, 0, 128, 255})) << blended.pixelAt(1, 1);
}

TEST(DrawingLayerTest, DrawsLayersWithConstantOpacity) {
    DrawingLayer red = DrawingLayer::create(4, 4);
    red.fillAll(kRed);

    struct Case {
        int opacity;
        DrawMode mode;
        Rgba under;
        Rgba expected;
    };
    // Half opacity of opaque red over clear keeps the colour and halves the alpha; over opaque
    // blue it mixes to about 128 red and 127 blue. With opaque source and target, AllChannels
    // gives the same result as Blend.
    const Case cases[] = {
        {255, DrawMode::Blend, kClear, kRed},
        {128, DrawMode::Blend, kClear, {255, 0, 0, 128}},
        {128, DrawMode::Blend, kBlue, {128, 0, 127, 255}},
        {0, DrawMode::Blend, kBlue, kBlue},
        {300, DrawMode::Blend, kBlue, kRed}, // opacity clamps to 255
        {128, DrawMode::AllChannels, kBlue, {128, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        // The 4 × 4 red layer placed at (1,1) covers columns and rows 1 to 4, so (2,2) lies inside
        // it and (0,0) and (5,5) lie outside.
        DrawingLayer target = DrawingLayer::create(6, 6);
        target.setAll(c.under);
        target.drawLayer(red, 1, 1, c.opacity, c.mode);
        EXPECT_TRUE(Near(target.pixelAt(2, 2), c.expected))
            << c.opacity << ": " << target.pixelAt(2, 2) << " want " << c.expected;
        // Outside the drawn layer nothing changes, in either mode.
        EXPECT_EQ(target.pixelAt(0, 0), c.under);
        EXPECT_EQ(target.pixelAt(5, 5), c.under);
    }
}

TEST(DrawingLayerTest, AllChannelsModeWritesTransparencyThrough) {
    DrawingLayer hole = DrawingLayer::create(2, 2); // transparent
    DrawingLayer blended = DrawingLayer::create(2, 2);
    blended.setAll(kBlue);
    // Blending a fully transparent layer adds nothing, whereas AllChannels below replaces the blue
    // with the transparent pixels.
    blended.drawLayer(hole, 0, 0, 255, DrawMode::Blend);
    EXPECT_EQ(blended.pixelAt(0, 0), kBlue);

    DrawingLayer copied = DrawingLayer::create(2, 2);
    copied.setAll(kBlue);
    copied.drawLayer(hole, 0, 0, 255, DrawMode::AllChannels);
    EXPECT_EQ(copied.pixelAt(0, 0), kClear);
}

TEST(DrawingLayerTest, GreyscaleFilterKeepsAlpha) {
    DrawingLayer source = DrawingLayer::create(2, 1);
    source.setAll({200, 100, 50, 255});
    // The right pixel is cleared first, so that the AllChannels draw below leaves it at exactly
    // the half-alpha colour.
    source.fillRectangle(1, 0, 1, 1, kClear);
    DrawingLayer half = DrawingLayer::create(1, 1);
    half.setAll({200, 100, 50, 128});
    source.drawLayer(half, 1, 0, 255, DrawMode::AllChannels);

    DrawingLayer target = DrawingLayer::create(2, 1);
    // The final argument asks for greyscale; the opaque left pixel must stay opaque and the
    // half-alpha right pixel must keep its alpha of 128.
    target.drawLayer(source, 0, 0, 255, DrawMode::AllChannels, true);
    // (77 * 200 + 150 * 100 + 29 * 50) >> 8 = 124
    EXPECT_EQ(target.pixelAt(0, 0), (Rgba{124, 124, 124, 255}));
    EXPECT_TRUE(Near(target.pixelAt(1, 0), {124, 124, 124, 128})) << target.pixelAt(1, 0);
}

TEST(DrawingLayerTest, HandsOverStraightAlphaTopRowFirst) {
    DrawingLayer layer = DrawingLayer::create(3, 2);
    // The top row gets a half-transparent colour and the bottom row opaque blue, so both the flip
    // to bottom-up rows and the return to straight alpha show.
    layer.fillRectangle(0, 0, 3, 1, {200, 100, 50, 128}); // top row
    layer.fillRectangle(0, 1, 3, 1, kBlue);
    // The bitmap handed over is freed by Own once the test ends.
    Image bitmap = Own(layer.toFreeImage());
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

    // fromFreeImage reverses the conversion, so top row 0 again holds the half-alpha colour.
    const DrawingLayer back = DrawingLayer::fromFreeImage(bitmap.get());
    EXPECT_TRUE(Near(back.pixelAt(1, 0), {200, 100, 50, 128}));
    EXPECT_EQ(back.pixelAt(1, 1), kBlue);
}

TEST(DrawingLayerTest, MeasuresTextByFontAndMode) {
    const Font font = Arial(24);
    const TextSize wide = MeasureText("WWWWWW", font, TextMode::Plain);
    const TextSize narrow = MeasureText("iiii", font, TextMode::Plain);
    // An empty text has zero width but the full line height, as checked below.
    const TextSize empty = MeasureText("", font, TextMode::Plain);
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_GT(narrow.width, 0);
    EXPECT_EQ(empty.width, 0);
    // 24 points at 96 dpi is a 32-pixel em; the line is a little taller.
    EXPECT_GE(wide.height, 32);
    EXPECT_LE(wide.height, 42);
    EXPECT_EQ(empty.height, wide.height);
    // Plain mode measures in whole pixels, so the width equals its own int cast.
    EXPECT_EQ(wide.width, static_cast<int>(wide.width)); // whole pixels

    const TextSize vector = MeasureText("WWWWWW", font, TextMode::Vector);
    // Vector text must stay within 10% of the plain width, and doubling the font size must roughly
    // double the width.
    EXPECT_NEAR(vector.width, wide.width, 0.1 * wide.width);

    const TextSize bigger = MeasureText("WWWWWW", Arial(48), TextMode::Plain);
    EXPECT_NEAR(bigger.width, 2 * wide.width, 0.1 * wide.width);
}

TEST(DrawingLayerTest, PlainTextUsesOnlyItsTwoColours) {
    const Font font = Arial(20);
    const Rgba front{255, 255, 0, 200};
    // Both colours are semi-transparent, so any blending between them or with the clear background
    // would produce further distinct colours.
    const Rgba back{0, 0, 128, 60};
    DrawingLayer layer = DrawingLayer::create(120, 40);
    // The back colour fills a box starting at the text origin (4,4), and the glyphs are drawn over
    // it in the front colour.
    layer.writeText(4, 4, "Hello", font, front, back);
    const auto colours = Palette(layer);
    ASSERT_EQ(colours.size(), 3u); // front, back box and the untouched rest
    EXPECT_EQ(layer.pixelAt(119, 39), kClear);
    EXPECT_TRUE(Near(layer.pixelAt(4, 4), back)) << layer.pixelAt(4, 4);
    bool sawFront = false;
    for (const auto& [r, g, b, a] : colours) {
        const Rgba c{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
        sawFront = sawFront || Near(c, front);
        // Each colour found must be front, back or clear; Plain text adds no anti-aliased
        // in-between shades, unlike the Vector test below.
        EXPECT_TRUE(Near(c, front) || Near(c, back) || c == kClear) << c;
    }
    EXPECT_TRUE(sawFront);
}

TEST(DrawingLayerTest, VectorTextIsAntialiased) {
    DrawingLayer layer = DrawingLayer::create(120, 40);
    // Vector text must give both partly covered edge pixels and fully covered interior ones.
    layer.drawText(4, 4, "Hello", Arial(20), TextMode::Vector, kWhite);
    int partial = 0;
    int full = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const uint8_t a = layer.pixelAt(x, y).a;
            partial += a > 0 && a < 255;
            full += a == 255;
        }
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
}

TEST(DrawingLayerTest, UnderlineAddsALineBelowTheText) {
    // The four flags are bold, italic, underline and strikeout, as FontTest checks, so only
    // underline is set here.
    std::optional<Font> underlined = Font::load({"Arial", 20, false, false, true, false});
    ASSERT_TRUE(underlined);
    DrawingLayer plain = DrawingLayer::create(60, 40);
    DrawingLayer marked = DrawingLayer::create(60, 40);
    plain.drawText(0, 0, "ooo", Arial(20), TextMode::Plain, kWhite);
    marked.drawText(0, 0, "ooo", *underlined, TextMode::Plain, kWhite);
    int extra = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Counts pixels lit only in the underlined drawing; more than 10 shows that a line was
            // added.
            extra += marked.pixelAt(x, y).a > 0 && plain.pixelAt(x, y).a == 0;
        }
    }
    EXPECT_GT(extra, 10);
}

class PictureTest : public ::testing::Test {
protected:
    // Writes a 4 x 2 picture, left half `left`, right half `right`.
    std::string write(const std::string& name, FREE_IMAGE_FORMAT format, int bpp, Rgba left,
                      Rgba right, int flags = 0) {
        Image image = Own(FreeImage_Allocate(4, 2, bpp));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Rgba c = x < 2 ? left : right;
                // RGBQUAD stores blue, green, red, reserved in that order, so the channels are
                // swapped here; at 24 bpp the reserved byte is dropped.
                RGBQUAD quad{c.b, c.g, c.r, c.a};
                FreeImage_SetPixelColor(image.get(), x, y, &quad);
            }
        }
        const std::string path = dir / name;
        // flags go straight to FreeImage_Save, for example the JPEG quality.
        EXPECT_TRUE(FreeImage_Save(format, image.get(), path.c_str(), flags));
        return path;
    }
    test::TempDir dir;
};

TEST_F(PictureTest, LoadsPngBmpAndJpeg) {
    const DrawingLayer png = LoadPicture(write("a.png", FIF_PNG, 32, kRed, kClear));
    ASSERT_TRUE(png);
    EXPECT_EQ(png.width(), 4);
    EXPECT_EQ(png.pixelAt(0, 0), kRed);
    EXPECT_EQ(png.pixelAt(3, 1), kClear);

    const DrawingLayer bmp = LoadPicture(write("a.bmp", FIF_BMP, 24, kRed, kBlue));
    ASSERT_TRUE(bmp);
    // The BMP test reads both rows, so a picture loaded upside down would still pass; only the
    // left-right split is checked.
    EXPECT_EQ(bmp.pixelAt(0, 1), kRed);
    EXPECT_EQ(bmp.pixelAt(3, 0), kBlue);

    const DrawingLayer jpeg =
        LoadPicture(write("a.jpg", FIF_JPEG, 24, kRed, kBlue, JPEG_QUALITYSUPERB));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg.height(), 2);
    // JPEG is lossy, so only the size and the opaque alpha are checked.
    EXPECT_EQ(jpeg.pixelAt(0, 0).a, 255);
}

TEST_F(PictureTest, ThirtyTwoBitBmpWithoutAlphaIsOpaque) {
    // FreeImage writes the fourth byte as given: here 0 everywhere.
    const DrawingLayer bmp =
        LoadPicture(write("x.bmp", FIF_BMP, 32, {255, 0, 0, 0}, {0, 0, 255, 0}));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp.pixelAt(0, 0), kRed);
    EXPECT_EQ(bmp.pixelAt(3, 0), kBlue);
}

TEST_F(PictureTest, UnreadableFilesGiveNoLayer) {
    // A missing file and a file that is not a picture both give a layer that tests false.
    EXPECT_FALSE(LoadPicture(dir / "missing.png"));
    EXPECT_FALSE(LoadPicture(dir.write("text.png", "not a picture")));
}

} // namespace
} // namespace zd
