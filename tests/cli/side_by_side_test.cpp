// Converting with several workers gives what one worker gives: the same
// files, names, bytes, standard output and exit status.

#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace zd {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] =
                test::ReadFile(entry.path().string());
        }
    }
    return files;
}

void ExpectSameAsOneWorker(const test::TempDir& dir, std::vector<std::string> arguments) {
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "four");
    auto one = arguments;
    one.insert(one.end(), {"-o", dir / "one", "--threads=1"});
    auto four = arguments;
    four.insert(four.end(), {"-o", dir / "four", "--threads=4"});
    auto serial = test::RunProgram(one, dir.path());
    auto parallel = test::RunProgram(four, dir.path());
    // The debug lines name the output folder; compare them with it replaced.
    std::string expected = serial.output;
    for (size_t at; (at = expected.find(dir / "one")) != std::string::npos;) {
        expected.replace(at, (dir / "one").size(), dir / "four");
    }
    EXPECT_EQ(parallel.output, expected);
    EXPECT_EQ(parallel.status, serial.status);
    auto a = Snapshot(dir / "one");
    auto b = Snapshot(dir / "four");
    EXPECT_GT(a.size(), 0u);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name;
    }
}

TEST(SideBySide, FixtureCorpusMatchesOneWorker) {
    FreeImage_Initialise(FALSE);
    test::TempDir dir;
    fs::create_directories(dir / "in");
    for (const auto& entry : fs::directory_iterator(ZD_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".gif" && name != "wuffs_gifplayer-muybridge.gif") {
            fs::copy_file(entry.path(), dir / ("in/" + name));
        }
    }
    ExpectSameAsOneWorker(dir, {"-i", "in", "-d", "--filename-mask=%n%_%filename%.%ext%"});
}

TEST(SideBySide, MixWithFailuresCounterMaskAndWatermark) {
    FreeImage_Initialise(FALSE);
    test::TempDir dir;
    for (int k = 0; k < 12; ++k) {
        std::string name =
            dir / ("in/sub" + std::to_string(k % 3) + "/f" + std::to_string(k) + ".gif");
        fs::create_directories(fs::path(name).parent_path());
        if (k % 4 == 1) {
            dir.write("in/sub" + std::to_string(k % 3) + "/f" + std::to_string(k) + ".gif",
                      "not a gif");
        } else {
            ASSERT_TRUE(test::WriteGif(name, 1 + k % 5, 40 + k, 30));
        }
    }
    ExpectSameAsOneWorker(dir, {"-i", "in", "--filename-mask=%n%-%filename%-%width%.%ext%",
                                "--wm-text=%filename% %width%x%height%", "--fr-solid-left=3",
                                "--rotation=90"});
    // A watermark that shows the counter is drawn in list order too.
    fs::remove_all(dir / "one");
    fs::remove_all(dir / "four");
    ExpectSameAsOneWorker(dir, {"-i", "in", "-q", "--wm-text=No. %n%", "--no-subfolders",
                                "--filename-mask=%n%.%ext%"});
}

} // namespace
} // namespace zd
