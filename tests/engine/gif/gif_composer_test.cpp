#include "engine/gif/gif_composer.h"
#include "engine/gif/gif_layout.h"
#include "support/fixture_gifs.h"
#include "support/playback_gif_source.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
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

// Files made from another fixture that FreeImage refuses or reads
// otherwise, and that other readers show as the file they were made from:
// compared with that file.
const std::map<std::string, std::string> kMadeFrom = {
    {"made_codesize-9.gif", "made_codesize-8.gif"},
    {"made_codesize-10.gif", "made_codesize-8.gif"},
    {"made_codesize-11.gif", "made_codesize-8.gif"},
    {"made_hippopotamus-cut-after-data.gif", "wuffs_hippopotamus.regular.gif"},
    {"made_muybridge-cut-after-data.gif", "wuffs_muybridge.gif"},
    {"made_muybridge-screen-30x0.gif", "wuffs_muybridge.gif"},
    {"made_muybridge-stray-zeros.gif", "wuffs_muybridge.gif"},
};

// The file FreeImage's playback is asked for in place of `path`: the file
// it was made from, or the same bytes, cut after the last whole image and
// given a trailer when the blocks after it are damaged (FreeImage refuses
// such a file whole).
std::string ReferencePath(const std::string& path, const GifLayout& layout, test::TempDir& dir) {
    if (const auto made = kMadeFrom.find(fs::path(path).filename()); made != kMadeFrom.end()) {
        return std::string(ZD_FIXTURES "/") + made->second;
    }
    if (layout.damage.empty()) {
        return path;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(layout.frames.back().imageEnd);
    return dir.write("whole.gif", bytes + "\x3B");
}

// Data that end early or turn bad are drawn as far as they go; FreeImage
// paints the rest of the image with colour 0, we leave what lies under it.
// These fixtures are checked by the damaged-data tests instead.
const std::set<std::string> kDrawnShort = {"wuffs_pixel-data-not-enough.gif",
                                           "wuffs_hippopotamus.interlaced.truncated.gif"};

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
    test::TempDir dir;
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        const std::string path = test::FixturePath(gif);
        SCOPED_TRACE(gif.name);
        GifComposer composer(path);
        if (gif.frames == 0) {
            // Refused, or no frame of it can be composed.
            for (int index = 0; index < composer.pageCount(); ++index) {
                EXPECT_FALSE(composer.frame(index)) << "frame " << index;
            }
            EXPECT_NE(composer.failure().text(), "");
            continue;
        }
        // Composed at 24 bits, the frames are those at 32 without alpha.
        GifComposer opaque(path, PixelBudgetOf(kDefaultMegapixels), 24);
        ASSERT_EQ(composer.pageCount(), gif.frames);
        const GifLayout layout = ReadGifLayout(path);
        const bool compared = layout.framesInsideScreen() && !kDrawnShort.count(gif.name);
        EXPECT_EQ(compared, !beyondScreen.count(gif.name) && !kDrawnShort.count(gif.name));
        const int count = composer.pageCount();
        const std::vector<int> checked = compared ? CheckedFrames(count) : std::vector<int>{};
        std::vector<Bitmap> expected;
        if (compared) {
            PlaybackGifSource reference(ReferencePath(path, layout, dir));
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
    // Damage: the data end after `given` pixels (-1: they give them all),
    // with a code beyond the table when `badCode`, else the end code.
    int given = -1;
    bool badCode = false;
    int codeSize = 2;    // the LZW minimum code size written
    bool noData = false; // no data sub-blocks at all
    bool interlaced = false;
};

const RGBQUAD palette[] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

// `globalColours` (2 or 4) is the size of the global colour table.
std::string MakeGif(int width, int height, const std::vector<Image>& images,
                    int globalColours = 4) {
    std::string out = "GIF89a";
    auto word = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    word(width);
    word(height);
    out += globalColours == 2 ? '\x80' : '\x81';
    out += std::string(2, '\0');
    for (int i = 0; i < globalColours; ++i) {
        const RGBQUAD& entry = palette[i];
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
        out += image.interlaced ? '\x40' : '\0';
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
        const int pixels = image.given < 0 ? image.width * image.height : image.given;
        for (int pixel = 0; pixel < pixels; ++pixel) {
            if (pixel % 2 == 0) {
                code(4);
            }
            code(image.colour);
        }
        code(image.badCode ? 7 : 5);
        if (held > 0) {
            data += static_cast<char>(bits);
        }
        if (image.noData) {
            data.clear();
        }
        out += static_cast<char>(image.codeSize);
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

// Image data that end early or hold a bad code are drawn as far as they go:
// the pixels they do not reach keep what lies under them, whether the frames
// are composed in order or one is asked for alone (a full-screen frame whose
// data end early hides nothing it does not reach), at both depths.
TEST(GifComposerTest, DrawsShortDataAsFarAsTheyGoOverWhatLiesUnder) {
    test::TempDir dir;
    const std::string shortFirst =
        dir.write("short-first.gif",
                  MakeGif(4, 3, {{0, 0, 4, 3, 1, true, 1, 6}, {0, 0, 4, 3, 2, true, 1, 5}}));
    const std::string badCode = dir.write(
        "bad-code.gif",
        MakeGif(4, 3, {{0, 0, 4, 3, 1}, {0, 0, 4, 3, 3, true, 1, 9, true}, {3, 2, 1, 1, 2}}));
    // Frame 1 gives a row and a half, frame 2 over it a row and a pixel.
    const auto first = [](int x, int y) { return y == 0 || (y == 1 && x < 2) ? 1 : 0; };
    const auto second = [](int x, int y) {
        return y == 0 || (y == 1 && x == 0) ? 2 : y == 1 && x < 2 ? 1 : 0;
    };
    // Frame 2 stops at its bad code after nine pixels; frame 3 is one pixel.
    const auto third = [](int x, int y) { return y == 2 && x == 3 ? 2 : y < 2 || x == 0 ? 3 : 1; };
    for (int depth : {32, 24}) {
        const int64_t budget = PixelBudgetOf(kDefaultMegapixels);
        GifComposer inOrder(shortFirst, budget, depth);
        ExpectPixels(inOrder.frame(0), 4, 3, first);
        ExpectPixels(inOrder.frame(1), 4, 3, second);
        ExpectPixels(GifComposer(shortFirst, budget, depth).frame(1), 4, 3, second);
        EXPECT_EQ(inOrder.warnings(),
                  (std::vector<std::string>{
                      "frame 1: the image data end early; drawn as far as they go",
                      "frame 2: the image data end early; drawn as far as they go"}));

        GifComposer bad(badCode, budget, depth);
        ExpectPixels(bad.frame(2), 4, 3, third);
        EXPECT_EQ(bad.warnings(),
                  (std::vector<std::string>{"frame 2: the image data hold a bad code; drawn as far "
                                            "as they go"}));
    }

    // The fixture: one pixel of its 2x2 image decodes. FreeImage paints the
    // other three with colour 0; here they keep the background.
    const std::string path = ZD_FIXTURES "/wuffs_pixel-data-not-enough.gif";
    Bitmap reference = PlaybackGifSource(path).frame(0);
    GifComposer composer(path);
    Bitmap ours = composer.frame(0);
    ASSERT_TRUE(ours && reference);
    const auto* top = reinterpret_cast<const RGBQUAD*>(FreeImage_GetScanLine(ours.get(), 1));
    const auto* referenceTop =
        reinterpret_cast<const RGBQUAD*>(FreeImage_GetScanLine(reference.get(), 1));
    EXPECT_EQ(std::memcmp(&top[0], &referenceTop[0], 4), 0);
    RGBQUAD background{};
    FreeImage_GetBackgroundColor(ours.get(), &background);
    for (int y = 0; y < 2; ++y) {
        const auto* row = reinterpret_cast<const RGBQUAD*>(FreeImage_GetScanLine(ours.get(), y));
        for (int x = (y == 1 ? 1 : 0); x < 2; ++x) {
            EXPECT_EQ(row[x].rgbReserved, 0) << x << "," << y;
        }
    }
    EXPECT_EQ(
        composer.warnings(),
        (std::vector<std::string>{"frame 1: the image data end early; drawn as far as they go"}));
}

// A frame whose data give no pixel at all fails when asked for, with the
// reason; the frames after it are composed without it, and say so once.
TEST(GifComposerTest, FailsFramesWithoutPixelsAndComposesTheRestWithoutThem) {
    test::TempDir dir;
    struct Case {
        const char* name;
        Image broken;
        const char* reason;
    };
    const Case cases[] = {
        {"no-data", {0, 0, 2, 2, 2, true, 1, -1, false, 2, true}, "its image data hold no pixels"},
        {"code-size",
         {0, 0, 2, 2, 2, true, 1, -1, false, 12},
         "its LZW code size is 12 bits, more than 11"},
        {"bad-start", {0, 0, 2, 2, 2, true, 1, 0, true}, "its image data start with a bad code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            dir.write(std::string(c.name) + ".gif",
                      MakeGif(4, 4, {{0, 0, 4, 4, 1}, c.broken, {2, 2, 2, 2, 3}}));
        GifComposer composer(path);
        ExpectPixels(composer.frame(0), 4, 4, [](int, int) { return 1; });
        EXPECT_FALSE(composer.frame(1));
        EXPECT_EQ(composer.failure().text(), std::string("cannot decode frame 2: ") + c.reason);
        EXPECT_EQ(composer.failure().code, FailureCode::DecodeFailed);
        EXPECT_EQ(composer.failure().frame, 2);
        EXPECT_EQ(composer.failure().subject, path);
        const auto third = [](int x, int y) { return x >= 2 && y >= 2 ? 3 : 1; };
        ExpectPixels(composer.frame(2), 4, 4, third);
        ExpectPixels(GifComposer(path).frame(2), 4, 4, third);
        EXPECT_EQ(composer.warnings(),
                  std::vector<std::string>{std::string("frame 2: ") + c.reason +
                                           "; the frames after it are drawn without it"});
    }

    // A logical screen without pixels takes the frames' extent, as other
    // readers do; where they have none either, there is no canvas.
    GifComposer empty(dir.write("empty.gif", MakeGif(0, 0, {{1, 0, 3, 4, 1}})));
    ASSERT_EQ(empty.pageCount(), 1);
    ExpectPixels(empty.frame(0), 4, 4, [](int x, int) { return x == 0 ? 0 : 1; });
    EXPECT_EQ(empty.warnings(), std::vector<std::string>{"the logical screen is 0x0; the "
                                                         "frames' extent 4x4 is used"});
    GifComposer none(dir.write("none.gif", MakeGif(0, 2, {{0, 0, 0, 4, 1}})));
    ASSERT_EQ(none.pageCount(), 1);
    EXPECT_FALSE(none.frame(0));
    EXPECT_EQ(none.failure().text(), "cannot compose frame 1: the logical screen is 0x2");
    EXPECT_EQ(none.failure().frame, 1);
}

// Damage in the blocks after whole images loses only what follows them; a
// file that ends inside an image's data keeps what its bytes give; a file
// without a pixel of an image is refused as before.
TEST(GifComposerTest, KeepsTheWholeImagesBeforeDamagedBlocks) {
    test::TempDir dir;
    std::string two = MakeGif(4, 4, {{0, 0, 4, 4, 1}, {0, 0, 2, 2, 2}});
    two.pop_back(); // the trailer
    const std::string cut = MakeGif(4, 4, {{0, 0, 4, 4, 1}, {0, 0, 4, 4, 2}});
    const GifLayout cutLayout = ReadGifLayout(dir.write("cut.gif", cut));
    ASSERT_EQ(cutLayout.frames.size(), 2u);
    struct Case {
        std::string name, bytes; // no bytes: the fixture of that name
        int frames;
        std::string outcome; // the warning, or the failure of a refused file
    };
    const Case cases[] = {
        {"no-trailer.gif", two, 2, "after frame 2: the file ends before its trailer"},
        {"glued.gif", two + "\x3B", 2, ""},
        {"junk.gif", two + "\x99junk", 2,
         "after frame 2: an unknown block at byte " + std::to_string(two.size()) +
             "; the rest of the file is left out"},
        {"cut-inside.gif", cut.substr(0, cutLayout.frames[1].imageStart + 12), 1,
         "after frame 1: the file ends inside image 2; the rest of the file is left out"},
        {"cut-first.gif", cut.substr(0, cutLayout.frames[0].imageStart + 12), 0,
         "cannot read it as a GIF: the file ends inside image 1"},
        {"pillow_test_extents_transparency.gif", "", 1,
         "after frame 1: an unknown block at byte 207; the rest of the file is left out"},
        {"cut-in-data.gif", cut.substr(0, cutLayout.frames[1].imageStart + 14), 2,
         "frame 2: the file ends inside its image data; drawn as far as they go"},
        {"cut-after-data.gif", cut.substr(0, cutLayout.frames[1].imageEnd - 1), 2,
         "frame 2: the file ends inside its image data; drawn as far as they go"},
        {"wuffs_hippopotamus.interlaced.truncated.gif", "", 1,
         "frame 1: the file ends inside its image data; drawn as far as they go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.bytes.empty() ? std::string(ZD_FIXTURES "/") + c.name : dir.write(c.name, c.bytes);
        GifComposer composer(path);
        ASSERT_EQ(composer.pageCount(), c.frames);
        for (int index = 0; index < c.frames; ++index) {
            EXPECT_TRUE(composer.frame(index)) << index;
        }
        if (c.frames == 0) {
            EXPECT_EQ(composer.failure().text(), c.outcome);
            EXPECT_EQ(composer.failure().code, FailureCode::NotAGif);
            EXPECT_EQ(composer.failure().frame, 0); // the file as a whole
        } else {
            EXPECT_EQ(composer.warnings(), c.outcome.empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{c.outcome});
        }
    }
    // Two bytes of data give three pixels; the rest keeps frame 1 under it.
    ExpectPixels(GifComposer(dir / "cut-in-data.gif").frame(1), 4, 4,
                 [](int x, int y) { return y == 0 && x < 3 ? 2 : 1; });
    ExpectPixels(GifComposer(dir / "cut-after-data.gif").frame(1), 4, 4,
                 [](int, int) { return 2; });
}

// Files that other readers show as the file each was made from (the
// fixture table holds their frames against it) say what was mended.
TEST(GifComposerTest, SaysWhatItMendedInFilesOtherReadersRead) {
    const std::string cut = "the file ends inside its image data; drawn as far as they go";
    const std::map<std::string, std::vector<std::string>> cases = {
        {"made_codesize-9.gif", {}},
        {"made_codesize-10.gif", {}},
        {"made_codesize-11.gif", {}},
        {"made_hippopotamus-cut-after-data.gif", {"frame 1: " + cut}},
        {"made_muybridge-cut-after-data.gif", {"frame 15: " + cut}},
        {"made_muybridge-stray-zeros.gif",
         {"before frame 1: a stray zero byte at byte 781 skipped",
          "after frame 1: a stray zero byte at byte 1383 skipped"}},
        {"made_muybridge-screen-30x0.gif",
         {"the logical screen is 30x0; the frames' extent 30x20 is used"}},
    };
    ASSERT_EQ(cases.size(), kMadeFrom.size());
    for (const auto& [name, warnings] : cases) {
        SCOPED_TRACE(name);
        GifComposer composer(ZD_FIXTURES "/" + name);
        ASSERT_EQ(composer.pageCount(),
                  GifComposer(ZD_FIXTURES "/" + kMadeFrom.at(name)).pageCount());
        EXPECT_EQ(composer.warnings(), warnings);
    }
}

// Frames asked for out of order start from the nearest key frame, and are
// those composed in order, whatever the disposals in between.
TEST(GifComposerTest, KeyFramesGiveTheFramesComposedInOrder) {
    const std::pair<const char*, int> files[] = {{"pillow_dispose_prev.gif", 2},
                                                 {"pillow_dispose_bgnd.gif", 2},
                                                 {"wuffs_gifplayer-muybridge.gif", 32}};
    for (const auto& [name, every] : files) {
        SCOPED_TRACE(name);
        const std::string path = std::string(ZD_FIXTURES "/") + name;
        GifComposer inOrder(path);
        const int count = inOrder.pageCount();
        // Frame every - 1 shown first leaves its disposal owed in the key
        // frame after it, which frame every + 1 then needs.
        const std::vector<int> asked = {every - 1, 0,         every + 1, count - 1, 0,
                                        count / 2, count - 2, 1,         count / 3, count - 1};
        std::map<int, Bitmap> expected;
        for (int index = 0; index < count; ++index) {
            if (std::find(asked.begin(), asked.end(), index) != asked.end()) {
                expected[index] = inOrder.frame(index);
            } else {
                ASSERT_TRUE(inOrder.view(index));
            }
        }
        GifComposer keyed(path);
        keyed.keepKeyFrames(every);
        for (int index : asked) {
            EXPECT_EQ(Difference(keyed.frame(index), expected[index]), "") << "frame " << index;
        }
    }
}

// An interlaced image 2 to 4 rows high has rows in its third and fourth
// passes only; FreeImage stops after the second pass and leaves them at
// colour 0. Every row is drawn.
TEST(GifComposerTest, DrawsEveryRowOfLowInterlacedImages) {
    test::TempDir dir;
    for (int height : {2, 3, 4}) {
        Image interlaced{0, 0, 3, height, 2};
        interlaced.interlaced = true;
        const std::string path =
            dir.write("interlaced.gif", MakeGif(3, height, {{0, 0, 3, height, 1}, interlaced}));
        ExpectPixels(GifComposer(path).frame(1), 3, height, [](int, int) { return 2; });
    }
}

// A file over 4 MiB is read an image at a time rather than whole: the same
// frames; and an image lost after the layout was read (the file cut short
// while it is converted) fails with the frame, as does a frame drawn over
// it, while the frames before it and a later start over are good.
TEST(GifComposerTest, ReadsLargeFilesAnImageAtATime) {
    test::TempDir dir;
    const std::vector<Image> images = {{0, 0, 40, 30, 1}, {0, 0, 40, 30, 2}, {0, 0, 4, 4, 3}};
    const std::string small = MakeGif(40, 30, images);
    const GifLayout layout = ReadGifLayout(dir.write("small.gif", small));
    ASSERT_EQ(layout.frames.size(), 3u);
    // A comment of 4 MiB between frames 1 and 2.
    std::string comment = "\x21\xFE";
    for (int block = 0; block < (4 << 20) / 255 + 1; ++block) {
        comment += '\xFF' + std::string(255, 'c');
    }
    comment += '\0';
    std::string large = small;
    large.insert(layout.frames[1].imageStart - 8, comment); // before frame 2's control
    const std::string path = dir.write("large.gif", large);
    GifComposer whole(dir / "small.gif");
    GifComposer inOrder(path);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(Difference(inOrder.frame(index), whole.frame(index)), "") << index;
    }

    GifComposer cut(path);
    GifComposer alone(path);
    fs::resize_file(path, ReadGifLayout(path).frames[1].imageStart + 20);
    const auto first = [](int, int) { return 1; };
    ExpectPixels(cut.frame(0), 40, 30, first);
    EXPECT_FALSE(cut.frame(1));
    EXPECT_EQ(cut.failure().text(), "cannot decode frame 2: the file ends inside it");
    ExpectPixels(cut.frame(0), 40, 30, first);
    // Frame 3 covers only a corner of frame 2, so it needs frame 2 drawn.
    EXPECT_FALSE(alone.frame(2));
    EXPECT_EQ(alone.failure().text(), "cannot decode frame 2: the file ends inside it");
}

// Pixels past the colour table show the grey FreeImage's palette starts with.
TEST(GifComposerTest, MatchesTheLibraryForPixelsPastTheColourTable) {
    test::TempDir dir;
    const std::string path =
        dir.write("small-table.gif", MakeGif(4, 4, {{0, 0, 4, 4, 1}, {1, 1, 2, 2, 3}}, 2));
    PlaybackGifSource reference(path);
    GifComposer composer(path);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(Difference(composer.frame(index), reference.frame(index)), "") << index;
    }
}

TEST(GifComposerTest, ComposesFixturesWhoseFramesReachBeyondTheScreen) {
    // 27x4 pixels in a 4x13060 screen, with code size 12: its clear code
    // would need 13 bits (FreeImage decoded the literals cut to 8 bits).
    GifComposer narrow(ZD_FIXTURES "/nsgif_lzwoob.gif");
    ASSERT_EQ(narrow.pageCount(), 1);
    EXPECT_FALSE(narrow.frame(0));
    EXPECT_EQ(narrow.failure().text(),
              "cannot decode frame 1: its LZW code size is 12 bits, more than 11");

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
