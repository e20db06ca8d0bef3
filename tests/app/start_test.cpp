/*
 * Runs the built program as a user would and checks its version words, banner and usage text. It
 * also checks how starts behave around the instance lock file: held exclusively, shared,
 * unopenable, or placed in a temporary folder. The lock tests take the lock themselves with flock
 * on the same file, so the program finds it held. The last tests check that console runs load no
 * window libraries and that a missing desktop program is reported.
 */
#include "settings/identity.h"
#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace zd {
namespace {

TEST(VersionText, InsertsDotsAndDropsTrailingZero) {
    // The digits of the version number become dotted parts and a final 0 is dropped: 280 gives
    // 2.8, while 281 keeps all three parts.
    EXPECT_EQ(VersionText(280), "2.8");
    EXPECT_EQ(VersionText(281), "2.8.1");
    EXPECT_EQ(VersionText(310), "3.1");
    // The title is the product name followed by the version text.
    EXPECT_EQ(TitleText(), "Marvost Frondel ZAV 2.8");
}

TEST(Banner, ReplacesCopyrightSign) {
    auto lines = BannerLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Marvost Frondel ZAV 2.8");
    EXPECT_EQ(lines[1], "Copyright (c) 2010-2026 Marvost");
    EXPECT_EQ(lines[2], "http://www.marvost.example");
    EXPECT_EQ(lines[3], " ");
}

// The help output exactly, line for line; the blank lines are written as a single space.
const char* const kUsageText =
    " \n"
    "Usage: ziridudadu -i <filename> [options]\n"
    " \n"
    "  ziridudadu -i example.gif\n"
    "  ziridudadu -i c:\\tmp\\example.gif\n"
    "  ziridudadu -i c:\\tmp\\example.gif -o d:\\converted\n"
    "  ziridudadu -i c:\\tmp\\filelist.txt\n"
    "  ziridudadu -i c:\\tmp\\ -o d:\\converted --jpg-quality=95\n"
    "  ziridudadu -i c:\\tmp\\ -o d:\\converted -c jpg --jpg-quality=95\n"
    " \n"
    "Options:\n"
    " \n"
    "  -h, -?, --help            Display this help and exit\n"
    "  -i FILE, --input=FILE     Set input file/list/folder\n"
    "  -o PATH, --output=PATH    Set output folder\n"
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)\n"
    " \n"
    "Advanced options:\n"
    " \n"
    "  --width=NUM               Set output image width\n"
    "  --height=NUM              Set output image height\n"
    "  --filename-mask=STR       Define output filename format\n"
    "  --flip-horizontal         Flip output image horizontally\n"
    "  --flip-vertical           Flip output image vertically\n"
    "  --brightness=NUM          Set output image brightness, NUM = -100..100\n"
    "  --contrast=NUM            Set output image contrast, NUM = -100..100\n"
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99\n"
    "  --invert                  Invert output image\n"
    "  --greyscale               Greyscale output image\n"
    "  --profile=FILE            Set configuration file with required settings\n"
    "    ...                     Refer documentation for all available options\n"
    " \n"
    "Other options:\n"
    " \n"
    "  -q, --quiet               Don't print status messages to stdout\n"
    "  -d, --debug               Print debug information to stdout\n"
    "  -p, --pause               Pause at exit\n"
    "  -v, --version             Display version information and exit\n";

TEST(ActionWords, PrintVersionOrUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    // Option words match in any case and ignore an "=value" part; a word with surrounding spaces
    // still counts, and a version word wins over an input.
    const Case cases[] = {
        {{"-v"}, "2.8\n"},          {{"-V"}, "2.8\n"},
        {{"--version"}, "2.8\n"},   {{"--VERSION=anything"}, "2.8\n"},
        {{"-h"}, kUsageText},       {{"-H"}, kUsageText},
        {{"-?"}, kUsageText},       {{"--help"}, kUsageText},
        {{"--help=x"}, kUsageText}, {{" -v ", "-i", "x.gif"}, "2.8\n"},
    };
    for (const Case& c : cases) {
        auto result = test::RunProgram(c.arguments);
        EXPECT_EQ(result.output, c.output) << c.arguments[0];
        EXPECT_EQ(result.status, 0) << c.arguments[0];
    }
}

TEST(InstanceLock, SecondConsoleStartIsRefused) {
    std::string lockPath = test::PrivateRuntimeDir() + "/Marvost Frondel ZAV 2.8.lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The lock is held exclusively, as the window holds it, so every start finds it taken.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);

    auto console = test::RunProgram({"-v"});
    // The refusal goes to standard output with status 1, for version and conversion starts alike.
    EXPECT_EQ(console.output,
              "Error: Another instance of Marvost Frondel ZAV 2.8 is already running\n");
    EXPECT_EQ(console.status, 1);

    auto converting = test::RunProgram({"-i", "x.gif"});
    EXPECT_EQ(converting.output, console.output);
    EXPECT_EQ(converting.status, 1);

#ifdef ZD_DESKTOP_BINARY
    // A start that opens a window goes to the desktop program, which finds
    // the lock held and nothing to hand over: it ends quietly.
    for (auto desktopStart : {std::vector<std::string>{}, {"--pause", "-v"}}) {
        auto desktop = test::RunProgram(desktopStart);
        EXPECT_EQ(desktop.output, "");
        EXPECT_EQ(desktop.errors, "");
        EXPECT_EQ(desktop.status, 0);
    }
#endif

    close(fd);
    // Once the test's descriptor is closed the lock is free, and the same start succeeds.
    EXPECT_EQ(test::RunProgram({"-v"}).output, "2.8\n");
}

// Console runs share the lock, so batches can run several at once; the
// desktop still starts alone.
TEST(InstanceLock, ConsoleRunsRunSideBySide) {
    std::string lockPath = test::PrivateRuntimeDir() + "/Marvost Frondel ZAV 2.8.lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_SH | LOCK_NB), 0); // as a console run holds it
    auto console = test::RunProgram({"-v"});
    EXPECT_EQ(console.output, "2.8\n");
    EXPECT_EQ(console.status, 0);
#ifdef ZD_DESKTOP_BINARY
    // A desktop start needs the lock to itself; with the shared lock held and nothing named, it
    // ends quietly with status 0.
    auto desktop = test::RunProgram({});
    EXPECT_EQ(desktop.output, "");
    EXPECT_EQ(desktop.status, 0);
#endif
    close(fd);
}

// A lock file that cannot be opened is no sign of another instance: the
// reason goes to standard error and the start goes on without the lock.
TEST(InstanceLock, UnopenableLockFileIsReportedAndTheRunGoesOn) {
    test::TempDir dir;
    const std::string notAFolder = dir.write("file", "x");
    ASSERT_TRUE(test::WriteGif(dir / "in.gif", 1));
    struct Case {
        std::string runtimeDir;
        std::string reason;
    };
    // The runtime folder fails in two ways: it does not exist, or its path names a file; the
    // system's reason text ends the warning.
    const Case cases[] = {
        {dir / "missing", "No such file or directory"},
        {notAFolder, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtimeDir);
        const std::string environment = "XDG_RUNTIME_DIR=" + test::ShellQuote(c.runtimeDir) + " ";
        const std::string warning = "ziridudadu: cannot open the lock file " + c.runtimeDir +
                                    "/Marvost Frondel ZAV 2.8.lock: " + c.reason + "\n";
        auto version = test::RunProgram({"-v"}, {}, environment);
        EXPECT_EQ(version.output, "2.8\n");
        EXPECT_EQ(version.errors, warning);
        EXPECT_EQ(version.status, 0);

        // Removed first, so that in.jpg existing afterwards proves this run converted the file.
        std::filesystem::remove(dir / "in.jpg");
        auto converting = test::RunProgram({"-q", "-i", dir / "in.gif"}, {}, environment);
        EXPECT_EQ(converting.output, "");
        EXPECT_EQ(converting.errors, warning);
        EXPECT_EQ(converting.status, 0);
        // With no output folder given, the converted file lands beside its input.
        EXPECT_TRUE(std::filesystem::exists(dir / "in.jpg"));
    }
}

// Without a runtime folder (root, cron, containers) the lock file goes into a
// folder of the user's own in the temporary folder, and a run leaves nothing
// in it once it ends.
TEST(InstanceLock, ARunWithoutRuntimeFolderLeavesNoLockFile) {
    test::TempDir temp;
    ASSERT_TRUE(test::WriteGif(temp / "in.gif", 1));
    // The fallback folder inside TMPDIR is named after the user id.
    const std::string folder = temp / ("ziridudadu-" + std::to_string(getuid()));
    // An empty XDG_RUNTIME_DIR counts as none, so TMPDIR decides where the folder goes.
    const std::string environment =
        "XDG_RUNTIME_DIR= TMPDIR=" + test::ShellQuote(temp.path()) + " ";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-v"}, {"-q", "-i", temp / "in.gif"}}) {
        SCOPED_TRACE(arguments.back());
        const auto run = test::RunProgram(arguments, {}, environment);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        // The folder stays, but it holds no lock file once the run has ended.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    EXPECT_TRUE(std::filesystem::exists(temp / "in.jpg"));
}

// A console run never loads the window libraries: they would add to the
// start-up and memory of every run. A start that opens a window becomes the
// desktop program beside the console program, and says so when it is missing.
TEST(DesktopHandOver, ConsoleRunsLoadNoWindowLibraries) {
    // LD_DEBUG=libs makes the dynamic loader report its library searches on standard error. The
    // image library showing up proves the trace works, and no Qt 6 library may appear.
    const auto version = test::RunProgram({"-v"}, {}, "LD_DEBUG=libs ");
    EXPECT_EQ(version.output, "2.8\n");
    EXPECT_NE(version.errors.find("libfreeimage"), std::string::npos) << version.errors;
    EXPECT_EQ(version.errors.find("libQt6"), std::string::npos);
}

TEST(DesktopHandOver, AMissingDesktopProgramIsReported) {
    test::TempDir dir;
    // Only the console program is copied, so there is no desktop program beside it.
    std::filesystem::copy_file(ZD_BINARY, dir / "ziridudadu");
    // A start with no arguments and a start with -u both open a window, so both need the desktop
    // program.
    for (auto windowStart : {std::vector<std::string>{}, {"-u"}}) {
        const auto start = test::RunProgram(windowStart, {}, {}, "/dev/null", dir / "ziridudadu");
        EXPECT_EQ(start.output, "");
        // The path named is the copied program's folder with the desktop program's name, followed
        // by the system's reason.
        EXPECT_EQ(start.errors, "ziridudadu: cannot start the desktop program " +
                                    (dir / "ziridudadu-desktop") + ": No such file or directory\n");
        EXPECT_EQ(start.status, 1);
    }
}

} // namespace
} // namespace zd
