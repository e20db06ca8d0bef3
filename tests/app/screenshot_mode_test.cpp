// "-t FOLDER" as a user runs it: the window photographed into two files.

#include "support/run_program.h"
#include "support/temp_dir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zd {
namespace {

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Picture = std::unique_ptr<FIBITMAP, Unload>;

Picture LoadJpeg(const std::string& path) {
    return Picture(FreeImage_Load(FIF_JPEG, path.c_str(), 0));
}

// Dark pixels in the box, top-down coordinates.
int DarkPixels(FIBITMAP* image, int left, int top, int right, int bottom) {
    const int height = static_cast<int>(FreeImage_GetHeight(image));
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            RGBQUAD colour;
            FreeImage_GetPixelColor(image, x, height - 1 - y, &colour);
            dark += colour.rgbRed + colour.rgbGreen + colour.rgbBlue < 3 * 80;
        }
    }
    return dark;
}

TEST(ScreenshotMode, WritesTheWindowAndItsSmallCopy) {
    test::TempDir work;
    work.write("shots/.keep", "");
    // A relative folder, named without its trailing "/".
    const test::ProgramResult run = test::RunProgram({"-t", "shots"}, work.path());
    ASSERT_EQ(run.status, 0) << run.errors;

    const Picture large = LoadJpeg(work / "shots/ziridudadu1.jpg");
    const Picture small = LoadJpeg(work / "shots/ziridudadu1x.jpg");
    ASSERT_TRUE(large && small);
    const int width = static_cast<int>(FreeImage_GetWidth(large.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(large.get()));
    // The window's outer size: 510 x 330 inside, a frame where there is one.
    EXPECT_GE(width, 510);
    EXPECT_GE(height, 330);
    EXPECT_LT(width, 540);
    EXPECT_EQ(FreeImage_GetWidth(small.get()), 180u);
    EXPECT_EQ(static_cast<long>(FreeImage_GetHeight(small.get())),
              std::lround(180.0 * height / width));
    // The maker's address, black, ends 35 pixels from the right edge and
    // starts 26 from the bottom.
    EXPECT_GT(DarkPixels(large.get(), width - 200, height - 26, width - 35, height - 12), 40);
    EXPECT_EQ(DarkPixels(large.get(), width - 33, height - 26, width - 4, height - 12), 0);
}

TEST(ScreenshotMode, AFolderThatDoesNotExistWritesNothing) {
    test::TempDir work;
    const test::ProgramResult run = test::RunProgram({"-T", "missing"}, work.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(work / "missing"));
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

} // namespace
} // namespace zd
