// The console program watching a folder, with real notices of the kernel
// in a temporary folder: files arriving complete, written slowly, moved in,
// written again, under a temporary name; a restart; the stop; polling; a
// folder that vanishes. Waits are generous and bounded; nothing is timed.

#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zd {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Long enough for a loaded machine; a test that waits this long has failed.
constexpr auto kPatience = std::chrono::seconds(60);

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The program running in the background; always ended, whatever the test
// does.
class Watcher {
public:
    // `permissionsHold`: root runs it without the capabilities that let it
    // read any folder, so that a folder's permissions apply to it.
    Watcher(const test::TempDir& dir, std::vector<std::string> arguments,
            bool permissionsHold = false) {
        out_ = dir / "stdout.txt";
        err_ = dir / "stderr.txt";
        // Gone before the start, so that what an earlier run wrote there is
        // never read as this one's.
        fs::remove(out_);
        fs::remove(err_);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.path().c_str()) != 0) {
                ::_exit(127);
            }
            ::setenv("XDG_RUNTIME_DIR", test::PrivateRuntimeDir().c_str(), 1);
            const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (permissionsHold && ::geteuid() == 0) {
                arguments.insert(arguments.begin(),
                                 {"/usr/bin/setpriv",
                                  "--bounding-set=-dac_override,-dac_read_search", ZD_BINARY});
            } else {
                arguments.insert(arguments.begin(), ZD_BINARY);
            }
            std::vector<char*> argv;
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Watcher() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    std::string output() const { return test::ReadFile(out_); }
    std::string errors() const { return test::ReadFile(err_); }
    // Waiting for arrivals: the folder as it was has been converted.
    bool watching() const {
        return WaitFor([&] { return errors().find("Ctrl+C ends") != std::string::npos; });
    }
    // The exit status once it has ended by itself; -1 when it has not.
    int ended() {
        return WaitFor([&] { return reap(WNOHANG); }) ? status_ : -1;
    }
    // SIGINT, then the exit status.
    int stop() {
        ::kill(pid_, SIGINT);
        return ended();
    }

private:
    bool reap(int flags) {
        int raw = 0;
        if (::waitpid(pid_, &raw, flags) != pid_) {
            return false;
        }
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }

    std::string out_;
    std::string err_;
    pid_t pid_ = -1;
    int status_ = -1;
};

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeImage_Initialise(FALSE);
        fs::create_directories(dir / "in");
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "staging");
    }
    void TearDown() override {
        // A test that failed half way may leave a folder it made unreadable.
        std::error_code ignored;
        fs::permissions(dir / "in/sub", fs::perms::owner_all, ignored);
    }

    // The bytes of a GIF `width` pixels wide, made outside the watched folder.
    std::string gifBytes(int width, int frames = 1) {
        const std::string path = dir / "staging/made.gif";
        EXPECT_TRUE(test::WriteGif(path, frames, width, 10));
        std::string bytes = test::ReadFile(path);
        fs::remove(path);
        return bytes;
    }
    // Written in one open and close, as most programs write.
    void drop(const std::string& relative, const std::string& bytes) { dir.write(relative, bytes); }
    // A GIF made in the staging folder and renamed into the watched one.
    void moveIn(const std::string& relative, int width) {
        const std::string staged = dir.write("staging/moving.gif", gifBytes(width));
        fs::create_directories(fs::path(dir / relative).parent_path());
        fs::rename(staged, dir / relative);
    }

    std::vector<Json> report() const {
        std::vector<Json> lines;
        std::istringstream text(test::ReadFile(dir / "r.jsonl"));
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '}') {
                lines.push_back(Json::parse(line));
            }
        }
        return lines;
    }
    // The report lines of `relative` below in/.
    std::vector<Json> linesOf(const std::string& relative) const {
        std::vector<Json> found;
        for (const Json& line : report()) {
            if (line.contains("input") && line["input"] == dir / ("in/" + relative)) {
                found.push_back(line);
            }
        }
        return found;
    }
    bool convertedTimes(const std::string& relative, size_t times) const {
        return WaitFor([&] { return linesOf(relative).size() >= times; });
    }
    // The width of the JPEG written for in/`relative`.
    unsigned widthOf(const std::string& output) const {
        test::Rgb colour{};
        unsigned width = 0;
        return test::CentreColour(dir / output, colour, nullptr, &width) ? width : 0;
    }
    std::vector<std::string> watchArguments(std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments = {"-i",         "in", "-o", "out", "--report=r.jsonl",
                                              "--threads=2"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    test::TempDir dir;
};

TEST_F(WatchTest, ConvertsWhatArrivesCompleteOnceAgainWhenWrittenAgainAndGoesOnAfterFailures) {
    Watcher watcher(dir, watchArguments({"--watch"}));
    ASSERT_TRUE(watcher.watching()) << watcher.errors();

    // Written slowly in chunks through one descriptor: nothing is read
    // before its close, which a file dropped after the first chunk shows.
    const std::string slow = gifBytes(40);
    const int fd = ::open((dir / "in/slow.gif").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, slow.data(), slow.size() / 2), static_cast<ssize_t>(slow.size() / 2));
    drop("in/marker.gif", gifBytes(8));
    ASSERT_TRUE(convertedTimes("marker.gif", 1)) << watcher.errors();
    EXPECT_TRUE(linesOf("slow.gif").empty());
    const size_t rest = slow.size() - slow.size() / 2;
    ASSERT_EQ(::write(fd, slow.data() + slow.size() / 2, rest), static_cast<ssize_t>(rest));
    ::close(fd);
    ASSERT_TRUE(convertedTimes("slow.gif", 1)) << watcher.errors();
    EXPECT_EQ(widthOf("out/slow.jpg"), 40u);

    // Moved in, into a folder made while watching too.
    moveIn("in/moved.gif", 24);
    moveIn("in/new/deeper/moved.gif", 28);
    ASSERT_TRUE(convertedTimes("moved.gif", 1)) << watcher.errors();
    ASSERT_TRUE(convertedTimes("new/deeper/moved.gif", 1)) << watcher.errors();
    EXPECT_EQ(widthOf("out/moved.jpg"), 24u);
    EXPECT_EQ(widthOf("out/new/deeper/moved.jpg"), 28u);

    // Written again: converted again, the new output in place of the old.
    drop("in/moved.gif", gifBytes(32));
    ASSERT_TRUE(convertedTimes("moved.gif", 2)) << watcher.errors();
    EXPECT_EQ(widthOf("out/moved.jpg"), 32u);

    // A file that fails is reported as in a batch, and watching goes on.
    drop("in/broken.gif", "GIF89a broken");
    ASSERT_TRUE(convertedTimes("broken.gif", 1)) << watcher.errors();
    EXPECT_EQ(linesOf("broken.gif").at(0)["status"], "failed");
    drop("in/last.gif", gifBytes(8));
    ASSERT_TRUE(convertedTimes("last.gif", 1)) << watcher.errors();

    // Deleting an input leaves its outputs.
    fs::remove(dir / "in/marker.gif");

    EXPECT_EQ(watcher.stop(), 3) << watcher.errors();
    EXPECT_TRUE(fs::exists(dir / "out/marker.jpg"));
    EXPECT_EQ(linesOf("slow.gif").size(), 1u);
    EXPECT_EQ(linesOf("marker.gif").size(), 1u);
    const std::vector<Json> lines = report();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["watch"], "started");
    EXPECT_EQ(lines[lines.size() - 2]["watch"], "ended");
    EXPECT_EQ(lines.back()["summary"]["total"], 7);
    EXPECT_EQ(lines.back()["summary"]["exit_status"], 3);
    // The counts on standard output, as a batch prints them.
    EXPECT_NE(watcher.output().find("Files converted: 6 of 7"), std::string::npos)
        << watcher.output();
}

TEST_F(WatchTest, TemporaryNamesWaitForTheirRename) {
    Watcher watcher(dir, watchArguments({"--watch"}));
    ASSERT_TRUE(watcher.watching()) << watcher.errors();
    const std::string bytes = gifBytes(16);
    for (const char* name : {"in/a.gif.part", "in/b.gif.crdownload", "in/c.gif.tmp", "in/.d.gif"}) {
        drop(name, bytes);
    }
    drop("in/marker.gif", bytes);
    ASSERT_TRUE(convertedTimes("marker.gif", 1)) << watcher.errors();
    EXPECT_EQ(report().size(), 2u); // the start and the marker
    fs::rename(dir / "in/a.gif.part", dir / "in/a.gif");
    ASSERT_TRUE(convertedTimes("a.gif", 1)) << watcher.errors();
    EXPECT_EQ(watcher.stop(), 0) << watcher.errors();
    EXPECT_EQ(report().back()["summary"]["total"], 2);
}

TEST_F(WatchTest, ARestartConvertsWhatArrivedMeanwhileAndNothingTwice) {
    drop("in/before.gif", gifBytes(16));
    {
        Watcher watcher(dir, watchArguments({"--watch"}));
        ASSERT_TRUE(watcher.watching()) << watcher.errors();
        ASSERT_TRUE(convertedTimes("before.gif", 1)) << watcher.errors();
        drop("in/first.gif", gifBytes(16));
        ASSERT_TRUE(convertedTimes("first.gif", 1)) << watcher.errors();
        EXPECT_EQ(watcher.stop(), 0) << watcher.errors();
    }
    const auto written = fs::last_write_time(dir / "out/first.jpg");
    drop("in/meanwhile.gif", gifBytes(16));

    Watcher watcher(dir, watchArguments({"--watch"}));
    ASSERT_TRUE(watcher.watching()) << watcher.errors();
    // Files changed just before the start wait to hold still first.
    ASSERT_TRUE(convertedTimes("meanwhile.gif", 1)) << watcher.errors();
    ASSERT_TRUE(convertedTimes("first.gif", 1)) << watcher.errors();
    EXPECT_EQ(linesOf("meanwhile.gif").at(0)["status"], "converted");
    EXPECT_EQ(linesOf("first.gif").at(0)["status"], "skipped");
    EXPECT_EQ(linesOf("before.gif").at(0)["status"], "skipped");
    EXPECT_EQ(fs::last_write_time(dir / "out/first.jpg"), written);
    EXPECT_EQ(watcher.stop(), 0) << watcher.errors();
    EXPECT_NE(watcher.output().find("Files converted: 3 of 3"), std::string::npos);
}

// Polling is what a folder without notices gets; the folder here has them,
// but a polling watch never asks for them.
TEST_F(WatchTest, PollingConvertsFilesOnceTheyHoldStill) {
    Watcher watcher(dir, watchArguments({"--watch-poll=1"}));
    ASSERT_TRUE(watcher.watching()) << watcher.errors();
    drop("in/a.gif", gifBytes(16));
    moveIn("in/sub/b.gif", 20);
    drop("in/c.gif.part", gifBytes(16));
    ASSERT_TRUE(convertedTimes("a.gif", 1)) << watcher.errors();
    ASSERT_TRUE(convertedTimes("sub/b.gif", 1)) << watcher.errors();
    EXPECT_EQ(widthOf("out/sub/b.jpg"), 20u);
    drop("in/a.gif", gifBytes(36));
    ASSERT_TRUE(convertedTimes("a.gif", 2)) << watcher.errors();
    EXPECT_EQ(widthOf("out/a.jpg"), 36u);
    EXPECT_FALSE(fs::exists(dir / "out/c.jpg"));
    EXPECT_EQ(watcher.stop(), 0) << watcher.errors();
    EXPECT_EQ(report().front()["mode"], "poll");
    EXPECT_EQ(report().back()["summary"]["total"], 3);
}

TEST_F(WatchTest, AVanishedSubfolderIsSaidAndTheTopFolderGoneEndsTheRun) {
    for (const char* arguments : {"--watch", "--watch-poll=1"}) {
        fs::create_directories(dir / "in/sub/deep");
        Watcher watcher(dir, watchArguments({arguments}));
        ASSERT_TRUE(watcher.watching()) << arguments << watcher.errors();
        fs::remove_all(dir / "in/sub");
        ASSERT_TRUE(WaitFor([&] {
            return watcher.errors().find("in/sub/: it ") != std::string::npos;
        })) << arguments
            << watcher.errors();
        drop("in/after.gif", gifBytes(16));
        ASSERT_TRUE(convertedTimes("after.gif", 1)) << arguments << watcher.errors();

        fs::remove_all(dir / "in");
        EXPECT_EQ(watcher.ended(), 1) << arguments << watcher.errors();
        EXPECT_NE(watcher.output().find("Files converted: 1 of 1"), std::string::npos);
        fs::create_directories(dir / "in");
        fs::remove(dir / "r.jsonl");
    }
}

TEST_F(WatchTest, AnUnreadableSubfolderIsSaidAndSoIsItsReturn) {
    for (const char* arguments : {"--watch", "--watch-poll=1"}) {
        fs::create_directories(dir / "in/sub");
        Watcher watcher(dir, watchArguments({arguments}), true);
        ASSERT_TRUE(watcher.watching()) << arguments << watcher.errors();
        fs::permissions(dir / "in/sub", fs::perms::none);
        ASSERT_TRUE(WaitFor([&] {
            return watcher.errors().find("in/sub/: cannot read it") != std::string::npos;
        })) << arguments
            << watcher.errors();
        fs::permissions(dir / "in/sub", fs::perms::owner_all);
        ASSERT_TRUE(WaitFor([&] {
            return watcher.errors().find("in/sub/: readable again") != std::string::npos;
        })) << arguments
            << watcher.errors();
        drop("in/sub/after.gif", gifBytes(16));
        ASSERT_TRUE(convertedTimes("sub/after.gif", 1)) << arguments << watcher.errors();
        EXPECT_EQ(watcher.stop(), 0) << arguments << watcher.errors();
        fs::remove_all(dir / "in/sub");
    }
}

TEST(WatchRefusals, NeedAFolderAndASensibleInterval) {
    test::TempDir dir;
    FreeImage_Initialise(FALSE);
    ASSERT_TRUE(test::WriteGif(dir / "a.gif", 1));
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"-i", "a.gif", "--watch"}, "Error: Invalid input folder"},
        {{"-i", ".", "--watch-poll=0"}, "Error: Invalid watch-poll value"},
        {{"-i", ".", "--watch-poll=x"}, "Error: Invalid watch-poll value"},
    };
    for (const Case& c : cases) {
        const test::ProgramResult result = test::RunProgram(c.arguments, dir.path());
        EXPECT_EQ(result.status, 1) << c.error;
        EXPECT_NE(result.output.find(c.error), std::string::npos) << result.output;
    }
}

} // namespace
} // namespace zd
