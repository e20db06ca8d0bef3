// Converting with several workers gives what one worker gives: the same
// files, names, bytes, standard output and exit status.

#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/sanitizers.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Runs with `workers` (and `environment`, a shell prefix) against one
// worker; returns the run with `workers`.
test::ProgramResult ExpectSameAsOneWorker(const test::TempDir& dir,
                                          std::vector<std::string> arguments,
                                          const std::string& workers = "--threads=4",
                                          const std::string& environment = {}) {
    fs::remove_all(dir / "one");
    fs::remove_all(dir / "four");
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "four");
    auto one = arguments;
    one.insert(one.end(), {"-o", dir / "one", "--threads=1"});
    auto four = arguments;
    four.insert(four.end(), {"-o", dir / "four", workers});
    auto serial = test::RunProgram(one, dir.path());
    auto parallel = test::RunProgram(four, dir.path(), environment);
    // The debug lines name the output folder; compare them with it replaced.
    std::string expected = serial.output;
    for (size_t at; (at = expected.find(dir / "one")) != std::string::npos;) {
        expected.replace(at, (dir / "one").size(), dir / "four");
    }
    EXPECT_EQ(parallel.output, expected);
    EXPECT_EQ(parallel.status, serial.status);
    auto a = test::Snapshot(dir / "one");
    auto b = test::Snapshot(dir / "four");
    EXPECT_GT(a.size(), 0u);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        EXPECT_TRUE(other != b.end() && other->second == bytes) << name;
    }
    return parallel;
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

// The frames of one long animation are encoded on every core: alone, with a
// chain that reads each frame's own size, and among other files, they come
// out as one worker writes them.
TEST(SideBySide, LongAnimationAloneAndAmongOthersMatchesOneWorker) {
    FreeImage_Initialise(FALSE);
    test::TempDir dir;
    fs::create_directories(dir / "in");
    ASSERT_TRUE(test::WriteGif(dir / "in/long.gif", 150, 240, 160));
    ExpectSameAsOneWorker(dir, {"-i", "in/long.gif"}, "--threads=2");
    // Its frames are written in frame order, so a run that skips what is
    // up to date takes them for one run's.
    const auto again = test::RunProgram({"-i", "in/long.gif", "-o", dir / "four", "--threads=2",
                                         "--skip-existing", "--report=r.jsonl"},
                                        dir.path());
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(test::ReadFile(dir / "r.jsonl").find("\"status\":\"skipped\""), std::string::npos);
    ExpectSameAsOneWorker(
        dir, {"-i", "in/long.gif", "--rotation=30", "--wm-text=%width%x%height%", "--jpg-bpp=8"},
        "--threads=3");
    fs::copy_file(ZD_FIXTURES "/wuffs_gifplayer-muybridge.gif", dir / "in/muybridge.gif");
    fs::copy_file(ZD_FIXTURES "/made_muybridge-cut-after-data.gif", dir / "in/cut.gif");
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(test::WriteGif(dir / ("in/still" + std::to_string(k) + ".gif"), 1, 40 + k, 30));
    }
    dir.write("in/broken.gif", "not a gif");
    ExpectSameAsOneWorker(dir, {"-i", "in", "-d", "--filename-mask=%n%_%filename%.%ext%"},
                          "--threads=2");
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
    ExpectSameAsOneWorker(dir, {"-i", "in", "-q", "--wm-text=No. %n%", "--no-subfolders",
                                "--filename-mask=%n%.%ext%"});
}

// More workers than the machine can use are bounded, with a note on standard
// error; when the system refuses threads, the run goes on with those that
// started. Either way the outcome is that of one worker.
TEST(SideBySide, WorkersBeyondTheMachineAreBoundedAndRefusedThreadsSurvived) {
    FreeImage_Initialise(FALSE);
    test::TempDir dir;
    fs::create_directories(dir / "in");
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(test::WriteGif(dir / ("in/f" + std::to_string(k) + ".gif"), 1 + k % 3));
    }
    const std::vector<std::string> arguments = {"-i", "in"};
    const int most = 4 * std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    auto bounded = ExpectSameAsOneWorker(dir, arguments, "--threads=100000");
    EXPECT_EQ(bounded.errors, "ziridudadu: --threads=100000 is more than this machine can use; "
                              "using " +
                                  std::to_string(most) + "\n");

    // Sanitizers need more address space than the limit below leaves: their
    // builds check the bound above only.
#ifndef ZD_SANITIZED
    // Half-gigabyte thread stacks in 2.5 GiB of address space: the run's own
    // threads start, far fewer workers than asked for do.
    const std::string limited = "ulimit -s 524288 && ulimit -v 2621440 && XDG_RUNTIME_DIR=" +
                                test::ShellQuote(test::PrivateRuntimeDir()) + " ";
    auto refused =
        ExpectSameAsOneWorker(dir, arguments, "--threads=" + std::to_string(most), limited);
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.errors, "");
#endif
}

} // namespace
} // namespace zd
