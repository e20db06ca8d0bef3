/*
 * Exercises the watermark engine from placement arithmetic to finished images: anchoring and
 * fitting a mark inside an area, rotating it, blending it over an image, and splitting, measuring
 * and rendering text marks. It also covers building font requests from style codes and drawing
 * picture marks read from files. The WatermarkTest fixture owns a ConversionJob with default
 * conversion settings and binds references to its watermark and frame settings, so each test edits
 * the same settings that DrawWatermark later reads. A font must be loaded into the job with
 * loadFont before any text is rendered. Results are checked mostly by the bounding box of one
 * colour, found with Find, or by exact pixel equality.
 */
#include "engine/watermark.h"

#include "engine/image/watermark_image.h"
#include "engine/image/watermark_placement.h"
#include "engine/image/watermark_text.h"
#include "platform/drawing_layer.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <ostream>
#include <string>
#include <vector>

namespace zd {
namespace {

using namespace test;

// A placement at anchor `position`, `x` and `y` off its edges.
WatermarkPlacement Placed(int position, int x, int y, int boundary, int rotation) {
    WatermarkPlacement at;
    // Narrowed to int8_t; the out-of-range positions 9 and -1 used below still fit.
    at.position = static_cast<int8_t>(position);
    at.xOffset = x;
    at.yOffset = y;
    at.boundary = static_cast<int8_t>(boundary);
    at.rotation = rotation;
    return at;
}

// The bounding box of the pixels of `image` that are `colour`.
struct Box {
    // These starting values are the box of no pixels, so Box{} is exactly what Find returns when
    // nothing matches; tests use it to assert a colour is absent.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right, bottom exclusive
    // The defaulted comparison lets EXPECT_EQ compare boxes, and the stream operator below prints
    // them as a half-open range when a check fails.
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << ")";
}
// Each match widens the box, with right and bottom set one past the pixel; a lone match at (3, 4)
// gives [3,4 - 4,5).
Box Find(const Bitmap& image, Colour colour) {
    Box box;
    for (int y = 0; y < Height(image); ++y) {
        for (int x = 0; x < Width(image); ++x) {
            if (At(image, x, y) == colour) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// Only after width, height and bit depth agree are rows compared, so b is known to have the same
// line length as a.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (Width(a) != Width(b) || Height(a) != Height(b) ||
        FreeImage_GetBPP(a.get()) != FreeImage_GetBPP(b.get())) {
        return false;
    }
    // Each row is compared over the FreeImage_GetLine byte width of a, so alignment padding past
    // the pixels is ignored.
    const unsigned bytes = FreeImage_GetLine(a.get());
    for (int y = 0; y < Height(a); ++y) {
        if (std::memcmp(FreeImage_GetScanLine(a.get(), y), FreeImage_GetScanLine(b.get(), y),
                        bytes) != 0) {
            return false;
        }
    }
    return true;
}

class WatermarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Conversion settings start from the defaults; the font is fixed so loadFont can find an
        // installed family.
        run.settings = DefaultSettings(true).conversion;
        watermark.font = "Arial";
        watermark.fontSize = 14;
    }
    // Loads the font of the watermark settings as a run does.
    bool loadFont() {
        // The loaded font is kept in the job, where DrawWatermark looks for it; font()
        // dereferences it unchecked, so call it only after this returned true.
        run.watermarkFont = Font::load(WatermarkFontRequest(watermark));
        return run.watermarkFont.has_value();
    }
    const Font& font() const { return *run.watermarkFont; }

    ConversionJob run;
    // Declared after run, so these references bind to members that already exist.
    WatermarkSettings& watermark = run.settings.watermark;
    FrameSettings& frame = run.settings.frame;
};

// --- placement -------------------------------------------------------------

TEST_F(WatermarkTest, AnchorsPlaceAMarkOnTheArea) {
    // Expected points for anchors 0 to 8 follow 10 + n * 260 across and 10 + n * 220 down: right
    // is 640 - 100 - 10 = 530, bottom 480 - 20 - 10 = 450, centre (640 - 100) / 2 = 270. Positions
    // outside 0..8 give the origin.
    struct Case {
        int position;
        WatermarkPoint at;
    };
    // A 100 x 20 mark with offsets 10, 10 on 640 x 480.
    const Case cases[] = {
        {0, {10, 10}},   {1, {270, 10}},  {2, {530, 10}}, {3, {10, 230}},
        {4, {270, 230}}, {5, {530, 230}}, {6, {10, 450}}, {7, {270, 450}},
        {8, {530, 450}}, {9, {0, 0}},     {-1, {0, 0}},
    };
    const WatermarkArea image{0, 0, 640, 480};
    for (const Case& c : cases) {
        const WatermarkPlacement layout = Placed(c.position, 10, 10, 0, 0);
        EXPECT_EQ(PlaceWatermark(layout, image, 100, 20), c.at) << c.position;
    }
    // Centred coordinates halve toward zero and ignore the offset.
    const WatermarkPlacement centre = Placed(4, 33, 77, 0, 0);
    // (101 - 20) / 2 = 40.5 becomes 40 and (51 - 20) / 2 = 15.5 becomes 15; the offsets 33 and 77
    // play no part.
    EXPECT_EQ(PlaceWatermark(centre, {0, 0, 101, 51}, 20, 20), (WatermarkPoint{40, 15}));
}

TEST_F(WatermarkTest, BoundaryOneKeepsTheMarkInsideADrawnFrame) {
    // A 20-pixel frame on every side shrinks 640 x 480 to a 600 x 440 area at (20, 20) when both
    // the frame is drawn and the boundary is 1; bottom right is then 20 + 600 - 100 - 10 = 510 and
    // 20 + 440 - 20 - 10 = 430.
    frame.solidLeft = frame.solidRight = frame.solidTop = frame.solidBottom = 20;
    struct Case {
        int doFrame;
        int boundary;
        WatermarkArea area;
        WatermarkPoint at;
    };
    const Case cases[] = {
        {1, 1, {20, 20, 600, 440}, {510, 430}},
        {1, 0, {0, 0, 640, 480}, {530, 450}},
        {0, 1, {0, 0, 640, 480}, {530, 450}},
    };
    for (const Case& c : cases) {
        frame.doFrame = static_cast<int8_t>(c.doFrame);
        const WatermarkPlacement layout = Placed(8, 10, 10, c.boundary, 0);
        const WatermarkArea area = PlacementArea(layout, frame, 640, 480);
        EXPECT_EQ(area, c.area) << c.doFrame << "/" << c.boundary;
        EXPECT_EQ(PlaceWatermark(layout, area, 100, 20), c.at) << c.doFrame << "/" << c.boundary;
    }
}

TEST_F(WatermarkTest, MarksAreCutToTheRoomBesideTheirOffsets) {
    struct Case {
        int width, height, xOffset, yOffset;
        ImageSize fitted;
    };
    // Width is capped at 200 minus the x offset and height at 100 minus the y offset, so 300
    // becomes 190 and 95 becomes 90; with x offset 200 the width falls to 0.
    const Case cases[] = {
        {300, 20, 10, 10, {190, 20}}, // 200 x 100 area
        {100, 95, 10, 10, {100, 90}},
        {190, 90, 10, 10, {190, 90}},
        {50, 20, 200, 10, {0, 20}}, // no room at all
    };
    for (const Case& c : cases) {
        const WatermarkPlacement layout = Placed(0, c.xOffset, c.yOffset, 0, 0);
        EXPECT_EQ(FitWatermarkSize(layout, {0, 0, 200, 100}, c.width, c.height), c.fitted)
            << c.width << "x" << c.height;
    }
}

TEST_F(WatermarkTest, RotationTurnsTheMarkBeforePlacement) {
    // Quarter turns of 90 and 270 swap the 100 x 20 mark to 20 x 100.
    for (const int angle : {90, 270}) {
        Bitmap mark = RotateWatermark(Solid(100, 20, 32, kRed), angle);
        ASSERT_TRUE(mark);
        EXPECT_EQ(Width(mark), 20) << angle;
        EXPECT_EQ(Height(mark), 100) << angle;
    }
    // These angles are expected to keep the original 100-pixel width.
    for (const int angle : {0, 360, -90}) {
        EXPECT_EQ(Width(RotateWatermark(Solid(100, 20, 32, kRed), angle)), 100) << angle;
    }

    // The turned 20 x 100 mark lands bottom right at 640 - 20 - 10 = 610 and 480 - 100 - 10 = 370.
    Bitmap image = OverlayWatermark(Solid(640, 480, 24, kWhite), Solid(100, 20, 32, kRed),
                                    Placed(8, 10, 10, 0, 90), frame);
    EXPECT_EQ(Find(image, kRed), (Box{610, 370, 630, 470}));
}

// --- overlay ---------------------------------------------------------------

TEST_F(WatermarkTest, OverlayPutsTheMarkWhereItBelongs) {
    struct Case {
        const char* what;
        int imageWidth, imageHeight, markWidth, markHeight;
        WatermarkPlacement layout;
        Box red;
    };
    // The cropped case draws the 300-pixel mark from x 10 up to the image's right edge at 200.
    // Over the edge, a 60 x 20 mark at (-50, -5) covers x -50..10 and y -5..15, leaving [0,0 -
    // 10,15) visible.
    const Case cases[] = {
        {"bottom right", 640, 480, 100, 20, Placed(8, 10, 10, 0, 0), {530, 450, 630, 470}},
        {"cropped", 200, 100, 300, 20, Placed(0, 10, 10, 0, 0), {10, 10, 200, 30}},
        {"centred", 640, 480, 100, 20, Placed(4, 50, 50, 0, 0), {270, 230, 370, 250}},
        // Negative offsets push the mark over the edge; the rest is drawn.
        {"over the edge", 200, 100, 60, 20, Placed(0, -50, -5, 0, 0), {0, 0, 10, 15}},
    };
    for (const Case& c : cases) {
        Bitmap image =
            OverlayWatermark(Solid(c.imageWidth, c.imageHeight, 24, kWhite),
                             Solid(c.markWidth, c.markHeight, 32, kRed), c.layout, frame);
        ASSERT_TRUE(image) << c.what;
        // The result keeps the base image's size and 24-bit depth though the mark is 32-bit.
        EXPECT_EQ(Width(image), c.imageWidth) << c.what;
        EXPECT_EQ(FreeImage_GetBPP(image.get()), 24u) << c.what;
        EXPECT_EQ(Find(image, kRed), c.red) << c.what;
        // White still reaching all four edges shows the mark covered no corner and the image was
        // not resized.
        const Box white = Find(image, kWhite);
        EXPECT_EQ(white, (Box{0, 0, c.imageWidth, c.imageHeight})) << c.what;
    }
}

TEST_F(WatermarkTest, AMarkWithoutRoomLeavesTheImage) {
    // An x offset equal to the image width leaves zero width for the mark; the image comes back
    // unchanged rather than null.
    Bitmap image = OverlayWatermark(Solid(200, 100, 24, kWhite), Solid(50, 20, 32, kRed),
                                    Placed(0, 200, 10, 0, 0), frame);
    ASSERT_TRUE(image);
    EXPECT_EQ(Find(image, kWhite), (Box{0, 0, 200, 100}));
    EXPECT_EQ(Find(image, kRed), Box{});
}

TEST_F(WatermarkTest, OverlayBlendsByTheMarksAlpha) {
    // A blue mark at alpha 128 over white keeps blue at 255 and brings red to about 255 * (255 -
    // 128) / 255 = 127; (15, 15) lies outside the 10 x 10 mark.
    Bitmap image = OverlayWatermark(Solid(40, 30, 24, kWhite), Solid(10, 10, 32, kBlue, 128),
                                    Placed(0, 0, 0, 0, 0), frame);
    const Colour c = At(image, 5, 5);
    EXPECT_NEAR(c.r, 127, 1);
    EXPECT_NEAR(c.b, 255, 1);
    EXPECT_EQ(At(image, 15, 15), kWhite);
}

// --- text ------------------------------------------------------------------

TEST_F(WatermarkTest, TextSplitsAtEveryLineMarkInAnyCase) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // The %EOL% mark matches in any letter case, a lone mark yields two empty lines, and a percent
    // sign not closing a full mark stays literal text.
    const Case cases[] = {
        {"one line", {"one line"}},           {"Top%EOL%Bottom", {"Top", "Bottom"}},
        {"a%Eol%b%eOL%C", {"a", "b", "C"}},   {"%eol%", {"", ""}},
        {"100% sure%eol", {"100% sure%eol"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WatermarkLines(c.text), c.lines) << c.text;
    }
}

TEST_F(WatermarkTest, LinesAlignInsideTheBox) {
    struct Case {
        int alignment, box, line, padding, x;
    };
    // Alignment 0 gives the padding, 1 centres as (100 - 40) / 2 = 30, 2 gives 100 - 40 - 5 = 55
    // from the right, and 3 yields 0.
    const Case cases[] = {
        {0, 100, 40, 5, 5},  {1, 100, 40, 5, 30}, {1, 11, 2, 0, 5}, // 4.5 rounds up
        {2, 100, 40, 5, 55}, {3, 100, 40, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineX(c.alignment, c.box, c.line, c.padding), c.x) << c.alignment;
    }
}

TEST_F(WatermarkTest, TwoLineBoxAddsLeadingAndPadding) {
    ASSERT_TRUE(loadFont());
    const Font& font = this->font();
    watermark.fontLeading = 4;
    watermark.textPadding = 5;
    const std::string text = "Wide first line%EOL%short";
    const TextSize first = MeasureText("Wide first line", font, TextMode::Plain);
    const TextSize second = MeasureText("short", font, TextMode::Plain);
    // The box is the widest line plus padding on both sides; each further line adds its height
    // plus the leading, and line height is at least 10.
    const int widest = static_cast<int>(std::max(first.width, second.width));
    const int line = static_cast<int>(std::max({first.height, second.height, 10.0}));

    const TextBox box = MeasureTextBox(WatermarkLines(text), font, 4, 5);
    EXPECT_EQ(box.width, widest + 10);
    EXPECT_EQ(box.height, line + (line + 4) + 10);
    // Both antialiasing modes must produce a 32-bit mark of exactly the measured box.
    for (const int antialiasing : {0, 1}) {
        watermark.textAntialiasing = static_cast<int8_t>(antialiasing);
        Bitmap mark = RenderTextWatermark(text, font, watermark);
        ASSERT_TRUE(mark);
        EXPECT_EQ(Width(mark), box.width);
        EXPECT_EQ(Height(mark), box.height);
        EXPECT_EQ(FreeImage_GetBPP(mark.get()), 32u);
    }
}

TEST_F(WatermarkTest, SingleLineBoxIsTheTextSizeEvenBelowTenPixels) {
    ASSERT_TRUE(loadFont());
    const Font& font = this->font();
    const TextSize dot = MeasureText(".", font, TextMode::Plain);
    ASSERT_LT(dot.width, 10);
    // With one line the box is the text size plus 2 * 3 padding and the leading of 4 adds nothing.
    const TextBox box = MeasureTextBox({"."}, font, 4, 3);
    EXPECT_EQ(box.width, static_cast<int>(dot.width) + 6);
    EXPECT_EQ(box.height, static_cast<int>(dot.height) + 6);
    // The ten-pixel minimum applies to several lines only.
    const TextBox two = MeasureTextBox({".", "."}, font, 0, 0);
    EXPECT_EQ(two.width, 10);
}

TEST_F(WatermarkTest, PlainTextSitsOnItsBackBox) {
    ASSERT_TRUE(loadFont());
    // Without antialiasing no glyph edge is blended, so every pixel must be exactly one of the two
    // opaque colours.
    watermark.textAntialiasing = 0;
    watermark.fontColor = "FFFF00";
    watermark.textOpacity = 255;
    watermark.backColor = "0000FF";
    watermark.backOpacity = 255;
    watermark.textPadding = 4;
    Bitmap mark = RenderTextWatermark("Marvost", font(), watermark);
    ASSERT_TRUE(mark);
    // Only the two colours, fully opaque: the padding is back colour, the
    // glyphs the text colour.
    const Colour yellow{255, 255, 0};
    int front = 0;
    for (int y = 0; y < Height(mark); ++y) {
        for (int x = 0; x < Width(mark); ++x) {
            const Colour c = At(mark, x, y);
            front += c == yellow;
            ASSERT_TRUE(c == yellow || c == kBlue) << c;
        }
    }
    // More than 20 text pixels shows glyphs were drawn; (1, 1) lies in the 4-pixel padding and so
    // shows the back colour.
    EXPECT_GT(front, 20);
    EXPECT_EQ(At(mark, 1, 1), kBlue);
}

TEST_F(WatermarkTest, OpacitiesFadeTextAndBox) {
    ASSERT_TRUE(loadFont());
    watermark.fontColor = "FFFFFF";
    watermark.backColor = "FF0000";
    watermark.textOpacity = 200;
    watermark.backOpacity = 64;
    watermark.textPadding = 6;
    for (const int antialiasing : {0, 1}) {
        watermark.textAntialiasing = static_cast<int8_t>(antialiasing);
        Bitmap mark = RenderTextWatermark("Hi", font(), watermark);
        ASSERT_TRUE(mark);
        RGBQUAD corner{};
        // (1, 1) is inside the 6-pixel padding, so it holds the back colour at the back opacity.
        FreeImage_GetPixelColor(mark.get(), 1, 1, &corner);
        EXPECT_EQ(corner.rgbRed, 255) << antialiasing;
        EXPECT_NEAR(corner.rgbReserved, 64, 1) << antialiasing;
        int maxAlpha = 0;
        for (int y = 0; y < Height(mark); ++y) {
            for (int x = 0; x < Width(mark); ++x) {
                RGBQUAD q{};
                FreeImage_GetPixelColor(mark.get(), x, y, &q);
                maxAlpha = std::max(maxAlpha, static_cast<int>(q.rgbReserved));
            }
        }
        // Text at 200 over the box at 64: 200 + 64 * (255 - 200) / 255.
        const int expected = antialiasing ? 214 : 200;
        EXPECT_NEAR(maxAlpha, expected, 1) << antialiasing;
    }
}

TEST_F(WatermarkTest, TextShowsTheVariablesOfTheImageBeingWritten) {
    watermark.doWatermark = kTextWatermark;
    // The %width% and %height% variables are filled from the file job, so the text becomes
    // "640x480".
    watermark.text = "%width%x%height%";
    watermark.fontColor = "FF0000";
    watermark.textOpacity = 255;
    watermark.backOpacity = 1;
    FileJob job;
    job.width = 640;
    job.height = 480;

    // Without its font the mark cannot be drawn, and the image is lost
    // rather than written without it.
    EXPECT_FALSE(DrawWatermark(Solid(640, 480, 32, kWhite), run, job));

    ASSERT_TRUE(loadFont());
    Bitmap drawn = DrawWatermark(Solid(640, 480, 24, kWhite), run, job);
    // The expected image is built by hand from the rendered text, the text placement and the
    // frame; DrawWatermark must match it pixel for pixel.
    Bitmap expected = OverlayWatermark(Solid(640, 480, 24, kWhite),
                                       RenderTextWatermark("640x480", font(), watermark),
                                       PlacementOf(watermark, kTextWatermark), frame);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(SamePixels(drawn, expected));
    // The default text placement is expected to keep the red text in the bottom-right corner, at
    // least 10 pixels from the right and bottom edges.
    const Box red = Find(drawn, kRed);
    EXPECT_GT(red.left, 500);
    EXPECT_LE(red.right, 630);
    EXPECT_LE(red.bottom, 470);
}

TEST_F(WatermarkTest, WorkersDrawTheSameTextAtOnce) {
    ASSERT_TRUE(loadFont());
    watermark.textAntialiasing = 1;
    // Antialiasing and a 30-degree turn are set so the concurrent renders exercise blending and
    // rotation too.
    watermark.textPlacement.rotation = 30;
    const Font& font = this->font();
    auto render = [&] {
        return OverlayWatermark(Solid(320, 200, 24, kWhite),
                                RenderTextWatermark("Side by side%eol%2026", font, watermark),
                                PlacementOf(watermark, kTextWatermark), frame);
    };
    const Bitmap alone = render();
    std::vector<std::future<Bitmap>> workers;
    // Four renders run at once on the same font and settings; each must equal the single-threaded
    // result.
    for (int i = 0; i < 4; ++i) {
        workers.push_back(std::async(std::launch::async, render));
    }
    for (auto& worker : workers) {
        EXPECT_TRUE(SamePixels(worker.get(), alone));
    }
}

TEST_F(WatermarkTest, FontFollowsStyleAndEffectCodes) {
    struct Case {
        int style, effect;
        bool bold, italic, underline, strikeout;
    };
    // Style 1 is bold, 2 italic, 3 both and 4 neither; effect 1 is underline, 2 strikeout and 3
    // neither.
    const Case cases[] = {
        {0, 0, false, false, false, false}, {1, 1, true, false, true, false},
        {2, 2, false, true, false, true},   {3, 0, true, true, false, false},
        {4, 3, false, false, false, false},
    };
    for (const Case& c : cases) {
        watermark.fontStyle = static_cast<int8_t>(c.style);
        watermark.fontEffect = static_cast<int8_t>(c.effect);
        const FontRequest request = WatermarkFontRequest(watermark);
        EXPECT_EQ(request.bold, c.bold) << c.style;
        EXPECT_EQ(request.italic, c.italic) << c.style;
        EXPECT_EQ(request.underline, c.underline) << c.effect;
        EXPECT_EQ(request.strikeout, c.strikeout) << c.effect;
    }
    // An unknown family makes the font load fail, so loadFont returns false.
    watermark.font = "NoSuchFontFamily";
    EXPECT_FALSE(loadFont());
}

// --- picture ---------------------------------------------------------------

class ImageWatermarkTest : public WatermarkTest {
protected:
    void SetUp() override {
        WatermarkTest::SetUp();
        // Picture marks go to the top-left anchor, 10 pixels in from each edge, at full opacity.
        watermark.doWatermark = kImageWatermark;
        watermark.imagePlacement.position = 0;
        watermark.imagePlacement.xOffset = 10;
        watermark.imagePlacement.yOffset = 10;
        watermark.imageOpacity = 255;
    }
    // A 20 x 10 picture: the left half `left`, the right half `right`.
    std::string picture(const std::string& name, FREE_IMAGE_FORMAT format, int bpp, Colour left,
                        Colour right, int rightAlpha = 255) {
        // The right half's alpha only survives in 32-bit formats; a 24-bit BMP drops it. The file
        // is saved in the temp dir and becomes watermark.image.
        Bitmap picture = Solid(20, 10, bpp, left);
        for (int y = 0; y < 10; ++y) {
            for (int x = 10; x < 20; ++x) {
                RGBQUAD q{static_cast<BYTE>(right.b), static_cast<BYTE>(right.g),
                          static_cast<BYTE>(right.r), static_cast<BYTE>(rightAlpha)};
                FreeImage_SetPixelColor(picture.get(), x, y, &q);
            }
        }
        watermark.image = dir / name;
        EXPECT_TRUE(FreeImage_Save(format, picture.get(), watermark.image.c_str(), 0));
        return watermark.image;
    }
    // Draws the picture as a run does: read once, then laid over each image.
    Bitmap draw() {
        // The picture is read into the job first, and DrawWatermark then lays it over a 100 x 50
        // white image with an empty file job.
        run.watermarkPicture = RenderImageWatermark(watermark);
        return DrawWatermark(Solid(100, 50, 24, kWhite), run, FileJob{});
    }
    test::TempDir dir;
};

TEST_F(ImageWatermarkTest, OpaquePictureReplacesItsRectangle) {
    picture("mark.bmp", FIF_BMP, 24, kRed, kBlue);
    Bitmap image = draw();
    // The 20 x 10 picture at (10, 10) splits into red over x 10..20 and blue over x 20..30.
    EXPECT_EQ(Find(image, kRed), (Box{10, 10, 20, 20}));
    EXPECT_EQ(Find(image, kBlue), (Box{20, 10, 30, 20}));
}

TEST_F(ImageWatermarkTest, TransparentPartsOfAPngKeepTheImage) {
    picture("mark.png", FIF_PNG, 32, kRed, kBlue, 0);
    Bitmap image = draw();
    EXPECT_EQ(Find(image, kRed), (Box{10, 10, 20, 20}));
    EXPECT_EQ(Find(image, kBlue), Box{});
    EXPECT_EQ(At(image, 25, 15), kWhite);
}

TEST_F(ImageWatermarkTest, OpacityMakesAnyPictureSeeThrough) {
    watermark.imageOpacity = 128;
    // Each pass rewrites watermark.image, so draw reads the picture written just before it.
    for (const auto& [name, format] : {std::pair{"mark.bmp", FIF_BMP}, {"mark.png", FIF_PNG}}) {
        picture(name, format, format == FIF_PNG ? 32 : 24, kRed, kRed);
        // Red at opacity 128 over white keeps red at 255 and brings green and blue to about 127.
        const Colour c = At(draw(), 15, 15);
        EXPECT_NEAR(c.r, 255, 1) << name;
        EXPECT_NEAR(c.g, 127, 1) << name;
        EXPECT_EQ(c.g, c.b) << name;
    }
}

TEST_F(ImageWatermarkTest, GreyscaleTurnsThePictureGrey) {
    watermark.imageGreyscale = 1;
    picture("mark.png", FIF_PNG, 32, kRed, kBlue, 0);
    Bitmap image = draw();
    // Red at 255 weighted by 77/256 gives a grey of 76; the transparent half still shows the white
    // image.
    const int g = (77 * 255) >> 8; // red
    EXPECT_EQ(At(image, 15, 15), (Colour{g, g, g}));
    EXPECT_EQ(At(image, 25, 15), kWhite);
}

TEST_F(ImageWatermarkTest, UnreadablePictureFailsTheImage) {
    // Bytes that no format can decode make draw return null rather than an image without its mark.
    watermark.image = dir.write("mark.png", "not a picture");
    EXPECT_FALSE(draw());
}

} // namespace
} // namespace zd
