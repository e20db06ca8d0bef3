#include "platform/atomic_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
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
        ASSERT_TRUE(write(path, "first"));
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        ASSERT_TRUE(write(path, "second"));
        EXPECT_EQ(test::ReadFile(path), "second");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

        EXPECT_FALSE(write(dir / "missing/list.txt", "x"));
        EXPECT_FALSE(fs::exists(dir / "missing"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

} // namespace
} // namespace zd
