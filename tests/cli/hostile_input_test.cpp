// The console program fed what a hostile user or a careless script hands
// it: pictures claiming huge sizes, special files, masks that climb out of
// the output folder, numbers at the 32-bit limits. Every run is bounded in
// time and (outside sanitizer builds) in address space, so a hang or a
// runaway allocation fails the test instead of the machine.

#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/sanitizers.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Far below what a 32768 x 32768 canvas needs (4 GiB), above what a normal
// run uses; sanitizers reserve terabytes of address space, so no cap there.
#ifdef ZD_SANITIZED
constexpr const char* kBounds = "timeout -s KILL 120 ";
#else
constexpr const char* kBounds = "timeout -s KILL 120 prlimit --as=1500000000 ";
#endif

void Word(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A GIF of one image holding one pixel of LZW data (the decoder leaves the
// rest at index 0), on a `screenWidth` x `screenHeight` screen, claiming
// `frameWidth` x `frameHeight`.
std::string TinyGif(int screenWidth, int screenHeight, int frameWidth, int frameHeight,
                    bool interlaced = false) {
    std::string gif = "GIF89a";
    Word(gif, screenWidth);
    Word(gif, screenHeight);
    gif += std::string("\x80\x00\x00", 3);             // two-colour global table
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6); // black, white
    gif += '\x2C';
    Word(gif, 0);
    Word(gif, 0);
    Word(gif, frameWidth);
    Word(gif, frameHeight);
    gif += interlaced ? '\x40' : '\x00';
    gif += std::string("\x02\x02\x44\x01\x00", 5); // clear, 0, end of information
    gif += '\x3B';
    return gif;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeImage_Initialise(FALSE);
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "in");
        ASSERT_TRUE(test::WriteGif(dir / "in/good.gif", 1));
    }
    test::ProgramResult run(std::vector<std::string> arguments) {
        return test::RunProgram(arguments, dir.path(), kBounds);
    }
    test::TempDir dir;
};

TEST_F(HostileInputTest, OversizedPicturesFailWithTheirSizeAndTheRunGoesOn) {
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> options;
        std::string reason; // empty: converts
    };
    const Case cases[] = {
        {"screen.gif", TinyGif(32768, 32768, 1, 1), {}, "32768x32768, more than the limit"},
        {"strip.gif", TinyGif(65535, 2, 1, 1), {}, "65535x2, wider or taller than a JPEG"},
        // Only the four rows the screen shows are decoded.
        {"claims.gif", TinyGif(4, 4, 65535, 65535), {}, ""},
        {"interlaced.gif",
         TinyGif(4, 4, 65535, 65535, true),
         {},
         "cannot decode frame 1: its image is 65535x65535"},
        {"small.gif",
         TinyGif(1000, 1000, 16, 12),
         {"--width=1000", "--height=1000", "--width-unit=percent", "--height-unit=percent"},
         "resized, the picture is 10000x10000"},
        {"rotated.gif",
         TinyGif(6000, 6000, 1, 1),
         {"--rotation=45", "--rotation-type=simple"},
         "rotated, the picture is 8486x8486"},
        {"raised.gif", TinyGif(8000, 6000, 1, 1), {"--max-megapixels=50"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("in/" + c.name, c.bytes);
        std::vector<std::string> arguments = {"-i", "in", "-o", "out"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        auto result = run(arguments);
        const bool converted =
            fs::exists(dir / ("out/" + c.name.substr(0, c.name.size() - 4) + ".jpg"));
        if (c.reason.empty()) {
            EXPECT_TRUE(converted) << result.errors;
        } else {
            EXPECT_FALSE(converted);
            EXPECT_NE(result.errors.find("in/" + c.name + ": "), std::string::npos)
                << result.errors;
            EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
            EXPECT_EQ(result.status, 3) << result.errors;
        }
        // The good file beside it is converted whatever happens to this one.
        EXPECT_TRUE(fs::exists(dir / "out/good.jpg")) << result.errors;
        fs::remove(dir / ("in/" + c.name));
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
    }
}

TEST_F(HostileInputTest, SpecialFilesAreSkippedOrRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo((dir / "in/x.gif").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.lst").c_str(), 0600), 0);
    dir.write("big.ini", "[CLI]\r\n" + std::string(1100000, ';'));

    auto folder = run({"-i", "in", "-o", "out", "-q"});
    EXPECT_EQ(folder.status, 0) << folder.errors;
    EXPECT_NE(folder.errors.find("in/x.gif: skipped: not a regular file"), std::string::npos)
        << folder.errors;
    EXPECT_TRUE(fs::exists(dir / "out/good.jpg"));

    for (const char* profile : {"--profile=/dev/zero", "--profile=fifo.ini", "--profile=big.ini"}) {
        auto result = run({"-i", "in", "-o", "out", profile});
        EXPECT_EQ(result.lines(), std::vector<std::string>{"Error: Invalid profile file"})
            << profile;
        EXPECT_EQ(result.status, 1) << profile;
    }

    // A list naming the FIFO skips it the same way.
    dir.write("outer.lst", dir / "in/x.gif" + "\n" + dir / "in/good.gif" + "\n");
    auto list = run({"-i", "outer.lst", "-o", "out", "-q"});
    EXPECT_EQ(list.status, 0) << list.errors;
    EXPECT_NE(list.errors.find("x.gif: skipped: not a regular file"), std::string::npos);
    EXPECT_EQ(run({"-i", "fifo.lst", "-o", "out", "-q"}).lines(),
              std::vector<std::string>{"Error: Invalid input file"});
}

TEST_F(HostileInputTest, OutputsStayInsideTheOutputFolderAndOffTheInputs) {
    dir.write("victim/notes.txt", "keep me");
    const std::string good = ReadAll(dir / "in/good.gif");
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    const Case cases[] = {
        {{"-i", "in", "-o", "out", "--filename-mask=../victim/notes.txt"},
         "lies outside the output folder"},
        {{"-i", "in", "-o", "out", "--filename-mask=sub/../../victim/%filename%.%ext%"},
         "lies outside the output folder"},
        {{"-i", "in", "-o", "in", "--filename-mask=%filename%.gif"},
         "it is an input file of this run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        auto result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << result.errors;
        EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
        EXPECT_EQ(ReadAll(dir / "victim/notes.txt"), "keep me");
        EXPECT_EQ(fs::directory_iterator(dir / "victim")->path().filename(), "notes.txt");
        EXPECT_EQ(ReadAll(dir / "in/good.gif"), good);
    }
    // A subfolder of the output folder is inside it.
    fs::create_directories(dir / "out/sub");
    auto nested = run({"-i", "in", "-o", "out", "--filename-mask=sub/%filename%.%ext%", "-q"});
    EXPECT_EQ(nested.status, 0) << nested.errors;
    EXPECT_TRUE(fs::exists(dir / "out/sub/good.jpg"));
}

TEST_F(HostileInputTest, NumbersOutOfRangeAreRefusedTypedAndClampedFromAProfile) {
    struct Case {
        std::string option;
        std::string line;
    };
    const Case cases[] = {
        {"--wm-font-size=3000000", "Error: Invalid wm-font-size value"},
        {"--wm-text-x-offset=-2147483648", "Error: Invalid wm-text-x-offset value"},
        {"--wm-text-padding=2147483647", "Error: Invalid wm-text-padding value"},
        {"--wm-font-leading=2147483647", "Error: Invalid wm-font-leading value"},
        {"--fr-solid-left=2147483647", "Error: Invalid fr-solid-left value"},
        {"--threshold=256", "Error: Invalid threshold value"},
        {"--rotation=-2147483648", "Error: Invalid rotation value"},
        {"--width=70000", "Error: Invalid width value"},
        {"--max-megapixels=0", "Error: Invalid max-megapixels value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"-i", "in", "-o", "out", "-q", c.option};
        if (c.option.starts_with("--wm-")) {
            arguments.push_back("--wm-text=x");
        }
        if (c.option.starts_with("--width")) {
            arguments.push_back("--height=10");
        }
        auto result = run(arguments);
        EXPECT_EQ(result.lines(), std::vector<std::string>{c.line}) << c.option;
        EXPECT_EQ(result.status, 1) << c.option;

        // From a profile the same number is taken as the nearest allowed.
        dir.write("p.ini", "[CLI]\r\n" + arguments.back() + "\r\n" +
                               (arguments.back() == c.option ? "" : c.option + "\r\n"));
        auto clamped = run({"-i", "in", "-o", "out", "-q", "--profile=p.ini"});
        EXPECT_EQ(clamped.status, 0) << c.option << clamped.errors;
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
    }
}

TEST_F(HostileInputTest, DebugEchoStopsAtTheSettingOutOfRange) {
    auto result = run({"-i", "in", "-o", "out", "-d", "--fr-solid-left=1", "--fr-solid-top=70000"});
    const std::vector<std::string> lines = result.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "Frame top: 70000");
    EXPECT_EQ(lines.back(), "Error: Invalid fr-solid-top value");
}

TEST_F(HostileInputTest, PathsTooLongAreReportedAndEveryPathToAFileIsConverted) {
    fs::create_symlink("good.gif", dir / "in/again.gif");
    fs::create_hard_link(dir / "in/good.gif", dir / "in/hard.gif");
    // A tree deeper than a path can name: made one level at a time from an
    // open folder, as no single path reaches its bottom.
    const std::string level(200, 'd');
    int fd = open((dir / "in").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int depth = 0; depth < 25; ++depth) {
        ASSERT_EQ(mkdirat(fd, level.c_str(), 0700), 0);
        const int next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    close(fd);

    auto result = run({"-i", "in", "-o", "out", "-q"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.errors.find("File name too long"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("could not be reached"), std::string::npos) << result.errors;
    // A file reached by three paths is three entries, each with its output.
    for (const char* name : {"again.jpg", "good.jpg", "hard.jpg"}) {
        EXPECT_TRUE(fs::exists(dir / ("out/" + std::string(name)))) << name;
    }

    // Removing the tree needs the same stepwise walk; the helper's recursive
    // removal copes, as it works relative to each folder.
    std::error_code ignored;
    fs::remove_all(dir / ("in/" + level), ignored);
}

} // namespace
} // namespace zd
