#include "engine/gif_composer.h"
#include "engine/gif_layout.h"
#include "engine/gif_loading.h"
#include "support/fixture_gifs.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Empty when the two frames are identical: both absent, or the same size,
// depth, type and bytes in every pixel (alpha included).
std::string Difference(const Bitmap& ours, const Bitmap& reference) {
    if (!ours || !reference) {
        return (!ours && !reference) ? "" : (ours ? "reference is null" : "ours is null");
    }
    FIBITMAP* a = ours.get();
    FIBITMAP* b = reference.get();
    if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) ||
        FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetBPP(a) != FreeImage_GetBPP(b) ||
        FreeImage_GetImageType(a) != FreeImage_GetImageType(b)) {
        return "size, depth or type differ";
    }
    const unsigned rowBytes = FreeImage_GetLine(a);
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y) {
        if (std::memcmp(FreeImage_GetScanLine(a, y), FreeImage_GetScanLine(b, y), rowBytes) != 0) {
            return "pixels differ in stored row " + std::to_string(y);
        }
    }
    return "";
}

// The frames compared with the reference: all of them, or for a long file
// a spread whose reference cost (each frame re-decodes those before it)
// stays small.
std::vector<int> CheckedFrames(int count) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
        if (count <= 60 || i < 8 || i % 37 == 0 || i >= count - 3) {
            frames.push_back(i);
        }
    }
    return frames;
}

TEST(GifComposerTest, EveryFixtureGivesItsFramesAndMatchesTheLibraryPlayback) {
    // The folder holds the files of the table, no more and no fewer.
    std::set<std::string> inFolder, inTable;
    for (const auto& entry : fs::directory_iterator(ZD_FIXTURES)) {
        if (entry.path().extension() == ".gif") {
            inFolder.insert(entry.path().filename().string());
        }
    }
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        inTable.insert(gif.name);
    }
    EXPECT_EQ(inFolder, inTable);

    // Frames reaching beyond the screen make the library write outside its
    // canvas, so these are checked by the clipping tests instead.
    const std::set<std::string> beyondScreen = {"pillow_test_extents.gif"};
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        const std::string path = test::FixturePath(gif);
        SCOPED_TRACE(gif.name);
        GifComposer composer(path);
        // Composed at 24 bits, the frames are those at 32 without alpha.
        GifComposer opaque(path, PixelBudgetOf(kDefaultMegapixels), 24);
        if (gif.frames == 0 && composer.pageCount() > 0) {
            // Its images are there, but none can be decoded: each fails, saying why.
            for (int index = 0; index < composer.pageCount(); ++index) {
                EXPECT_FALSE(composer.frame(index)) << "frame " << index;
                EXPECT_NE(composer.failure(), "");
            }
            continue;
        }
        ASSERT_EQ(composer.pageCount(), gif.frames);
        const GifLayout layout = ReadGifLayout(path);
        const bool compared = !(layout.readable && !layout.framesInsideScreen());
        EXPECT_EQ(compared, !beyondScreen.count(gif.name));
        const int count = composer.pageCount();
        const std::vector<int> checked = compared ? CheckedFrames(count) : std::vector<int>{};
        std::vector<Bitmap> expected;
        if (compared) {
            PlaybackGifSource reference(path);
            ASSERT_EQ(reference.pageCount(), count);
            for (int index : checked) {
                expected.push_back(reference.frame(index));
            }
        }
        for (int index = 0, next = 0; index < count; ++index) {
            Bitmap ours = composer.frame(index);
            ASSERT_TRUE(ours) << "frame " << index;
            EXPECT_EQ(FreeImage_GetWidth(ours.get()), static_cast<unsigned>(gif.width));
            EXPECT_EQ(FreeImage_GetHeight(ours.get()), static_cast<unsigned>(gif.height));
            EXPECT_EQ(Difference(Bitmap(FreeImage_Clone(opaque.view(index))),
                                 Bitmap(FreeImage_ConvertTo24Bits(ours.get()))),
                      "")
                << "frame " << index << " at 24 bits";
            if (next < static_cast<int>(checked.size()) && checked[next] == index) {
                EXPECT_EQ(Difference(ours, expected[next++]), "") << "frame " << index;
            }
        }
        // A frame asked for alone, as one selected frame is.
        for (size_t i = 0; i < checked.size(); ++i) {
            GifComposer single(path);
            EXPECT_EQ(Difference(single.frame(checked[i]), expected[i]), "")
                << "frame " << checked[i] << " alone";
            GifComposer singleOpaque(path, PixelBudgetOf(kDefaultMegapixels), 24);
            EXPECT_EQ(Difference(singleOpaque.frame(checked[i]),
                                 Bitmap(FreeImage_ConvertTo24Bits(expected[i].get()))),
                      "")
                << "frame " << checked[i] << " alone at 24 bits";
        }
        if (compared && count > 1) {
            // Going back starts over.
            EXPECT_EQ(Difference(composer.frame(0), expected[0]), "") << "frame 0 again";
        }
    }
}

// A GIF written byte by byte. The global palette is black (also the
// background), red, green, blue; each image is one palette index throughout.
struct Image {
    int left, top, width, height;
    int colour;
    bool control = true; // with a graphic control extension
    int disposal = 1;    // 1 leave, 2 background, 3 previous
};

const RGBQUAD palette[] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

std::string MakeGif(int width, int height, const std::vector<Image>& images) {
    std::string out = "GIF89a";
    auto word = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    word(width);
    word(height);
    out += "\x81";
    out += std::string(2, '\0');
    for (const RGBQUAD& entry : palette) {
        out += {static_cast<char>(entry.rgbRed), static_cast<char>(entry.rgbGreen),
                static_cast<char>(entry.rgbBlue)};
    }
    for (const Image& image : images) {
        if (image.control) {
            out += "\x21\xF9\x04";
            out += static_cast<char>(image.disposal << 2);
            out += std::string(4, '\0');
        }
        out += '\x2C';
        word(image.left);
        word(image.top);
        word(image.width);
        word(image.height);
        out += '\0';
        // 3-bit codes: a clear code before every second pixel keeps the
        // code size from growing.
        std::string data;
        int bits = 0;
        int held = 0;
        auto code = [&](int value) {
            bits |= value << held;
            held += 3;
            while (held >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                held -= 8;
            }
        };
        for (int pixel = 0; pixel < image.width * image.height; ++pixel) {
            if (pixel % 2 == 0) {
                code(4);
            }
            code(image.colour);
        }
        code(5);
        if (held > 0) {
            data += static_cast<char>(bits);
        }
        out += '\x02';
        for (size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
    return out + "\x3B";
}

// Every pixel of `frame` has the palette colour `expected(x, y)` gives (x, y
// from the top left): opaque, or for 0, the background, fully transparent
// (at 32 bits; a 24-bit frame has no alpha to check).
template <typename Colour>
void ExpectPixels(const Bitmap& frame, int width, int height, Colour expected) {
    ASSERT_TRUE(frame);
    const unsigned depth = FreeImage_GetBPP(frame.get());
    ASSERT_TRUE(depth == 32 || depth == 24) << depth;
    ASSERT_EQ(FreeImage_GetWidth(frame.get()), static_cast<unsigned>(width));
    ASSERT_EQ(FreeImage_GetHeight(frame.get()), static_cast<unsigned>(height));
    for (int y = 0; y < height; ++y) {
        const BYTE* pixel = FreeImage_GetScanLine(frame.get(), height - 1 - y);
        for (int x = 0; x < width; ++x, pixel += depth / 8) {
            const RGBQUAD want = palette[expected(x, y)];
            ASSERT_TRUE(pixel[FI_RGBA_RED] == want.rgbRed &&
                        pixel[FI_RGBA_GREEN] == want.rgbGreen &&
                        pixel[FI_RGBA_BLUE] == want.rgbBlue &&
                        (depth == 24 || pixel[FI_RGBA_ALPHA] == (expected(x, y) == 0 ? 0 : 255)))
                << "at " << x << "," << y << ", " << depth << " bits";
        }
    }
}

TEST(GifComposerTest, ClipsFramesAndTheirDisposalToTheLogicalScreen) {
    test::TempDir dir;
    const std::string path = dir.write(
        "beyond.gif", MakeGif(8, 6,
                              {
                                  {0, 0, 8, 6, 1},
                                  {6, 4, 4, 4, 2, true, 3}, // past both edges, then restored
                                  {5, 3, 4, 4, 3, true, 2}, // past both edges, then cleared
                                  {20, 1, 3, 3, 2},         // wholly outside
                              }));
    // A frame wholly outside that asks to be restored leaves nothing to
    // restore (the fuzzer found the restore walking a negative width).
    const std::string outside =
        dir.write("outside.gif",
                  MakeGif(8, 6, {{0, 0, 8, 6, 1}, {20, 1, 3, 3, 2, true, 3}, {1, 1, 2, 2, 2}}));
    auto corner = [](int x0, int y0, int inside) {
        return [=](int x, int y) { return x >= x0 && y >= y0 ? inside : 1; };
    };
    for (int depth : {32, 24}) {
        const int64_t budget = PixelBudgetOf(kDefaultMegapixels);
        GifComposer composer(path, budget, depth);
        ASSERT_EQ(composer.pageCount(), 4);
        ExpectPixels(composer.frame(0), 8, 6, corner(8, 6, 0));
        ExpectPixels(composer.frame(1), 8, 6, corner(6, 4, 2));
        ExpectPixels(composer.frame(2), 8, 6, corner(5, 3, 3));
        ExpectPixels(composer.frame(3), 8, 6, corner(5, 3, 0));
        ExpectPixels(GifComposer(path, budget, depth).frame(3), 8, 6, corner(5, 3, 0));

        GifComposer restored(outside, budget, depth);
        ExpectPixels(restored.frame(1), 8, 6, [](int, int) { return 1; });
        ExpectPixels(restored.frame(2), 8, 6,
                     [](int x, int y) { return x >= 1 && x < 3 && y >= 1 && y < 3 ? 2 : 1; });
    }
}

TEST(GifComposerTest, LeavesImagesWithoutControlExtensionInPlace) {
    test::TempDir dir;
    const std::string path = dir.write("plain.gif", MakeGif(4, 4,
                                                            {
                                                                {0, 0, 4, 4, 1, false},
                                                                {0, 0, 2, 2, 2, false},
                                                                {2, 2, 2, 2, 3, false},
                                                            }));
    GifComposer composer(path);
    ASSERT_EQ(composer.pageCount(), 3);
    ExpectPixels(composer.frame(2), 4, 4, [](int x, int y) {
        return x < 2 && y < 2 ? 2 : x >= 2 && y >= 2 ? 3 : 1;
    });
}

// A frame lost after the layout was read (the file was cut short while being
// converted, or a read failed) fails with the frame that was lost, as does a
// frame drawn over it; the frames before it and a later start over are good.
// The library's own decoder refuses no LZW data, so a lost read is how a
// frame's data goes missing in a file whose blocks are complete.
TEST(GifComposerTest, ReportsTheFrameThatCannotBeDecodedOrComposed) {
    test::TempDir dir;
    const std::string path = dir.write("cut.gif", MakeGif(40, 30,
                                                          {
                                                              {0, 0, 40, 30, 1},
                                                              {0, 0, 40, 30, 2},
                                                              {0, 0, 4, 4, 3},
                                                          }));
    const GifLayout layout = ReadGifLayout(path);
    ASSERT_EQ(layout.frames.size(), 3u);
    GifComposer inOrder(path);
    GifComposer alone(path);
    fs::resize_file(path, layout.frames[1].imageStart + 20);

    const auto first = [](int, int) { return 1; };
    ExpectPixels(inOrder.frame(0), 40, 30, first);
    EXPECT_FALSE(inOrder.frame(1));
    EXPECT_EQ(inOrder.failure(), "cannot decode frame 2: the file ends inside it");
    ExpectPixels(inOrder.frame(0), 40, 30, first);

    // Frame 3 covers only a corner of frame 2, so it needs frame 2 drawn.
    EXPECT_FALSE(alone.frame(2));
    EXPECT_EQ(alone.failure(), "cannot decode frame 2: the file ends inside it");

    // A logical screen without pixels gives no canvas to compose on.
    GifComposer empty(dir.write("empty.gif", MakeGif(0, 0, {{0, 0, 4, 4, 1}})));
    ASSERT_EQ(empty.pageCount(), 1);
    EXPECT_FALSE(empty.frame(0));
    EXPECT_EQ(empty.failure(), "cannot compose frame 1: the logical screen is 0x0");
}

TEST(GifComposerTest, ComposesFixturesWhoseFramesReachBeyondTheScreen) {
    // Two red images: one fills the 100x100 screen, the other, 100x100 at
    // (50,50), reaches beyond it. Neither has a control extension. Shown, the
    // second frame is all red, as ImageMagick's -coalesce and browsers show it.
    GifComposer extents(ZD_FIXTURES "/pillow_test_extents.gif");
    ASSERT_EQ(extents.pageCount(), 2);
    Bitmap first = extents.frame(0);
    EXPECT_EQ(Difference(extents.frame(1), first), "");
    ExpectPixels(first, 100, 100, [](int, int) { return 1; });
}

} // namespace
} // namespace zd
