/*
 * Checks the format tables: exact, case-sensitive lookup of output rows and their comma-separated
 * bit depths, the 79-entry input alias table, the single gif-to-jpg pair this product offers, and
 * the filter and drop-down texts built from them. SetUp builds the format, string and
 * accepted-extension tables before every test. The last test shows that a rebuild keeps row
 * addresses, so references returned by LookupImageFormat stay valid across it.
 */
#include "settings/image_format.h"

#include "strings/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zd {
namespace {

class ImageFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildFormatTables();
        BuildStringTable();
        BuildAcceptedInputExtensions();
    }
};

TEST_F(ImageFormatTest, BitDepthValidity) {
    struct Case {
        const char* ext;
        int depth;
        bool valid;
    };
    // Depth 0 is valid for every known extension and for the empty one; any other depth must
    // appear in that format's list, and unknown or upper-case extensions reject the nonzero depths
    // tried.
    const Case cases[] = {
        {"jpg", 0, true},    {"jpg", 8, true},   {"jpg", 24, true},  {"jpg", 16, false},
        {"jpg", 32, false},  {"jpg", -8, false}, {"pbm", 0, true},   {"pbm", 1, true},
        {"pbm", 8, false},   {"wbmp", 0, true},  {"wbmp", 1, true},  {"wbmp", 24, false},
        {"exr", 0, true},    {"exr", 96, true},  {"exr", 32, false}, {"hdr", 0, true},
        {"hdr", 96, true},   {"hdr", 48, false}, {"pfm", 0, true},   {"pfm", 96, true},
        {"pfm", 24, false},  {"dds", 0, true},   {"dds", 24, false}, {"pcx", 0, true},
        {"pcx", 8, false},   {"psd", 0, true},   {"psd", 32, false}, {"tiff", 96, true},
        {"tiff", 16, false}, {"bmp", 16, true},  {"bmp", 48, false}, {"JPG", 24, false},
        {"", 0, true},       {"", 8, false},     {"xyz", 1, false},  {"ppm", 48, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidBitDepth(c.ext, c.depth), c.valid) << c.ext << " " << c.depth;
    }
}

TEST_F(ImageFormatTest, LookupGivesRowOrEmptyRow) {
    const ImageFormat& jpg = LookupImageFormat("jpg");
    EXPECT_EQ(jpg.extension, "jpg");
    EXPECT_EQ(jpg.libraryFormatId, 2);
    EXPECT_EQ(jpg.description, "JPEG File Format");
    EXPECT_EQ(jpg.bitDepths, "8,24");
    // tiff has a row while its alias tif does not, so this lookup never resolves aliases.
    EXPECT_EQ(LookupImageFormat("tiff").libraryFormatId, 18);
    EXPECT_EQ(LookupImageFormat("webp").libraryFormatId, 35);

    // Output extensions the library cannot write, input-only aliases, wrong
    // letter case and plain junk all give the same empty row.
    for (const char* ext : {"dds", "pcx", "psd", "tif", "JPG", "", "xyz"}) {
        const ImageFormat& row = LookupImageFormat(ext);
        EXPECT_EQ(row.libraryFormatId, 0) << ext;
        EXPECT_TRUE(row.description.empty()) << ext;
        EXPECT_TRUE(row.bitDepths.empty()) << ext;
        // BitDepthsOf gives an empty list wherever the row has no depth text.
        EXPECT_TRUE(BitDepthsOf(ext).empty()) << ext;
    }
}

TEST_F(ImageFormatTest, BitDepthListsAreNumbersInOrder) {
    // The depth text is split at commas into numbers, so jxr's seven depths come back as ints in
    // the order written.
    EXPECT_EQ(BitDepthsOf("jxr"), (std::vector<int>{1, 8, 16, 24, 32, 48, 96}));
    EXPECT_EQ(BitDepthsOf("xpm"), (std::vector<int>{24}));

    // Automatic depth selection walks these lists expecting ascending order;
    // every row must also belong to an output extension with settings.
    const auto outputs = OutputExtensions();
    // Counts the outputs that have a row; extensions without one are skipped rather than failing.
    int rows = 0;
    for (std::string_view ext : outputs) {
        if (LookupImageFormat(ext).extension.empty()) {
            continue;
        }
        const std::vector<int> depths = BitDepthsOf(ext);
        ++rows;
        EXPECT_FALSE(depths.empty()) << ext;
        EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end())) << ext;
        EXPECT_EQ(std::adjacent_find(depths.begin(), depths.end()), depths.end()) << ext;
        EXPECT_EQ(LookupImageFormat(ext).extension, ext);
    }
    // 20 of the 23 output extensions have a row, so 3 have none.
    EXPECT_EQ(rows, 20);
}

TEST_F(ImageFormatTest, TableSizes) {
    // 79 input extensions against 23 outputs, the outputs kept sorted with no repeats.
    EXPECT_EQ(InputExtensionCount(), 79u);
    const auto outputs = OutputExtensions();
    ASSERT_EQ(outputs.size(), 23u);
    EXPECT_TRUE(std::is_sorted(outputs.begin(), outputs.end()));
    EXPECT_EQ(std::adjacent_find(outputs.begin(), outputs.end()), outputs.end());
}

TEST_F(ImageFormatTest, InputExtensionTable) {
    struct Case {
        const char* ext;
        const char* format;
        const char* description;
    };
    const Case cases[] = {
        {"gif", "gif", "GIF File"},
        {"tif", "tiff", "Tagged Image File Format"},
        {"targa", "tga", "Truevision Targa"},
        {"wmf", "wmf", "Windows Metafile Format"},
        {"apm", "wmf", "Aldus Placeable Metafile"},
        {"jif", "jpg", "JPEG File"},
        {"rwl", "raw", "Leica Camera RAW Image"},
        {"raw2", "raw", "Camera RAW Image"},
        {"GIF", "", ""}, // callers lower-case first
        {"xyz", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Aliases such as tif, targa, apm and raw2 map to their format with a description of their
        // own; upper-case and empty extensions give empty texts.
        EXPECT_EQ(InputFormatOf(c.ext), c.format) << c.ext;
        EXPECT_EQ(InputDescription(c.ext), c.description) << c.ext;
    }
}

TEST_F(ImageFormatTest, ProductOffersGifToJpg) {
    ASSERT_EQ(ProductInputFormats().size(), 1u);
    EXPECT_EQ(ProductInputFormats()[0], "gif");
    ASSERT_EQ(ProductOutputFormats().size(), 1u);
    EXPECT_EQ(ProductOutputFormats()[0], "jpg");

    EXPECT_TRUE(IsOfferedOutputFormat("jpg"));
    // Only the exact text jpg counts: no case folding, no trimming and no jpeg alias.
    for (const char* ext : {"JPG", "Jpg", "png", "jpeg", "", "jpg "}) {
        EXPECT_FALSE(IsOfferedOutputFormat(ext)) << ext;
    }
}

TEST_F(ImageFormatTest, AcceptedInputExtensionsAreRebuiltFromScratch) {
    EXPECT_EQ(AcceptedInputExtensions(), std::vector<std::string>{"gif"});
    // Building twice in a row still leaves one entry, so each build starts from an empty list.
    BuildAcceptedInputExtensions();
    BuildAcceptedInputExtensions();
    EXPECT_EQ(AcceptedInputExtensions(), std::vector<std::string>{"gif"});
}

TEST_F(ImageFormatTest, OpenFilters) {
    // Descriptions and patterns alternate, separated by |, starting with a combined entry and
    // ending with All Files.
    EXPECT_EQ(InputOpenFilter(), "All Supported Files|*.gif|GIF File|*.gif|All Files (*.*)|*.*");
    // Lists png, bmp and jpg with every extension of each, none of which is the product's gif
    // input.
    EXPECT_EQ(WatermarkOpenFilter(),
              "All Supported Files|*.png;*.bmp;*.rle;*.dib;*.jpg;*.jpeg;*.jpe;*.jif"
              "|Portable Network Graphics|*.png"
              "|Windows or OS/2 Bitmap|*.bmp;*.rle;*.dib"
              "|JPEG File|*.jpg;*.jpeg;*.jpe;*.jif"
              "|All Files (*.*)|*.*");
}

TEST_F(ImageFormatTest, DropDownEntries) {
    // Each entry is the upper-case extension followed by the row's description in parentheses.
    EXPECT_EQ(OutputFormatDropDownText(), std::vector<std::string>{"JPG (JPEG File Format)"});
    EXPECT_EQ(UpperCaseFormatEntries(ProductOutputFormats()), std::vector<std::string>{"JPG"});
    EXPECT_EQ(UpperCaseFormatEntries(ProductInputFormats()), std::vector<std::string>{"GIF"});
}

TEST_F(ImageFormatTest, BuildingTablesAgainChangesNothing) {
    const ImageFormat* before = &LookupImageFormat("png");
    BuildFormatTables();
    // The address is the same after rebuilding, so a held reference to a row stays valid.
    EXPECT_EQ(&LookupImageFormat("png"), before);
    EXPECT_EQ(before->bitDepths, "1,4,8,24,32,48");
}

} // namespace
} // namespace zd
