#include "platform/atomic_file.h"
#include "platform/failure.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zd {
namespace {

namespace fs = std::filesystem;

// The code texts are read by scripts from the report: they are unique, in
// the form the report documents.
TEST(Failure, CodeTextsAreUniqueAndStable) {
    std::set<std::string_view> seen;
    for (int i = 0; i <= static_cast<int>(FailureCode::InternalError); ++i) {
        const auto code = static_cast<FailureCode>(i);
        const std::string_view text = CodeText(code);
        EXPECT_TRUE(seen.insert(text).second) << text;
        EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos)
            << text;
    }
    // Released texts: a rename would break the scripts that test them.
    EXPECT_EQ(CodeText(FailureCode::NotFound), "not-found");
    EXPECT_EQ(CodeText(FailureCode::NotAGif), "not-a-gif");
    EXPECT_EQ(CodeText(FailureCode::PixelBudget), "pixel-budget");
    EXPECT_EQ(CodeText(FailureCode::WriteFailed), "write-failed");
    EXPECT_EQ(CodeText(FailureCode::NameTaken), "name-taken");
}

// The words the user reads, from the parts the front ends get.
TEST(Failure, TextIsTheReasonAsWorded) {
    struct Case {
        Failure failure;
        std::string text;
    };
    const Case cases[] = {
        {{FailureCode::WriteFailed, "out/a[2].jpg", "No space left on device"},
         "cannot write out/a[2].jpg: No space left on device"},
        {{FailureCode::TemporaryWriteFailed, "out/", "Permission denied", 3},
         "frame 3: cannot write a temporary file in out/: Permission denied"},
        {{FailureCode::EncodeFailed, "in/a.gif", "cannot encode", 2}, "frame 2: cannot encode"},
        {{FailureCode::NotAGif, "in/a.gif", "cannot read it as a GIF: it has no images"},
         "cannot read it as a GIF: it has no images"},
        // A frame taken from the file is named after the verb; the output of
        // a frame is named by its path.
        {{FailureCode::DecodeFailed, "in/a.gif", "its image data hold no pixels", 3,
          FrameStep::Decode},
         "cannot decode frame 3: its image data hold no pixels"},
        {{FailureCode::PixelBudget, "in/a.gif", "the picture is 9x9, more than the limit", 1,
          FrameStep::Compose},
         "cannot compose frame 1: the picture is 9x9, more than the limit"},
        {{FailureCode::ProcessFailed, "in/a.gif", "cannot resize", 3}, "frame 3: cannot resize"},
        {{FailureCode::NameTaken, "out/a[2].jpg", "Is a directory", 2},
         "cannot write out/a[2].jpg: Is a directory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.failure.text(), c.text);
    }
}

// A write that fails says which kind: a folder in the way of the name, or
// a write that could not be made (a missing folder); nothing is left.
TEST(Failure, WritesTellAFolderInTheWayFromAFailedWrite) {
    test::TempDir dir;
    fs::create_directories(dir / "taken.jpg");
    const Status taken = WriteFileAtomically(dir / "taken.jpg", "x");
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.failure().code, FailureCode::NameTaken);
    EXPECT_EQ(taken.failure().text(), "cannot write " + dir / "taken.jpg" + ": Is a directory");

    const Status missing = WriteFileDurably(dir / "missing/list.txt", "x");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().code, FailureCode::WriteFailed);
    EXPECT_EQ(missing.failure().subject, dir / "missing/list.txt");
    EXPECT_EQ(missing.failure().detail, "No such file or directory");

    const WrittenTemporary temporary = WriteTemporaryFor(dir / "missing/a.jpg", "x");
    EXPECT_TRUE(temporary.path.empty());
    ASSERT_FALSE(temporary.status.ok());
    EXPECT_EQ(temporary.status.failure().code, FailureCode::TemporaryWriteFailed);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace zd
