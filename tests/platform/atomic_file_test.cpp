#include "platform/atomic_file.h"
#include "support/stale_temporary.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Both writers: a new file appears whole, a replaced one keeps its
// permissions, a failed write creates nothing, and no temporary is left.
TEST(AtomicFile, ReplacesWholeFilesAndLeavesNoTemporary) {
    for (auto write : {&WriteFileAtomically, &WriteFileDurably}) {
        test::TempDir dir;
        const std::string path = dir / "settings.ini";
        ASSERT_TRUE(write(path, "first").ok());
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        ASSERT_TRUE(write(path, "second").ok());
        EXPECT_EQ(test::ReadFile(path), "second");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

        EXPECT_FALSE(write(dir / "missing/list.txt", "x").ok());
        EXPECT_FALSE(fs::exists(dir / "missing"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

// A temporary put in place later: it keeps the permissions of the file it
// replaces, and its name fits wherever the final name fits.
TEST(AtomicFile, TemporariesFitAndMoveIntoPlace) {
    test::TempDir dir;
    const std::string longest = dir / std::string(255, 'n');
    ASSERT_TRUE(WriteFileAtomically(longest, "old").ok());
    ASSERT_EQ(chmod(longest.c_str(), 0600), 0);
    const std::string temporary = WriteTemporaryFor(longest, "new").path;
    ASSERT_FALSE(temporary.empty());
    EXPECT_LE(fs::path(temporary).filename().string().size(), 255u);
    ASSERT_TRUE(MoveIntoPlace(temporary, longest).ok());
    EXPECT_EQ(test::ReadFile(longest), "new");
    EXPECT_EQ(fs::status(longest).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// What a killed writer left is removed; what a live one holds, and files
// that only look alike, stay.
TEST(AtomicFile, StaleTemporariesOfEndedWritersAreRemoved) {
    test::TempDir dir;
    ASSERT_TRUE(test::LeaveStaleTemporary(dir / "a.jpg"));
    const std::string live = WriteTemporaryFor(dir / "b.jpg", "in flight").path;
    dir.write(".notes.1-2.tmp", "a user's file");
    dir.write("c.jpg", "an output");
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{fs::path(live).filename().string(), ".notes.1-2.tmp",
                                           "c.jpg"}));
    DiscardTemporary(live);
}

} // namespace
} // namespace zd
