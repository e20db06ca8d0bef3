#include "inputs/input_list.h"
#include "settings/image_format.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

class AddFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildFormatTables();
        BuildAcceptedInputExtensions();
    }
    test::TempDir dir;
    InputList list;
};

TEST_F(AddFileTest, AcceptsByExtensionAndSize) {
    struct Case {
        std::string name;
        std::string bytes;
        bool added;
    };
    const Case cases[] = {
        {"a.gif", "GIF89a", true},
        {"B.GIF", "GIF89a", true},     // extension compared in lower case
        {"photo.old.gif", "x", true},  // last dot decides
        {"empty.gif", "", false},      // zero bytes
        {"picture.jpg", "x", false},   // not an accepted extension
        {"noext", "x", false},         // no dot
        {"space.g if", "x", false},    // a blank after the last dot
        {"dir.gif/inner", "x", false}, // the dot is not in the last component
    };
    for (const Case& c : cases) {
        std::string path = dir.write(c.name, c.bytes);
        EXPECT_EQ(AddFile(list, path, ""), c.added) << c.name;
    }
    // A missing file is not refused by size: it fails later, when converted.
    EXPECT_TRUE(AddFile(list, dir / "missing.gif", ""));
}

TEST_F(AddFileTest, DropsExactDuplicatesOnly) {
    std::string path = dir.write("a.gif", "x");
    dir.write("A.gif", "x");
    EXPECT_TRUE(AddFile(list, path, ""));
    EXPECT_FALSE(AddFile(list, path, ""));
    EXPECT_TRUE(AddFile(list, dir / "A.gif", "")); // keys are case-sensitive
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.entries()[0].path, path); // insertion order
}

TEST(Subfolder, IsThePathBelowTheBaseFolder) {
    struct Case {
        std::string path, base, subfolder;
    };
    const Case cases[] = {
        {"/in/a/b/c.gif", "/in/", "a/b/"},
        {"/in/c.gif", "/in/", ""},
        {"/other/c.gif", "/in/", ""},
        {"/in/c.gif", "", ""},
        {"/x/in/c.gif", "/in/", ""},         // base text elsewhere in the path
        {"/in/a/in/c.gif", "/in/", "a/in/"}, // base text repeated below it
        {"/In/a/c.gif", "/in/", ""},         // case-sensitive
        // Dot steps are taken before measuring: never a way out of the base.
        {"/in/a/../b/c.gif", "/in/", "b/"},
        {"/in/./a/c.gif", "/in/", "a/"},
        {"/in/a/../../in2/c.gif", "/in/", ""},
        {"/in/a/../../in/b/q.gif", "/in/a/../", "b/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubfolderOf(c.path, c.base), c.subfolder) << c.path;
    }
}

TEST_F(AddFileTest, RecordsSubfolderAndTellsTheListener) {
    std::vector<std::string> heard;
    Gathering how = DefaultGathering();
    how.added = [&](const std::string& path) { heard.push_back(path); };
    std::string path = dir.write("a/b/c.gif", "x");
    EXPECT_TRUE(AddFile(list, path, dir.path(), how));
    EXPECT_FALSE(AddFile(list, path, dir.path(), how));
    // Only the extensions of the request are taken.
    how.extensions = {"png"};
    EXPECT_FALSE(AddFile(list, dir.write("d.gif", "x"), dir.path(), how));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.entries()[0].subfolder, "a/b/");
    EXPECT_EQ(heard, std::vector<std::string>{path});
}

TEST(InputListOrder, RemoveKeepsTheOthersInOrder) {
    InputList list;
    for (const char* path : {"/a.gif", "/b.gif", "/c.gif"}) {
        list.add(path, "");
    }
    EXPECT_TRUE(list.remove("/b.gif"));
    EXPECT_FALSE(list.remove("/b.gif"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.entries()[1].path, "/c.gif");
    EXPECT_TRUE(list.contains("/c.gif"));
    list.add("/b.gif", "");
    EXPECT_EQ(list.entries()[2].path, "/b.gif");
}

// Removing many rows at once (the window's Delete) keeps what the others
// know: their order, their lookup, and which files are inputs.
TEST(InputListOrder, RemovingASetKeepsTheOthersAndTheirFiles) {
    InputList list;
    for (uint64_t i = 0; i < 5; ++i) {
        list.add("/" + std::to_string(i) + ".gif", "s/", {1, i});
    }
    list.remove(std::unordered_set<std::string>{"/1.gif", "/3.gif", "/none.gif"});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.entries()[1].path, "/2.gif");
    EXPECT_EQ(list.entries()[2].subfolder, "s/");
    EXPECT_TRUE(list.contains("/4.gif"));
    EXPECT_FALSE(list.contains("/3.gif"));
    EXPECT_TRUE(list.containsFile({1, 4}));
    EXPECT_FALSE(list.containsFile({1, 3}));
    EXPECT_TRUE(list.remove("/4.gif"));
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
} // namespace zd
