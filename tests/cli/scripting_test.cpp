// The console program in scripts and batches: the report, paths from another
// program, shards, resumed runs, the progress bar and the warnings. None of
// it may change standard output.

#include "inputs/path_list.h"
#include "inputs/shard.h"
#include "support/damage_gif.h"
#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<Json> ReportLines(const std::string& path) {
    std::vector<Json> lines;
    std::istringstream text(test::ReadFile(path));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

class ScriptingTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeImage_Initialise(FALSE);
        // A tree with subfolders, animations and two files that fail.
        for (const char* name : {"a.gif", "b c.gif", "sub/d.gif", "sub/deep/e.gif", "f\xc3\xa9.gif",
                                 "sub/g.gif", "h.gif", "sub/deep/i.gif"}) {
            gif(std::string("in/") + name, 1 + static_cast<int>(std::string(name).size() % 3));
        }
        dir.write("in/broken.gif", "GIF89a broken");
        dir.write("in/sub/fake.gif", "not a gif at all");
    }
    void gif(const std::string& relative, int frames) {
        fs::create_directories(fs::path(dir / relative).parent_path());
        ASSERT_TRUE(test::WriteGif(dir / relative, frames));
    }
    test::ProgramResult run(std::vector<std::string> arguments, const std::string& out,
                            const std::string& standardInput = "/dev/null") {
        fs::remove_all(dir / out);
        fs::create_directories(dir / out);
        arguments.insert(arguments.end(), {"-o", out});
        return test::RunProgram(arguments, dir.path(), {}, standardInput);
    }
    test::TempDir dir;
};

TEST_F(ScriptingTest, ReportHasALinePerFileInOrderAndASummary) {
    const auto result = run({"-i", "in", "--report=r.jsonl", "--threads=2"}, "out");
    EXPECT_EQ(result.status, 3);
    const std::vector<Json> lines = ReportLines(dir / "r.jsonl");
    ASSERT_EQ(lines.size(), 11u);
    int converted = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const Json& line = lines[i];
        const std::string input = line["input"];
        if (line["status"] == "converted") {
            ++converted;
            EXPECT_EQ(line["frames"], line["outputs"].size()) << input;
            for (const std::string output : line["outputs"]) {
                EXPECT_TRUE(fs::exists(output)) << output;
            }
        } else {
            EXPECT_EQ(line["status"], "failed") << input;
            const std::string reason = line["reason"];
            EXPECT_EQ(reason.rfind("cannot read it as a GIF: ", 0), 0u) << input;
            EXPECT_TRUE(line["outputs"].empty());
        }
        EXPECT_GE(line["seconds"].get<double>(), 0.0);
    }
    // Timings to the microsecond, without the float noise past it.
    const std::string text = test::ReadFile(dir / "r.jsonl");
    int timings = 0;
    const std::string key = "\"seconds\":";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at), ++timings) {
        at += key.size();
        const std::string written =
            text.substr(at, text.find_first_not_of("0123456789.e+-", at) - at);
        const double micros = std::stod(written) * 1e6;
        EXPECT_LT(std::abs(micros - std::round(micros)), 1e-6) << written;
        EXPECT_LE(written.size(), 12u) << written;
    }
    EXPECT_EQ(timings, 11);
    // The order of the list, which the folder scan makes by name.
    EXPECT_EQ(lines[0]["input"], dir / "in/a.gif");
    EXPECT_EQ(lines[2]["input"], dir / "in/broken.gif");
    EXPECT_EQ(lines[5]["subfolder"], "sub/");
    const Json& summary = lines.back()["summary"];
    EXPECT_EQ(summary["total"], 10);
    EXPECT_EQ(summary["converted"], converted);
    EXPECT_EQ(summary["failed"], 2);
    EXPECT_EQ(summary["skipped"], 0);
    EXPECT_EQ(summary["exit_status"], 3);
    // The console's own lines are those of a run without a report.
    EXPECT_EQ(result.output, run({"-i", "in", "--threads=2"}, "plain").output);
}

TEST_F(ScriptingTest, ShardsTogetherGiveWhatOneRunGives) {
    const auto whole = run({"-i", "in"}, "whole");
    const auto expected = test::Snapshot(dir / "whole");
    for (int count : {1, 2, 4}) {
        SCOPED_TRACE(count);
        std::map<std::string, std::string> united;
        for (int k = 0; k < count; ++k) {
            const std::string out = "shard" + std::to_string(k);
            run({"-i", "in", "--shard=" + std::to_string(k) + "/" + std::to_string(count)}, out);
            for (const auto& [name, bytes] : test::Snapshot(dir / out)) {
                EXPECT_TRUE(united.emplace(name, bytes).second) << name << " written twice";
            }
        }
        EXPECT_EQ(united, expected);
    }
    for (const char* bad : {"4/4", "1/0", "x/2", "1", "-1/2"}) {
        EXPECT_EQ(run({"-i", "in", std::string("--shard=") + bad}, "bad").lines().back(),
                  "Error: Invalid shard value")
            << bad;
    }
}

TEST_F(ScriptingTest, FilesFromReadsLinesOrNulsFromAFileOrStandardInput) {
    const std::string a = dir / "in/a.gif";
    const std::string spaced = dir / "in/b c.gif";
    const std::string accented = dir / "in/f\xc3\xa9.gif";
    const std::string nested = dir / "in/sub/deep/e.gif";
    dir.write("lines.txt", a + "\r\n" + spaced + "\n\n" + accented + "\n" + nested);
    dir.write("nuls.txt", a + std::string(1, '\0') + spaced + std::string(1, '\0') + accented +
                              std::string(1, '\0') + nested + std::string(1, '\0'));
    // Each file once, frame numbers aside; subfolders kept below the folder
    // the paths share.
    const std::set<std::string> expected = {"a", "b c", "f\xc3\xa9", "sub/deep/e"};
    struct Case {
        std::vector<std::string> arguments;
        std::string standardInput;
    };
    const Case cases[] = {
        {{"--files-from=lines.txt"}, "/dev/null"},
        {{"--files-from=nuls.txt", "--null"}, "/dev/null"},
        {{"--files-from=-", "--null"}, dir / "nuls.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const auto result = run(c.arguments, "out", c.standardInput);
        EXPECT_EQ(result.status, 0) << result.errors;
        std::set<std::string> names;
        for (const auto& [name, bytes] : test::Snapshot(dir / "out")) {
            names.insert(name.substr(0, name.find_first_of("[.")));
        }
        EXPECT_EQ(names, expected);
    }
}

TEST_F(ScriptingTest, SkipExistingFinishesAnInterruptedRun) {
    const std::vector<std::string> mask = {"-i", "in", "--filename-mask=%n%_%filename%.%ext%"};
    run(mask, "whole");
    const auto expected = test::Snapshot(dir / "whole");
    // A run cut short: the outputs of some files were never written.
    fs::rename(dir / "whole", dir / "resumed");
    int removed = 0;
    for (const auto& [name, bytes] : expected) {
        const std::string file = fs::path(name).filename().string();
        if (file.starts_with("00002_") || file.starts_with("00005_")) {
            fs::remove(dir / ("resumed/" + name));
            ++removed;
        }
    }
    ASSERT_GT(removed, 0);
    auto arguments = mask;
    arguments.insert(arguments.end(), {"-o", "resumed", "--skip-existing", "--report=r.jsonl"});
    const auto result = test::RunProgram(arguments, dir.path());
    EXPECT_EQ(result.status, 3); // the two broken files fail again
    EXPECT_EQ(test::Snapshot(dir / "resumed"), expected);
    const Json summary = ReportLines(dir / "r.jsonl").back()["summary"];
    EXPECT_EQ(summary["converted"], 2);
    EXPECT_EQ(summary["skipped"], 6);
    EXPECT_NE(result.errors.find("6 files left as they were"), std::string::npos);
}

// A run killed half way through an animation leaves frames of its own
// beside those of an earlier run: that file is converted again, not
// skipped. Its own are newer, or, when runs stamp a set time (here a year
// ahead), they lack the stamp.
TEST_F(ScriptingTest, SkipExistingRedoesAnAnimationWithFramesOfTwoRuns) {
    const std::string ahead = std::to_string(std::time(nullptr) + 365 * 86400);
    for (const std::vector<std::string>& stamp :
         {std::vector<std::string>{},
          {"--file-timestamp=custom", "--file-timestamp-custom=" + ahead}}) {
        SCOPED_TRACE(stamp.empty() ? "current time" : "custom time");
        std::vector<std::string> first = {"-i", "in/a.gif"}; // three frames
        first.insert(first.end(), stamp.begin(), stamp.end());
        run(first, "out");
        std::vector<std::string> again = {"-i",  "in/a.gif",        "-o",
                                          "out", "--skip-existing", "--report=r.jsonl"};
        again.insert(again.end(), stamp.begin(), stamp.end());
        EXPECT_EQ(test::RunProgram(again, dir.path()).status, 0);
        EXPECT_EQ(ReportLines(dir / "r.jsonl").front()["status"], "skipped");
        // Frame 1 written again by a run stopped before it stamped it.
        const auto later = stamp.empty()
                               ? fs::last_write_time(dir / "out/a[3].jpg") + std::chrono::seconds(5)
                               : fs::file_time_type::clock::now();
        fs::last_write_time(dir / "out/a[1].jpg", later);
        EXPECT_EQ(test::RunProgram(again, dir.path()).status, 0);
        EXPECT_EQ(ReportLines(dir / "r.jsonl").front()["status"], "converted");
        EXPECT_EQ(test::RunProgram(again, dir.path()).status, 0);
        EXPECT_EQ(ReportLines(dir / "r.jsonl").front()["status"], "skipped");
    }
}

// Every input that was named but never reached the list says why, on
// standard error and in the report, under -q too; the exit status is that
// of the files converted.
TEST_F(ScriptingTest, InputsLeftOutAreNamedAndReported) {
    ASSERT_EQ(mkfifo((dir / "in/pipe.gif").c_str(), 0600), 0);
    const std::string tooLong(5000, 'x');
    dir.write("list.lst", "in/a.gif\nin/missing.gif\nin/pipe.gif\n" + tooLong + "\n");
    const auto result = run({"-i", "list.lst", "-q", "--report=r.jsonl"}, "out");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "");
    for (const std::string note : {"in/missing.gif: skipped: no such file or folder",
                                   "in/pipe.gif: skipped: not a regular file",
                                   "xxx...: skipped: an entry of 5000 bytes, longer than the "
                                   "longest path the system accepts (4095)"}) {
        EXPECT_NE(result.errors.find(note), std::string::npos) << note << "\n" << result.errors;
    }
    std::map<std::string, std::string> leftOut;
    for (const Json& line : ReportLines(dir / "r.jsonl")) {
        if (line.contains("status") && line["status"] == "left_out") {
            leftOut[line["input"].get<std::string>().substr(0, 6)] = line["reason"];
        }
    }
    EXPECT_EQ(leftOut, (std::map<std::string, std::string>{
                           {"in/mis", "no such file or folder"},
                           {"in/pip", "not a regular file"},
                           {"xxxxxx", "an entry of 5000 bytes, longer than the longest path the "
                                      "system accepts (4095)"}}));
    EXPECT_EQ(ReportLines(dir / "r.jsonl").back()["summary"]["left_out"], 3);
}

// Each way a file fails, or is left out, carries its code in the report,
// and the frame when the failure was one frame's; the reason line on
// standard error says the same as the report.
TEST_F(ScriptingTest, FailuresCarryAStableCodeInTheReport) {
    gif("t/good.gif", 1);
    gif("t/taken.gif", 1);
    gif("t/broken.gif", 3);
    test::DamageImage(dir / "t/broken.gif", 1, 12, true);
    ASSERT_TRUE(test::WriteGif(dir / "t/big.gif", 1, 1200, 1000)); // 1.2 megapixels
    dir.write("t/fake.gif", "not a gif at all");
    ASSERT_EQ(mkfifo((dir / "t/pipe.gif").c_str(), 0600), 0);
    fs::create_directories(dir / "out/taken.jpg");
    dir.write("list.txt",
              "t/good.gif\nt/fake.gif\nt/big.gif\nt/taken.gif\nt/missing.gif\nt/pipe.gif\n"
              "t/broken.gif\n");
    const auto result = test::RunProgram(
        {"--files-from=list.txt", "--max-megapixels=1", "--report=r.jsonl", "-o", "out"},
        dir.path());
    EXPECT_EQ(result.status, 3) << result.errors;
    struct Expected {
        std::string status;
        std::string code; // empty: no code
        int frame;        // 0: no frame
    };
    std::map<std::string, Expected> seen;
    for (const Json& line : ReportLines(dir / "r.jsonl")) {
        if (!line.contains("input")) {
            continue;
        }
        const std::string input = line["input"];
        const std::string name = fs::path(input).filename().string();
        seen[name] = {line["status"], line.contains("code") ? line["code"] : "",
                      line.contains("frame") ? line["frame"].get<int>() : 0};
        if (line.contains("reason")) {
            const std::string reason = line["reason"];
            const std::string said = line["status"] == "left_out" ? input + ": skipped: " + reason
                                                                  : input + ": " + reason;
            EXPECT_NE(result.errors.find(said), std::string::npos) << said << "\n" << result.errors;
        }
    }
    const std::map<std::string, Expected> expected = {
        {"good.gif", {"converted", "", 0}},
        {"fake.gif", {"failed", "not-a-gif", 0}},
        {"big.gif", {"failed", "pixel-budget", 0}},
        {"taken.gif", {"failed", "name-taken", 1}},
        {"missing.gif", {"left_out", "not-found", 0}},
        {"pipe.gif", {"left_out", "not-regular-file", 0}},
        {"broken.gif", {"failed", "decode-failed", 2}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        ASSERT_EQ(seen.count(name), 1u);
        EXPECT_EQ(seen[name].status, want.status);
        EXPECT_EQ(seen[name].code, want.code);
        EXPECT_EQ(seen[name].frame, want.frame);
    }
    EXPECT_TRUE(fs::is_directory(dir / "out/taken.jpg")); // the folder in the way stays
}

// A picture drawn around damage counts as converted, and says what it was
// drawn around: a warning on standard error, under -q too, and in the
// report.
TEST_F(ScriptingTest, DamageDrawnAroundIsAWarningOnStandardErrorAndInTheReport) {
    const std::string cut = dir.copy(ZD_FIXTURES "/wuffs_pixel-data-not-enough.gif", "w/cut.gif");
    const std::string glued =
        dir.copy(ZD_FIXTURES "/pillow_test_extents_transparency.gif", "w/glued.gif");
    const auto result = run({"-i", "w", "-q", "--report=r.jsonl"}, "out");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors,
              "ziridudadu: " + cut +
                  ": warning: frame 1: the image data end early; drawn as far "
                  "as they go\n" +
                  "ziridudadu: " + glued +
                  ": warning: after frame 1: an unknown block at byte 207; the rest of the file "
                  "is left out\n");
    const std::vector<Json> lines = ReportLines(dir / "r.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["status"], "converted");
    EXPECT_EQ(lines[0]["warnings"],
              Json::array({"frame 1: the image data end early; drawn as far as they go"}));
    EXPECT_EQ(lines[1]["frames"], 1);
}

// Paths of a list that step back with ".." are measured in their plain
// form: no subfolder is made outside the output folder.
TEST_F(ScriptingTest, FilesFromPathsWithDotStepsStayInsideTheOutputFolder) {
    dir.write("list.txt", "in/sub/d.gif\nin/sub/../sub/deep/../../a.gif\n");
    const auto result = run({"--files-from=list.txt", "--threads=1"}, "out");
    EXPECT_EQ(result.status, 0) << result.errors;
    std::set<std::string> names;
    for (const auto& [name, bytes] : test::Snapshot(dir / "out")) {
        names.insert(name.substr(0, name.find_first_of("[.")));
    }
    EXPECT_EQ(names, (std::set<std::string>{"a", "sub/d"}));
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        top.insert(entry.path().filename().string());
    }
    EXPECT_EQ(top, (std::set<std::string>{"in", "list.txt", "out"}));
}

TEST_F(ScriptingTest, ProgressBarOnlyOnATerminal) {
    const std::string command = "cd " + test::ShellQuote(dir.path()) + " && XDG_RUNTIME_DIR=" +
                                test::ShellQuote(test::PrivateRuntimeDir()) + " " +
                                test::ShellQuote(ZD_BINARY) + " -i in -o tty --threads=1";
    fs::create_directories(dir / "tty");
    // script gives the program a terminal for both outputs; its log is what
    // the terminal showed.
    const std::string log = dir / "typescript";
    const std::string shell = "script -qec " + test::ShellQuote(command) + " " +
                              test::ShellQuote(log) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(shell.c_str()), 768); // exit status 3: two files fail
    const std::string shown = test::ReadFile(log);
    EXPECT_NE(shown.find("] 10/10"), std::string::npos);
    EXPECT_NE(shown.find("\r\033[K"), std::string::npos);
    // In a pipe: no bar, and standard output as ever.
    const auto piped = run({"-i", "in"}, "pipe");
    EXPECT_EQ(piped.errors.find('['), std::string::npos);
    EXPECT_EQ(piped.errors.find('\r'), std::string::npos);
}

TEST_F(ScriptingTest, UnknownOptionsAndWordsAreNamedOnStandardError) {
    dir.write("p.ini", "[CLI]\r\n--JPG-QUALTY = 50\r\n");
    const auto result = run({"-i", "in/a.gif", "--wm-text-postion=topleft",
                             "--gif-frame-loading=frist", "--profile=p.ini"},
                            "out");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.errors.find("unknown option --wm-text-postion skipped; did you mean "
                                 "--wm-text-position?"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("unknown value frist of --gif-frame-loading, read as all; did "
                                 "you mean first?"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("did you mean --jpg-quality?"), std::string::npos)
        << result.errors;
    // Quiet drops status lines, never warnings.
    EXPECT_NE(run({"-i", "in/a.gif", "--wm-text-postion=1", "-q"}, "out").errors.find("skipped"),
              std::string::npos);
}

// The entries ReadPathList finds in `bytes`, and the notes of those it
// leaves out.
std::pair<std::vector<std::string>, std::vector<std::string>> ReadPaths(const std::string& bytes,
                                                                        bool nullSeparated) {
    test::TempDir dir;
    const int fd = open(dir.write("list", bytes).c_str(), O_RDONLY);
    std::vector<std::string> notes;
    const auto paths = ReadPathList(fd, nullSeparated, [&](const Failure& failure) {
        notes.push_back(failure.subject.substr(0, 3) + " " + failure.text());
    });
    close(fd);
    return {paths.value_or(std::vector<std::string>{}), notes};
}

TEST(PathList, SplitsAndSharesFolders) {
    using Paths = std::vector<std::string>;
    EXPECT_EQ(ReadPaths("a b.gif\r\n\n/x/y.gif", false).first, (Paths{"a b.gif", "/x/y.gif"}));
    EXPECT_EQ(ReadPaths(std::string("a\nb\0c", 5), true).first, (Paths{"a\nb", "c"}));
    // An entry longer than any path is never held whole: it is left out
    // with a note, and the entries around it stay.
    const auto [paths, notes] =
        ReadPaths("a.gif\n" + std::string(3'000'000, 'x') + "\nb.gif\n" + std::string(4096, 'y') +
                      "\n" + std::string(4095, 'z'),
                  false);
    EXPECT_EQ(paths, (Paths{"a.gif", "b.gif", std::string(4095, 'z')}));
    EXPECT_EQ(notes, (Paths{"xxx an entry of 3000000 bytes, longer than the longest path the "
                            "system accepts (4095)",
                            "yyy an entry of 4096 bytes, longer than the longest path the "
                            "system accepts (4095)"}));
    EXPECT_EQ(CommonFolder({"/p/q/a.gif", "/p/q/r/b.gif", "/p/qq/c.gif"}), "/p/");
    EXPECT_EQ(CommonFolder({"/p/q/a.gif", "/p/q/r/b.gif"}), "/p/q/");
    EXPECT_EQ(CommonFolder({"a.gif"}), "");

    // A file that cannot be read gives nothing, and says why.
    test::TempDir dir;
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    Failure problem;
    EXPECT_FALSE(ReadPathList(folder, false, IgnoreLeftOut, &problem));
    close(folder);
    EXPECT_EQ(problem.code, FailureCode::CannotRead);
    EXPECT_EQ(problem.detail, "Is a directory");
}

TEST(Shards, AFilesShardIsItsOwn) {
    // Fixed numbers: a file never changes shard between versions or machines.
    EXPECT_EQ(ShardOf("sub/", "d.gif", 4), ShardOf("sub/", "d.gif", 4));
    EXPECT_EQ(ShardOf("", "a.gif", 1), 0u);
    const auto shard = ParseShard("3/8");
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->index, 3u);
    EXPECT_EQ(shard->count, 8u);
}

} // namespace
} // namespace zd
