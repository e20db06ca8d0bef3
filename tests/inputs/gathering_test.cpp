/*
 * Tests gathering input files into an InputList, by scanning folders or reading list files, plus
 * exporting lists, counting lines and keeping the recent output folder history. The fixture builds
 * the format and extension tables before anything else, since scanning relies on them to accept or
 * refuse files. It then writes a small tree holding accepted GIFs in several folders, an empty
 * GIF, a text file and a JPEG. Each test reads progress counters alongside the list's entries.
 */
#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "inputs/list_file.h"
#include "inputs/output_history.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

class GatheringTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildFormatTables();
        BuildAcceptedInputExtensions();
        // Counters start at zero so readDone and readProcessed reflect only the call under test.
        progress.reset();
        // A tree with files to take and files to refuse.
        dir.write("in/b.gif", "x");
        dir.write("in/a.GIF", "x");
        dir.write("in/empty.gif", "");
        dir.write("in/note.txt", "x");
        dir.write("in/sub/c.gif", "x");
        dir.write("in/sub/deeper/d.gif", "x");
        dir.write("in/sub/deeper/e.jpg", "x");
    }

    // Paths come back relative to the temp dir, which assumes every entry path starts with it.
    std::vector<std::pair<std::string, std::string>> listed() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const InputEntry& entry : list.entries()) {
            out.emplace_back(entry.path.substr(dir.path().size()), entry.subfolder);
        }
        return out;
    }

    test::TempDir dir;
    InputList list;
    RunProgress progress;
};

using Listed = std::vector<std::pair<std::string, std::string>>;

TEST_F(GatheringTest, FolderScanTakesAcceptedFilesWithSubfolders) {
    RunFolderScan(list, dir / "in/", progress);
    // The upper-case .GIF is taken, while the empty GIF, the text file and the JPEG are refused;
    // subfolders are given relative to the scanned folder with a trailing slash.
    EXPECT_EQ(listed(), (Listed{{"in/a.GIF", ""},
                                {"in/b.gif", ""},
                                {"in/sub/c.gif", "sub/"},
                                {"in/sub/deeper/d.gif", "sub/deeper/"}}));
    EXPECT_EQ(progress.readDone(), 4);
    // Five top-level entries are a.GIF, b.gif, empty.gif, note.txt and sub.
    EXPECT_EQ(progress.readProcessed(), 5); // top-level entries visited

    // Scanning again adds nothing: the keys are there already.
    progress.reset();
    RunFolderScan(list, dir / "in/", progress);
    EXPECT_EQ(progress.readDone(), 0);
}

TEST_F(GatheringTest, StopIsHonouredBetweenTopLevelEntries) {
    // A stop requested before the scan leaves the list empty with nothing counted.
    progress.requestStop();
    RunFolderScan(list, dir / "in/", progress);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(progress.readDone(), 0);
}

TEST_F(GatheringTest, FolderLinkedIntoItselfIsSearchedOnce) {
    // The link makes sub/loop point back at in; the count of 4 shows the looped folder added
    // nothing more.
    std::filesystem::create_directory_symlink(dir / "in", dir / "in/sub/loop");
    EXPECT_EQ(ScanFolder(list, dir / "in/", dir / "in/"), 4);
}

TEST_F(GatheringTest, ListFileAddsExistingLinesAndSearchesFolders) {
    // The body mixes padded paths, CRLF and LF endings, a blank line, a missing file and a folder;
    // of its lines b.gif, sub and a.GIF are used and sub supplies c.gif and d.gif.
    const std::string body = "  " + (dir / "in/b.gif") + "  \r\n\r\n" + (dir / "missing.gif") +
                             "\n" + (dir / "in/sub") + "\r\n" + (dir / "in/a.GIF");
    struct Case {
        std::string name, bytes;
    };
    std::u16string wide(body.begin(), body.end()); // the paths are ASCII
    std::string utf16le = "\xFF\xFE";
    // UTF-16LE puts the low byte of each unit first, after the FF FE byte order mark.
    for (char16_t unit : wide) {
        utf16le += static_cast<char>(unit & 0xFF);
        utf16le += static_cast<char>(unit >> 8);
    }
    const Case cases[] = {
        {"plain.txt", body}, {"bom.lst", "\xEF\xBB\xBF" + body}, {"wide.txt", utf16le}};
    for (const Case& c : cases) {
        InputList fresh;
        RunProgress reading;
        reading.reset();
        EXPECT_TRUE(RunListRead(fresh, dir.write(c.name, c.bytes), dir / "in/", reading).ok());
        EXPECT_EQ(reading.readDone(), 4) << c.name;
        EXPECT_EQ(reading.readProcessed(), 3) << c.name; // lines used
        ASSERT_EQ(fresh.size(), 4u) << c.name;
        EXPECT_EQ(fresh.entries()[0].path, dir / "in/b.gif") << c.name;
        // The third entry is d.gif, its subfolder taken relative to the base folder passed in.
        EXPECT_EQ(fresh.entries()[2].subfolder, "sub/deeper/") << c.name;
    }
}

TEST_F(GatheringTest, ListFileThatCannotBeReadSaysWhy) {
    struct Case {
        std::string path, problem;
    };
    fs::create_directories(dir / "folder.txt");
    const Case cases[] = {
        {dir / "folder.txt", "Is a directory"},
        {dir / "missing.txt", "No such file or directory"},
        {dir.write("good.txt", dir / "in/b.gif"), ""},
    };
    for (const Case& c : cases) {
        InputList fresh;
        RunProgress reading;
        reading.reset();
        const Status read = RunListRead(fresh, c.path, "", reading);
        // A failed read carries the system's error text as its detail, the list path as its
        // subject and CannotRead as its code.
        const std::string problem = read.ok() ? std::string() : read.failure().detail;
        EXPECT_EQ(problem, c.problem) << c.path;
        if (!read.ok()) {
            EXPECT_EQ(read.failure().subject, c.path);
            EXPECT_EQ(read.failure().code, FailureCode::CannotRead);
        }
        EXPECT_EQ(fresh.size(), c.problem.empty() ? 1u : 0u) << c.path;
    }
}

TEST_F(GatheringTest, ExportWritesBomAndCrLfLines) {
    std::string target = dir / "list.txt";
    auto result = WriteListFile(target, {"/a.gif", "/b c.gif", "/d.gif"}, progress);
    EXPECT_TRUE(result.created);
    EXPECT_EQ(result.written, 3);
    // Every line, the last included, ends in CRLF after a UTF-8 byte order mark.
    EXPECT_EQ(test::ReadFile(target), "\xEF\xBB\xBF/a.gif\r\n/b c.gif\r\n/d.gif\r\n");
    EXPECT_EQ(CountLines(target), 3);

    // Importing it back adds the existing files only once.
    RunProgress reading;
    reading.reset();
    // The list is overwritten with one existing file, then read twice; the second read adds
    // nothing.
    WriteListFile(target, {dir / "in/b.gif"}, reading);
    reading.reset();
    EXPECT_TRUE(RunListRead(list, target, "", reading).ok());
    reading.reset();
    EXPECT_TRUE(RunListRead(list, target, "", reading).ok());
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(reading.readDone(), 0);
}

TEST_F(GatheringTest, ExportThatCannotCreateItsFileSaysSo) {
    // Missing parent folders are not created, so nothing is written.
    std::string target = dir / "no/such/folder/list.txt";
    auto result = WriteListFile(target, {"/a.gif"}, progress);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.written, 0);
}

TEST(CountLines, CountsLineFeedsAcrossBlocks) {
    test::TempDir dir;
    std::string big(200000, 'x');
    // A line feed every 1000 characters across 200000 gives 200, well past one read block.
    for (size_t i = 0; i < big.size(); i += 1000) {
        big[i] = '\n';
    }
    EXPECT_EQ(CountLines(dir.write("big.txt", big)), 200);
    // Only line feeds count, so a final line without one is not counted.
    EXPECT_EQ(CountLines(dir.write("last.txt", "a\nb")), 1);
    // Nothing but line feeds: every counter runs as full as it can.
    EXPECT_EQ(CountLines(dir.write("feeds.txt", std::string(100003, '\n'))), 100003);
    EXPECT_EQ(CountLines(dir / "missing.txt"), 0);
}

TEST(OutputHistory, NewestFirstWithoutCaseDuplicates) {
    Settings records;
    ConversionSettings& settings = records.conversion;
    InterfaceSettings& interfaceSettings = records.interface;
    // History keeps at most three folders, newest first and tab-separated; an empty folder is
    // refused.
    SetDefaults(records, false);
    settings.advanced.outFoldersNumber = 3;
    interfaceSettings.recentOutFolders.clear();
    EXPECT_FALSE(AddOutputFolder(records, ""));
    for (const char* folder : {"/a/", "/b/", "/c/", "/d/"}) {
        AddOutputFolder(records, folder);
    }
    EXPECT_EQ(interfaceSettings.recentOutFolders, "/d/\t/c/\t/b/");
    // "/B/" drops "/b/" as a case-insensitive duplicate and goes to the front.
    AddOutputFolder(records, "/B/");
    EXPECT_EQ(interfaceSettings.recentOutFolders, "/B/\t/d/\t/c/");
    // Padding around stored entries is trimmed and empty entries are dropped when the history is
    // rebuilt.
    interfaceSettings.recentOutFolders = " /x/ \t\t/y/";
    AddOutputFolder(records, "/z/");
    EXPECT_EQ(interfaceSettings.recentOutFolders, "/z/\t/x/\t/y/");
    EXPECT_EQ(OutputFolderEntries(records.interface),
              (std::vector<std::string>{"/z/", "/x/", "/y/"}));
}

} // namespace
} // namespace zd
