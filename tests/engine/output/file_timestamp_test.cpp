/*
 * Tests ApplyFileTimestamp, which sets an output file's modification time from
 * advanced.fileTimestamp. Code 0 leaves the file as it is, 1 copies the input's modification time
 * to the nanosecond, and 2 applies customTimestamp read as local time. SetUp gives each test a
 * fresh temporary folder holding an input and an output whose access and modification times are
 * known, so any change the call makes shows up against them. Where the output's access time is
 * checked, it must stay as it was.
 */
#include "engine/output/file_timestamp.h"

#include "settings/conversion_settings.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

class FileTimestampTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern's buffer must be writable;
        // afterwards it holds the name of the folder that was created.
        std::string pattern = (fs::temp_directory_path() / "zd_stamp_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The input's modification time has a nonzero nanosecond part, so a copy cut down to whole
        // seconds fails the Original test.
        input_ = touch("in.gif", {1000000000, 123456789}, {1000000000, 0});
        // The output's times differ from the input's and from each other, so the tests can tell
        // which field changed, if any.
        output_ = touch("out.jpg", {1500000000, 0}, {1600000000, 0});
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string touch(const char* name, timespec modified, timespec accessed) {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << "x";
        // utimensat takes the access time first and the modification time second, the reverse of
        // touch's parameter order.
        const timespec times[2] = {accessed, modified};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }

    static struct stat statOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0);
        return info;
    }

    fs::path dir_;
    std::string input_;
    std::string output_;

    AdvancedSettings advanced;

private:
    test::ScopedTimeZone zone_; // CustomIsLocalTime sets its own zone
};

TEST_F(FileTimestampTest, CurrentLeavesOutputAlone) {
    advanced.fileTimestamp = 0;
    ApplyFileTimestamp(advanced, input_, output_);
    EXPECT_EQ(statOf(output_).st_mtime, 1500000000);
}

TEST_F(FileTimestampTest, OriginalCopiesInputModificationTimeOnly) {
    advanced.fileTimestamp = 1;
    ApplyFileTimestamp(advanced, input_, output_);
    struct stat out = statOf(output_);
    EXPECT_EQ(out.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(out.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(out.st_atime, 1600000000);
}

TEST_F(FileTimestampTest, CustomIsLocalTime) {
    setenv("TZ", "ZZZ-2", 1); // two hours east of UTC, no daylight saving
    tzset();
    advanced.fileTimestamp = 2;
    advanced.customTimestamp = 1577880000; // 2020-01-01 12:00:00 local
    ApplyFileTimestamp(advanced, input_, output_);
    struct stat out = statOf(output_);
    // The stamp is read as local wall-clock fields, so in a zone two hours east the instant is
    // 7200 seconds earlier: 1577880000 − 7200 = 1577872800.
    EXPECT_EQ(out.st_mtime, 1577880000 - 2 * 3600);
    EXPECT_EQ(out.st_atime, 1600000000);
}

TEST_F(FileTimestampTest, MissingFilesAreIgnored) {
    advanced.fileTimestamp = 1;
    // With the input missing, there is no time to copy and the output keeps its own.
    ApplyFileTimestamp(advanced, (dir_ / "gone.gif").string(), output_);
    EXPECT_EQ(statOf(output_).st_mtime, 1500000000);
    ApplyFileTimestamp(advanced, input_, (dir_ / "gone.jpg").string());
    advanced.fileTimestamp = 2;
    ApplyFileTimestamp(advanced, input_, (dir_ / "gone.jpg").string());
    // With the output missing, neither mode 1 nor mode 2 may create it.
    EXPECT_FALSE(fs::exists(dir_ / "gone.jpg"));
}

} // namespace
} // namespace zd
