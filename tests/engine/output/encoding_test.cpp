/*
 * Tests the output stage: SaveFlagsFor turns output settings into library save flags, and
 * AutomaticDepth and ChooseOutputDepth pick a bit depth. ConvertToTargetDepth brings a frame to
 * that depth, and EncodeInto and EncodeToMemory encode it with EncoderParameters. The source is an
 * 8x8 test image of four solid quadrants, read back at each quadrant's centre. SaveBitmap mirrors
 * the worker's order: encode fully in memory first, then replace the file with
 * WriteFileAtomically. With that order, a failed encode or write leaves the folder as it was,
 * which the temporary-folder fixture checks by listing entries.
 */
#include "engine/job/encoder_parameters.h"
#include "engine/output/encoding.h"
#include "platform/atomic_file.h"

#include "settings/conversion_settings.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Four solid quadrants: red, green, blue and white, 8x8 pixels.
const RGBQUAD kQuadrantColours[4] = {
    {0, 0, 255, 255},     // red (BGRA order)
    {0, 255, 0, 255},     // green
    {255, 0, 0, 255},     // blue
    {255, 255, 255, 255}, // white
};
// Side of the quadrant image; even, so each quadrant is 4x4.
constexpr unsigned kSide = 8;

// Centre pixel of quadrant q: 0 bottom left, 1 bottom right, 2 top left, 3 top right.
unsigned QuadX(int q) {
    // Column half times 4, plus 2 to reach the quadrant's middle: q = 3 gives 1 × 4 + 2 = 6.
    return (q % 2) * kSide / 2 + kSide / 4;
}
unsigned QuadY(int q) {
    // Row half from q / 2: q = 2 gives 1 × 4 + 2 = 6, in the top half.
    return (q / 2) * kSide / 2 + kSide / 4;
}

Bitmap Quadrants(int bpp = 32) {
    Bitmap image(FreeImage_Allocate(kSide, kSide, bpp));
    for (unsigned y = 0; y < kSide; ++y) {
        for (unsigned x = 0; x < kSide; ++x) {
            // Rows at y >= 4 add 2 and columns at x >= 4 add 1, matching the QuadX/QuadY numbering
            // with y = 0 at the bottom.
            const int q = (y >= kSide / 2 ? 2 : 0) + (x >= kSide / 2 ? 1 : 0);
            RGBQUAD colour = kQuadrantColours[q];
            FreeImage_SetPixelColor(image.get(), x, y, &colour);
        }
    }
    return image;
}

Bitmap Quadrants48() {
    Bitmap quadrants = Quadrants();
    // A 48-bit version made from the 32-bit quadrants, used to test conversions that need a 24-bit
    // step first.
    return Bitmap(FreeImage_ConvertToRGB16(quadrants.get()));
}

// The colour at (x, y) of a palette image.
RGBQUAD PaletteColour(const Bitmap& image, unsigned x, unsigned y) {
    // Left 0 if the lookup fails, so the palette is always indexed in range.
    BYTE index = 0;
    FreeImage_GetPixelIndex(image.get(), x, y, &index);
    return FreeImage_GetPalette(image.get())[index];
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    // Directory order is unspecified, so callers comparing more than one name sort first.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(EncodingSettingsTest, SaveFlagsFollowTheOutputSettings) {
    struct Case {
        const char* type;
        void (*set)(OutputSettings&);
        int32_t flags;
    };
    // Each case sets only the fields it needs on default OutputSettings, and the whole flag word
    // must match.
    const Case cases[] = {
        // jpg: quality OR chroma subsampling OR mode.
        {"jpg", [](OutputSettings& o) { o.jpgQuality = 95, o.jpgChroma = 2, o.jpgSaveAs = 3; },
         0x605F},
        {"jpg", [](OutputSettings& o) { o.jpgQuality = 100, o.jpgChroma = 0, o.jpgSaveAs = 0; },
         0x10064},
        {"jpg", [](OutputSettings& o) { o.jpgQuality = 75, o.jpgChroma = 1, o.jpgSaveAs = 1; },
         75 | 0x8000 | 0x40000},
        {"jpg", [](OutputSettings& o) { o.jpgQuality = 50, o.jpgChroma = 3, o.jpgSaveAs = 2; },
         50 | 0x1000 | 0x20000},
        {"jpg", [](OutputSettings& o) { o.jpgQuality = 80, o.jpgChroma = 4, o.jpgSaveAs = -1; },
         80},
        // A quality outside 1..100 is held there instead of spilling into
        // the other flag bits.
        {"jpg", [](OutputSettings& o) { o.jpgQuality = -1; }, 1 | 0x10000},
        {"jpg", [](OutputSettings& o) { o.jpgQuality = 0x2080; }, 100 | 0x10000},
        // png: zlib level, then interlacing.
        {"png", [](OutputSettings& o) { o.pngCompression = 0; }, 0x100},
        {"png", [](OutputSettings& o) { o.pngCompression = 1, o.pngInterlaced = 1; }, 0x201},
        {"png", [](OutputSettings& o) { o.pngCompression = 2; }, 6},
        {"png", [](OutputSettings& o) { o.pngCompression = 3, o.pngInterlaced = 1; }, 0x209},
        {"png", [](OutputSettings& o) { o.pngCompression = 4, o.pngInterlaced = 1; }, 0x200},
        // tiff: compression, then CMYK for colour model 1 only.
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 0; }, 0x800},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 1; }, 0x1000},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 2; }, 0x2000},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 3; }, 0x100},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 4; }, 0x200},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 5; }, 0x400},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 6, o.tiffColorModel = 1; }, 0x4001},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 7, o.tiffColorModel = 2; }, 0x8000},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 8; }, 0x10000},
        {"tiff", [](OutputSettings& o) { o.tiffCompression = 9, o.tiffColorModel = 1; }, 1},
        // exr
        {"exr", [](OutputSettings& o) { o.exrCompression = 0; }, 0x2},
        {"exr", [](OutputSettings& o) { o.exrCompression = 1; }, 0x4},
        {"exr", [](OutputSettings& o) { o.exrCompression = 2; }, 0x8},
        {"exr", [](OutputSettings& o) { o.exrCompression = 3; }, 0x10},
        {"exr", [](OutputSettings& o) { o.exrCompression = 4; }, 0x20},
        {"exr", [](OutputSettings& o) { o.exrCompression = 5; }, 0},
        // RLE for bmp and tga.
        {"bmp", [](OutputSettings& o) { o.bmpCompression = 0, o.bmpColorTable = 1; }, 0},
        {"bmp", [](OutputSettings& o) { o.bmpCompression = 1; }, 1},
        {"bmp", [](OutputSettings& o) { o.bmpCompression = 2; }, 0},
        {"tga", [](OutputSettings& o) { o.tgaCompression = 0; }, 0},
        {"tga", [](OutputSettings& o) { o.tgaCompression = 1; }, 2},
        // Constants, and types without encoder options, whatever is set.
        {"jxr", [](OutputSettings& o) { o.jpgQuality = 95, o.pngCompression = 3; }, 0x64},
        {"webp", [](OutputSettings& o) { o.jpgQuality = 95, o.pngCompression = 3; }, 0x100},
        {"gif", [](OutputSettings& o) { o.jpgQuality = 95, o.pngCompression = 3; }, 0},
        {"dds", [](OutputSettings& o) { o.jpgQuality = 95, o.pngCompression = 3; }, 0},
        {"JPG", [](OutputSettings& o) { o.jpgQuality = 95, o.pngCompression = 3; }, 0},
        {"", [](OutputSettings& o) { o.jpgQuality = 95, o.pngCompression = 3; }, 0},
    };
    for (const Case& c : cases) {
        OutputSettings output;
        c.set(output);
        EXPECT_EQ(SaveFlagsFor(output, c.type), c.flags)
            << c.type << " expected 0x" << std::hex << c.flags;
    }
}

TEST(AutomaticDepthTest, FirstListedDepthAtLeastTheLoadedOne) {
    struct Case {
        const char* type;
        int loaded;
        int32_t depth;
    };
    // Most rows give a 32-bit decoded frame, as GIF frames are. Types without a depth list give 0,
    // and lower decoded depths pick the first listed depth not below them: png at 16 gives 24, jpg
    // at 1 gives 8.
    const Case cases[] = {
        // GIF frames decode as 32 bits.
        {"jpg", 32, 24},
        {"png", 32, 32},
        {"bmp", 32, 32},
        {"ico", 32, 32},
        {"tga", 32, 32},
        {"tiff", 32, 32},
        {"webp", 32, 32},
        {"jng", 32, 32},
        {"j2k", 32, 32},
        {"jp2", 32, 32},
        {"jxr", 32, 32},
        {"ppm", 32, 48},
        {"exr", 32, 96},
        {"hdr", 32, 96},
        {"pfm", 32, 96},
        {"gif", 32, 8},
        {"pgm", 32, 8},
        {"pbm", 32, 1},
        {"wbmp", 32, 1},
        {"xpm", 32, 24},
        {"dds", 32, 0},
        {"pcx", 32, 0},
        {"psd", 32, 0},
        {"xyz", 32, 0},
        // Other decoded depths.
        {"jpg", 8, 8},
        {"jpg", 1, 8},
        {"png", 8, 8},
        {"png", 16, 24},
        {"ppm", 96, 48},
        {"tga", 1, 8},
        {"jxr", 16, 16},
        {"dds", 8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutomaticDepth(c.type, c.loaded), c.depth) << c.type << " " << c.loaded;
    }
}

TEST(ChooseOutputDepthTest, AutomaticFollowsTheDecodedDepth) {
    ConversionJob run;
    run.conversionType = "png";
    run.automaticDepth = true;
    // In automatic mode the decoded depth decides, whatever targetDepth holds.
    EXPECT_EQ(ChooseOutputDepth(run, 32), 32);
    EXPECT_EQ(ChooseOutputDepth(run, 8), 8);

    // The decoded depth decides, not the current one: a frame greyed to
    // 8 bits after decoding as 32 is widened back for png.
    Bitmap grey(FreeImage_ConvertToGreyscale(Quadrants().get()));
    ASSERT_EQ(FreeImage_GetBPP(grey.get()), 8u);
    Bitmap written = ConvertToTargetDepth(std::move(grey), "png", ChooseOutputDepth(run, 32));
    ASSERT_TRUE(written);
    EXPECT_EQ(FreeImage_GetBPP(written.get()), 32u);

    run.automaticDepth = false;
    run.targetDepth = 8;
    // Manual mode returns targetDepth for any decoded depth.
    EXPECT_EQ(ChooseOutputDepth(run, 32), 8);
    EXPECT_EQ(ChooseOutputDepth(run, 1), 8);
}

TEST(ConvertToTargetDepthTest, ReachesTheTargetFromEachSource) {
    struct Case {
        Bitmap (*source)();
        const char* type;
        int target;
        FREE_IMAGE_TYPE imageType;
    };
    // Each row checks both the bit count and the image type: 96 bits must be float RGB and 48 bits
    // 16-bit RGB, not a plain bitmap.
    const Case cases[] = {
        {[] { return Quadrants(); }, "jpg", 24, FIT_BITMAP},
        {[] { return Quadrants(); }, "exr", 96, FIT_RGBF},
        {[] { return Quadrants(); }, "png", 48, FIT_RGB16},
        {[] { return Quadrants(24); }, "png", 32, FIT_BITMAP},
        {[] { return Quadrants(); }, "png", 4, FIT_BITMAP},
        {[] { return Quadrants(); }, "png", 1, FIT_BITMAP},
        // 48-bit sources go through 24 bits where the converter needs it.
        {Quadrants48, "bmp", 16, FIT_BITMAP},
        {Quadrants48, "tga", 16, FIT_BITMAP},
        {Quadrants48, "png", 8, FIT_BITMAP},
        {Quadrants48, "jpg", 24, FIT_BITMAP},
    };
    for (const Case& c : cases) {
        Bitmap converted = ConvertToTargetDepth(c.source(), c.type, c.target);
        ASSERT_TRUE(converted) << c.type << " " << c.target;
        EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(converted.get())), c.target) << c.type;
        EXPECT_EQ(FreeImage_GetImageType(converted.get()), c.imageType)
            << c.type << " " << c.target;
    }
}

TEST(ConvertToTargetDepthTest, TwentyFourFromThirtyTwoIsTheLibraryConversion) {
    // Widths around the four-pixel step and row padding; every byte value
    // in every channel, alpha included; a resolution and a tag to carry.
    for (unsigned width : {1u, 3u, 4u, 5u, 7u, 8u, 13u, 641u}) {
        SCOPED_TRACE(width);
        const unsigned height = 5;
        Bitmap source(FreeImage_Allocate(static_cast<int>(width), height, 32));
        ASSERT_TRUE(source);
        // The seed varies with width so each size gets its own byte pattern.
        uint32_t seed = 12345 + width;
        for (unsigned y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(source.get(), static_cast<int>(y));
            for (unsigned i = 0; i < 4 * width; ++i) {
                // A linear congruential step; its higher bits, taken by the shift, fill every
                // byte, alpha included.
                seed = seed * 1103515245u + 12345u;
                row[i] = static_cast<BYTE>(seed >> 16);
            }
        }
        // Different X and Y resolutions, so a swap or a loss would be caught.
        FreeImage_SetDotsPerMeterX(source.get(), 3937);
        FreeImage_SetDotsPerMeterY(source.get(), 1181);
        FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, source.get(), "Comment", "kept");

        // The library's own conversion is the reference for every byte.
        Bitmap expected(FreeImage_ConvertTo24Bits(source.get()));
        Bitmap ours = ConvertToTargetDepth(std::move(source), "jpg", 24);
        ASSERT_TRUE(expected);
        ASSERT_TRUE(ours);
        EXPECT_EQ(FreeImage_GetBPP(ours.get()), 24u);
        EXPECT_EQ(FreeImage_GetWidth(ours.get()), width);
        EXPECT_EQ(FreeImage_GetHeight(ours.get()), height);
        // Pitches must match first, because each row is then compared over its full pitch, padding
        // included.
        EXPECT_EQ(FreeImage_GetPitch(ours.get()), FreeImage_GetPitch(expected.get()));
        for (unsigned y = 0; y < height; ++y) {
            EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(ours.get(), static_cast<int>(y)),
                                  FreeImage_GetScanLine(expected.get(), static_cast<int>(y)),
                                  FreeImage_GetPitch(ours.get())),
                      0)
                << "row " << y;
        }
        EXPECT_EQ(FreeImage_GetRedMask(ours.get()), FreeImage_GetRedMask(expected.get()));
        EXPECT_EQ(FreeImage_GetBlueMask(ours.get()), FreeImage_GetBlueMask(expected.get()));
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(ours.get()), 3937u);
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(ours.get()), 1181u);
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, ours.get()),
                  FreeImage_GetMetadataCount(FIMD_COMMENTS, expected.get()));
        // The single comment tag must be carried over.
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, ours.get()), 1u);
    }
}

TEST(ConvertToTargetDepthTest, JpgKeepsColoursAtTwentyFourAndGreysAtEight) {
    Bitmap colour = ConvertToTargetDepth(Quadrants(), "jpg", 24);
    ASSERT_TRUE(colour);
    for (int q = 0; q < 4; ++q) {
        RGBQUAD pixel;
        // At 24 bits the jpg path keeps each quadrant's exact colour.
        FreeImage_GetPixelColor(colour.get(), QuadX(q), QuadY(q), &pixel);
        EXPECT_EQ(pixel.rgbRed, kQuadrantColours[q].rgbRed) << q;
        EXPECT_EQ(pixel.rgbGreen, kQuadrantColours[q].rgbGreen) << q;
        EXPECT_EQ(pixel.rgbBlue, kQuadrantColours[q].rgbBlue) << q;
    }

    for (const char* type : {"jpg", "j2k", "jp2", "jxr"}) {
        Bitmap grey = ConvertToTargetDepth(Quadrants(), type, 8);
        ASSERT_TRUE(grey) << type;
        EXPECT_EQ(FreeImage_GetBPP(grey.get()), 8u) << type;
        // For the JPEG family, 8 bits means a greyscale image, not a palette.
        EXPECT_EQ(FreeImage_GetColorType(grey.get()), FIC_MINISBLACK) << type;
        BYTE level[4];
        for (int q = 0; q < 4; ++q) {
            FreeImage_GetPixelIndex(grey.get(), QuadX(q), QuadY(q), &level[q]);
        }
        // Luminance order: white, green, red, blue.
        EXPECT_EQ(level[3], 255) << type;
        EXPECT_GT(level[1], level[0]) << type;
        EXPECT_GT(level[0], level[2]) << type;
    }
}

TEST(ConvertToTargetDepthTest, OtherTypesQuantiseEightBitsToAPalette) {
    for (int bpp : {32, 24}) {
        // Other types at 8 bits get a palette; both 32- and 24-bit sources are tried.
        Bitmap palette = ConvertToTargetDepth(Quadrants(bpp), "png", 8);
        ASSERT_TRUE(palette) << bpp;
        EXPECT_EQ(FreeImage_GetBPP(palette.get()), 8u);
        EXPECT_EQ(FreeImage_GetColorType(palette.get()), FIC_PALETTE);
        // Four colours fit a 256-entry palette exactly.
        for (int q = 0; q < 4; ++q) {
            const RGBQUAD got = PaletteColour(palette, QuadX(q), QuadY(q));
            EXPECT_EQ(got.rgbRed, kQuadrantColours[q].rgbRed) << bpp << " " << q;
            EXPECT_EQ(got.rgbGreen, kQuadrantColours[q].rgbGreen) << bpp << " " << q;
            EXPECT_EQ(got.rgbBlue, kQuadrantColours[q].rgbBlue) << bpp << " " << q;
        }
    }
}

TEST(ConvertToTargetDepthTest, SixteenBitsAre555ForIcoAndTgaElse565) {
    struct Case {
        const char* type;
        unsigned redMask;
        unsigned greenMask;
    };
    const Case cases[] = {
        {"tga", FI16_555_RED_MASK, FI16_555_GREEN_MASK},
        {"ico", FI16_555_RED_MASK, FI16_555_GREEN_MASK},
        {"bmp", FI16_565_RED_MASK, FI16_565_GREEN_MASK},
        {"jxr", FI16_565_RED_MASK, FI16_565_GREEN_MASK},
    };
    for (const Case& c : cases) {
        Bitmap image = ConvertToTargetDepth(Quadrants(), c.type, 16);
        ASSERT_TRUE(image) << c.type;
        EXPECT_EQ(FreeImage_GetBPP(image.get()), 16u) << c.type;
        // tga and ico must use 5-5-5 masks, bmp and jxr 5-6-5.
        EXPECT_EQ(FreeImage_GetRedMask(image.get()), c.redMask) << c.type;
        EXPECT_EQ(FreeImage_GetGreenMask(image.get()), c.greenMask) << c.type;
        RGBQUAD green;
        FreeImage_GetPixelColor(image.get(), QuadX(1), QuadY(1), &green);
        // Full green read back from 5 or 6 bits is at least 31 << 3 = 248.
        EXPECT_GE(green.rgbGreen, 248) << c.type;
        EXPECT_EQ(green.rgbRed, 0) << c.type;
    }
}

TEST(ConvertToTargetDepthTest, OneBitDithersToBlackAndWhite) {
    Bitmap image = ConvertToTargetDepth(Quadrants(), "png", 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(FreeImage_GetBPP(image.get()), 1u);
    // In the 1-bit result the white quadrant's palette entry must be pure white, 3 × 255 = 765.
    const RGBQUAD white = PaletteColour(image, QuadX(3), QuadY(3));
    EXPECT_EQ(white.rgbRed + white.rgbGreen + white.rgbBlue, 3 * 255);
}

TEST(ConvertToTargetDepthTest, SameDepthUnknownDepthAndNull) {
    Bitmap image = Quadrants(24);
    FIBITMAP* const original = image.get();
    Bitmap same = ConvertToTargetDepth(std::move(image), "jpg", 24);
    // Already at the target depth, the same pointer returns.
    EXPECT_EQ(same.get(), original);

    for (int depth : {0, 7, 64, -1}) {
        // Depths outside the supported list give an empty result.
        EXPECT_FALSE(ConvertToTargetDepth(Quadrants(), "png", depth)) << depth;
    }
    for (int depth : {96, 48, 32, 24, 16, 8, 4, 1, 0}) {
        // An empty input gives an empty result for every depth, supported or not.
        EXPECT_FALSE(ConvertToTargetDepth(Bitmap(), "png", depth)) << depth;
    }
}

class SaveBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X's in the buffer itself, so the path is taken from
        // pattern after the call.
        std::string pattern = (fs::temp_directory_path() / "zd-encoding-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Removes the folder and everything written into it, whatever the test outcome.
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// What the worker does with each frame: encode in memory, then replace the
// file whole.
bool SaveBitmap(const Bitmap& image, const EncoderParameters& encoder, const std::string& path) {
    // Encoding happens before any file is touched, so an encoder failure cannot disturb an
    // existing file.
    const std::optional<std::string> bytes = EncodeToMemory(image, encoder);
    // The write runs only when encoding produced bytes.
    return bytes && WriteFileAtomically(path, *bytes).ok();
}

JpegParameters Jpeg(int quality, JpegSubsampling subsampling, bool progressive = false,
                    bool optimizeCoding = false, bool headerMarkers = true) {
    // Field order matches JpegParameters: quality, subsampling, progressive, optimized coding,
    // header markers.
    return {quality, subsampling, progressive, optimizeCoding, headerMarkers};
}

TEST_F(SaveBitmapTest, WritesJpegsReadableBack) {
    const std::string colourPath = (folder_ / "colour.jpg").string();
    const std::string greyPath = (folder_ / "grey.jpg").string();
    ASSERT_TRUE(SaveBitmap(ConvertToTargetDepth(Quadrants(), "jpg", 24),
                           JpegEncoder(Jpeg(95, JpegSubsampling::Ratio420, true)), colourPath));
    ASSERT_TRUE(SaveBitmap(ConvertToTargetDepth(Quadrants(), "jpg", 8),
                           JpegEncoder(Jpeg(100, JpegSubsampling::Ratio444)), greyPath));

    Bitmap colour(FreeImage_Load(FIF_JPEG, colourPath.c_str(), 0));
    ASSERT_TRUE(colour);
    EXPECT_EQ(FreeImage_GetBPP(colour.get()), 24u);
    EXPECT_EQ(FreeImage_GetWidth(colour.get()), kSide);
    Bitmap grey(FreeImage_Load(FIF_JPEG, greyPath.c_str(), 0));
    ASSERT_TRUE(grey);
    EXPECT_EQ(FreeImage_GetBPP(grey.get()), 8u);
    EXPECT_EQ(FreeImage_GetColorType(grey.get()), FIC_MINISBLACK);

    // The parameters reach the encoder: progressive frame (SOF2) versus baseline (SOF0).
    EXPECT_NE(ReadFile(colourPath).find("\xFF\xC2"), std::string::npos);
    EXPECT_NE(ReadFile(greyPath).find("\xFF\xC0"), std::string::npos);

    std::vector<std::string> names = FolderEntries(folder_);
    std::sort(names.begin(), names.end());
    // Only the two targets exist afterwards, so atomic writing left no temporary files.
    EXPECT_EQ(names, (std::vector<std::string>{"colour.jpg", "grey.jpg"}));
}

// Noise, so the JPEG outgrows any first guess at its size; an odd width
// pads every stored row.
Bitmap Noise(unsigned width, unsigned height) {
    // 24-bit rows of odd width carry padding, since each row is stored at a multiple of four
    // bytes.
    Bitmap image(FreeImage_Allocate(width, height, 24));
    uint32_t seed = 12345;
    for (unsigned y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image.get(), y);
        for (unsigned x = 0; x < width * 3; ++x) {
            // Same linear congruential step as above, seeded at a constant so the image is
            // repeatable.
            seed = seed * 1103515245 + 12345;
            row[x] = static_cast<BYTE>(seed >> 16);
        }
    }
    return image;
}

// A bitmap carrying a comment, which the library's writer stores.
Bitmap Commented() {
    Bitmap image = Quadrants(24);
    FITAG* tag = FreeImage_CreateTag();
    const char comment[] = "a comment";
    FreeImage_SetTagKey(tag, "Comment");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    // sizeof includes the terminating null, so count and length both cover it.
    FreeImage_SetTagCount(tag, sizeof comment);
    FreeImage_SetTagLength(tag, sizeof comment);
    FreeImage_SetTagValue(tag, comment);
    FreeImage_SetMetadata(FIMD_COMMENTS, image.get(), "Comment", tag);
    FreeImage_DeleteTag(tag);
    return image;
}

TEST_F(SaveBitmapTest, MemoryEncodingMatchesTheLibrarysOwnSave) {
    std::vector<Bitmap> images;
    images.push_back(Quadrants(24));
    images.push_back(Noise(301, 200));
    images.push_back(Noise(31, 17));
    // Applied to the 31x17 noise image, so resolution must survive encoding too.
    FreeImage_SetDotsPerMeterX(images.back().get(), 11811); // 300 dpi
    FreeImage_SetDotsPerMeterY(images.back().get(), 3937);  // 100 dpi
    images.push_back(Commented());
    // An 8-bit version of the 301x200 noise image, so the grey path is compared as well.
    images.push_back(Bitmap(FreeImage_ConvertTo8Bits(images[1].get())));
    // Our writer takes the parameters, FreeImage's its own flags for the
    // same, written here by hand, its named quality levels among them.
    struct Case {
        JpegParameters jpeg;
        int flags;
    };
    // Each row pairs our parameters with the equivalent library flags, including the named quality
    // levels for 100 and 10.
    const Case cases[] = {
        {JpegParameters(), 0},
        {Jpeg(95, JpegSubsampling::Ratio444), 95 | JPEG_SUBSAMPLING_444},
        {Jpeg(100, JpegSubsampling::Ratio422, false, true),
         100 | JPEG_SUBSAMPLING_422 | JPEG_OPTIMIZE},
        {Jpeg(1, JpegSubsampling::Ratio420, false, false, false),
         1 | JPEG_SUBSAMPLING_420 | JPEG_BASELINE},
        {Jpeg(50, JpegSubsampling::Ratio411, true), 50 | JPEG_SUBSAMPLING_411 | JPEG_PROGRESSIVE},
        {Jpeg(100, JpegSubsampling::LibraryDefault), JPEG_QUALITYSUPERB},
        {Jpeg(10, JpegSubsampling::LibraryDefault), JPEG_QUALITYBAD},
        {Jpeg(95, JpegSubsampling::Ratio420, true), 0x605F},
    };
    const std::string direct = (folder_ / "direct.jpg").string();
    for (const Bitmap& image : images) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << FreeImage_GetWidth(image.get()) << " wide, "
                         << FreeImage_GetBPP(image.get()) << " bits, flags " << c.flags);
            // One scratch file is overwritten for every case, then compared byte for byte with the
            // memory encoding.
            ASSERT_TRUE(FreeImage_Save(FIF_JPEG, image.get(), direct.c_str(), c.flags));
            std::string bytes;
            ASSERT_TRUE(EncodeInto(image.get(), JpegEncoder(c.jpeg), bytes));
            EXPECT_EQ(bytes, ReadFile(direct));
            // images[3] is the commented image; its comment must appear only when header markers
            // are on.
            if (&image == &images[3] && c.jpeg.headerMarkers) {
                EXPECT_NE(bytes.find("a comment"), std::string::npos);
            }
        }
    }
}

TEST_F(SaveBitmapTest, FailuresLeaveTheFolderAsItWas) {
    const Bitmap image = Quadrants(24);
    const EncoderParameters jpeg = JpegEncoder(JpegParameters());
    // A path inside a folder that does not exist fails, and nothing appears in the test folder.
    EXPECT_FALSE(SaveBitmap(image, jpeg, (folder_ / "missing" / "a.jpg").string()));
    EXPECT_TRUE(FolderEntries(folder_).empty());

    // A good file survives saves that cannot produce an image.
    const fs::path good = folder_ / "good.jpg";
    ASSERT_TRUE(SaveBitmap(image, jpeg, good.string()));
    const std::string before = ReadFile(good);
    // The empty bitmap, the 32-bit image and the unknown format all fail before writing, so
    // good.jpg keeps its bytes and stays the only entry.
    EXPECT_FALSE(SaveBitmap(Bitmap(), jpeg, good.string()));
    EXPECT_FALSE(SaveBitmap(Quadrants(32), jpeg, good.string())); // encoder refuses 32 bits
    EncoderParameters unknown;
    unknown.formatId = 99; // no such format
    EXPECT_FALSE(SaveBitmap(image, unknown, good.string()));
    EXPECT_EQ(ReadFile(good), before);
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"good.jpg"});
    // Encoding an empty bitmap yields no bytes at all.
    EXPECT_FALSE(EncodeToMemory(Bitmap(), jpeg));
}

} // namespace
} // namespace zd
