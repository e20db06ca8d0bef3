#include "platform/instance_lock.h"

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

constexpr char kName[] = "Lock test";

// No runtime folder, as for root, cron and containers: the temporary folder
// is a test folder of its own.
struct NoRuntimeFolder {
    test::TempDir temp;
    test::ScopedEnvironment runtime{"XDG_RUNTIME_DIR"};
    test::ScopedEnvironment tmpdir{"TMPDIR", temp.path()};
    std::string folder = temp / ("ziridudadu-" + std::to_string(getuid()));
    std::string lockFile = folder + "/" + kName + ".lock";
    NoRuntimeFolder() { unsetenv("XDG_RUNTIME_DIR"); }
};

// The lock file goes into a folder of the user's alone, and stays while any
// run holds it; the last run to let go removes it, and a file left by a run
// that was killed is taken over.
TEST(InstanceLock, WithoutRuntimeFolderTheLastRunRemovesTheFile) {
    NoRuntimeFolder place;
    InstanceLock first;
    InstanceLock second;
    ASSERT_EQ(first.acquire(kName, LockMode::Shared), LockStatus::Acquired) << first.problem();
    struct stat info {};
    ASSERT_EQ(lstat(place.folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_TRUE(fs::exists(place.lockFile));

    ASSERT_EQ(second.acquire(kName, LockMode::Shared), LockStatus::Acquired);
    first.release();
    EXPECT_TRUE(fs::exists(place.lockFile)); // the second run still holds it
    InstanceLock window;
    EXPECT_EQ(window.acquire(kName, LockMode::Exclusive), LockStatus::HeldByOther);
    second.release();
    EXPECT_FALSE(fs::exists(place.lockFile));

    place.temp.write(fs::path(place.lockFile).lexically_relative(place.temp.path()), "");
    ASSERT_EQ(window.acquire(kName, LockMode::Exclusive), LockStatus::Acquired);
    EXPECT_EQ(second.acquire(kName, LockMode::Shared), LockStatus::HeldByOther);
    window.release();
    EXPECT_FALSE(fs::exists(place.lockFile));
    EXPECT_EQ(RuntimeFilePath(kName, ".handoff"), place.folder + "/" + kName + ".handoff");
}

// A folder of that name that others may enter, or that leads elsewhere, is
// not used: the lock is reported unavailable and nothing is written there.
TEST(InstanceLock, RefusesAFolderThatIsNotTheUsersAlone) {
    struct Case {
        const char* what;
        void (*make)(const NoRuntimeFolder&);
    };
    const Case cases[] = {
        {"open to others",
         [](const NoRuntimeFolder& place) {
             fs::create_directory(place.folder);
             fs::permissions(place.folder, fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec);
         }},
        {"a link to a private folder",
         [](const NoRuntimeFolder& place) {
             fs::create_directory(place.temp / "elsewhere");
             fs::permissions(place.temp / "elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(place.temp / "elsewhere", place.folder);
         }},
        {"a file",
         [](const NoRuntimeFolder& place) {
             place.temp.write(fs::path(place.folder).filename(), "x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoRuntimeFolder place;
        c.make(place);
        InstanceLock lock;
        EXPECT_EQ(lock.acquire(kName, LockMode::Shared), LockStatus::Unavailable);
        EXPECT_EQ(lock.problem(), "cannot use the folder " + place.folder +
                                      ": it is not a folder of this user's alone (mode 0700)");
        std::string problem;
        EXPECT_EQ(RuntimeFilePath(kName, ".lock", &problem), "");
        EXPECT_EQ(problem, lock.problem());
        EXPECT_FALSE(fs::exists(place.lockFile));
        EXPECT_FALSE(fs::exists(place.temp / ("elsewhere/" + std::string(kName) + ".lock")));
    }
}

} // namespace
} // namespace zd
