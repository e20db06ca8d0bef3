// The console program driven as a user drives it: arguments in, standard
// output and exit status out.

#include "support/make_gif.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Lines printed before any status line when the run is not quiet; the last one is a single blank.
const std::vector<std::string> kBanner = {"Marvost Frondel ZAV 2.8",
                                          "Copyright (c) 2010-2026 Marvost",
                                          "http://www.marvost.example", " "};

// Takes the lines by value, so each call returns its own copy with the banner in front.
std::vector<std::string> WithBanner(std::vector<std::string> lines) {
    lines.insert(lines.begin(), kBanner.begin(), kBanner.end());
    return lines;
}

// The full output of an unquiet run in which every file converts. For example, PlainRun(3, 3) ends
// with "Files converted: 3 of 3". The counts are of input files, not of frames or outputs.
std::vector<std::string> PlainRun(int added, int converted) {
    return WithBanner(
        {"Preparing...", "Importing...",
         "Import complete, new files added: " + std::to_string(added), "Converting...",
         "Conversion complete",
         "Files converted: " + std::to_string(converted) + " of " + std::to_string(added)});
}

// Each test gets a fresh temporary folder as the program's working folder, with an input tree of
// three GIFs and one text file and an empty "out" folder.
class ConsoleTest : public ::testing::Test {
protected:
    // The tree holds a.gif (one frame), sub/b.gif (three frames), sub/deeper/c.gif (one frame) and
    // notes.txt. Only the three GIFs are imported, which is why the runs below report 3 files
    // added.
    void SetUp() override {
        FreeImage_Initialise(FALSE);
        fs::create_directories(dir / "out");
        gif("in/a.gif", 1);
        gif("in/sub/b.gif", 3);
        gif("in/sub/deeper/c.gif", 1);
        dir.write("in/notes.txt", "x");
    }
    void gif(const std::string& relative, int frames) {
        // Parent folders are made first, because WriteGif only writes the file. An ASSERT inside
        // this void helper ends only the helper; the calling test goes on.
        fs::create_directories(fs::path(dir / relative).parent_path());
        ASSERT_TRUE(test::WriteGif(dir / relative, frames));
    }
    test::ProgramResult run(const std::vector<std::string>& arguments) {
        // Runs with the temporary folder as the working folder, so relative paths such as "in" and
        // "out" resolve inside it.
        return test::RunProgram(arguments, dir.path());
    }
    std::set<std::string> outputs(const std::string& folder = "out") const {
        // Names are relative to the folder and include the subfolders themselves, for example
        // "sub" as well as "sub/b[1].jpg". The iterator throws if the folder does not exist.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir / folder)) {
            names.insert(fs::relative(entry.path(), dir / folder).string());
        }
        return names;
    }
    test::TempDir dir;
};

// Every refusal prints a single error line and exits with status 1, and no output file is written.
TEST_F(ConsoleTest, RefusalsPrintOneErrorLine) {
    dir.write("empty.gif", "");
    fs::create_directories(dir / "photos.2019");
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const Case cases[] = {
        {{"-i", "in", "-o"}, "Error: Incorrect number of parameters"},
        {{"--input", "in"}, "Error: Incorrect number of parameters"},
        {{"-i", "in", "-o", "-x"}, "Error: Incorrect number of parameters"},
        {{"-i", "in", "--profile=missing.ini"}, "Error: Invalid profile file"},
        {{"-i", "missing.gif"}, "Error: Invalid input file"},
        {{"-i", "empty.gif"}, "Error: Invalid input file"},
        {{"-i", "../in"}, "Error: Incorrect input folder"},
        {{"-i", "nowhere"}, "Error: Invalid input folder"},
        {{"-i", "in", "-o", "../out"}, "Error: Incorrect output folder"},
        {{"-i", "in", "-o", "nowhere"}, "Error: Invalid output folder"},
        {{"-i", "in", "-c", "JPG"}, "Error: Invalid conversion type"},
        {{"-i", "in", "-c", "png"}, "Error: Invalid conversion type"},
        {{"-i", "in", "--jpg-bpp=16"}, "Error: Invalid jpg-bpp value"},
        {{"-i", "in", "--jpg-quality=abc"}, "Error: Invalid jpg-quality value"},
        {{"-i", "in", "--jpg-quality=101"}, "Error: Invalid jpg-quality value"},
        {{"-i", "in", "--width=800"}, "Error: Invalid height value"},
        {{"-i", "in", "--height=10", "--width=0"}, "Error: Invalid width value"},
        {{"-i", "in", "--brightness=101"}, "Error: Invalid brightness value"},
        {{"-i", "in", "--contrast=-101"}, "Error: Invalid contrast value"},
        {{"-i", "in", "--gamma=0"}, "Error: Invalid gamma value"},
        {{"-i", "in", "--gamma=10"}, "Error: Invalid gamma value"},
        {{"-i", "in", "--wm-image=missing.png"}, "Error: Invalid watermark image"},
        {{"-i", "in", "--wm-text=x", "--wm-font=NoSuchFontFamily"},
         "Error: Invalid watermark font"},
    };
    for (const Case& c : cases) {
        auto result = run(c.arguments);
        // A case is sorted by its message text: errors about parameters or the profile come from
        // argument parsing, and every other error comes from validation.
        const bool argumentError = c.line.find("parameters") != std::string::npos ||
                                   c.line.find("profile") != std::string::npos;
        // Argument errors come before the banner; validations after "Preparing...".
        std::vector<std::string> expected =
            argumentError ? std::vector<std::string>{c.line} : WithBanner({"Preparing...", c.line});
        // The second argument is streamed because it names the value being tested in most cases.
        EXPECT_EQ(result.lines(), expected) << c.arguments[1] << " " << c.line;
        EXPECT_EQ(result.status, 1) << c.line;
        // Quiet keeps only the error line.
        auto quiet = c.arguments;
        quiet.push_back("-q");
        // Argument errors already print only their line, so only the validation errors get a quiet
        // rerun.
        if (!argumentError) {
            EXPECT_EQ(run(quiet).lines(), std::vector<std::string>{c.line}) << c.line;
        }
    }
    // None of the refused runs, quiet or not, left anything in the output folder.
    EXPECT_TRUE(outputs().empty());
}

TEST_F(ConsoleTest, LimitsThatPass) {
    // Values on or just inside the limits that the refusals above cross: gamma 0.01 and 9.99 pass,
    // while 0 and 10 fail; brightness 100 passes, while 101 fails.
    for (const char* option :
         {"--brightness=100", "--gamma=0.01", "--gamma=9.99", "--jpg-bpp=24", "--brightness=-50"}) {
        auto result = run({"-i", "in/a.gif", "-o", "out", option, "-q"});
        // A successful quiet run prints nothing at all on standard output.
        EXPECT_EQ(result.output, "") << option;
        EXPECT_EQ(result.status, 0) << option;
    }
}

// cairo, pango and fontconfig, with what they pull in, are most of the
// program's shared libraries. They are loaded once a frame or watermark is
// drawn or a font looked up (as the font check above does), so a run that
// draws nothing starts without them.
TEST_F(ConsoleTest, StartsWithoutTheDrawingLibraries) {
    // With LD_TRACE_LOADED_OBJECTS set, the dynamic loader lists the libraries the program loads
    // at start and does not run it, so "-v" is never executed.
    auto trace = test::RunProgram({"-v"}, dir.path(), "LD_TRACE_LOADED_OBJECTS=1 ");
    // This guards against a trace that printed nothing, which would let the absence checks below
    // pass without testing anything.
    ASSERT_NE(trace.output.find("libfreeimage"), std::string::npos) << trace.output;
    for (const char* library : {"libcairo", "libpango", "libfontconfig", "libglib"}) {
        EXPECT_EQ(trace.output.find(library), std::string::npos) << library;
    }
}

TEST_F(ConsoleTest, FolderTreeWithAndWithoutSubfolders) {
    // Subfolders are kept by default. The three-frame b.gif becomes one output per frame, numbered
    // in brackets, while the count still says 3 files.
    auto kept = run({"-i", "in", "-o", "out"});
    EXPECT_EQ(kept.lines(), PlainRun(3, 3));
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(outputs(), (std::set<std::string>{"a.jpg", "sub", "sub/b[1].jpg", "sub/b[2].jpg",
                                                "sub/b[3].jpg", "sub/deeper", "sub/deeper/c.jpg"}));
    fs::create_directories(dir / "flat");
    // The long "=" forms of the input and output options work too. With "--no-subfolders", every
    // output lands directly in the output folder.
    auto flat = run({"--input=in", "--output=flat", "--no-subfolders", "-q"});
    EXPECT_EQ(flat.output, "");
    EXPECT_EQ(outputs("flat"),
              (std::set<std::string>{"a.jpg", "b[1].jpg", "b[2].jpg", "b[3].jpg", "c.jpg"}));
}

TEST_F(ConsoleTest, SingleFileAndRelativePaths) {
    // No -o: the output goes beside the input file.
    auto beside = run({"-i", "in/sub/deeper/c.gif", "-q"});
    EXPECT_EQ(beside.status, 0);
    EXPECT_TRUE(fs::exists(dir / "in/sub/deeper/c.jpg"));
    // Paths starting with "./" are accepted for both input and output.
    auto single = run({"-i", "./in/a.gif", "-o", "./out"});
    EXPECT_EQ(single.lines(), PlainRun(1, 1));
    EXPECT_TRUE(fs::exists(dir / "out/a.jpg"));
    // A folder whose name holds a dot is still a folder.
    gif("photos.2019/d.gif", 1);
    auto dotted = run({"-i", "photos.2019", "-o", "out", "-q"});
    EXPECT_EQ(dotted.status, 0);
    EXPECT_TRUE(fs::exists(dir / "out/d.jpg"));
}

TEST_F(ConsoleTest, ReaderLeavingEarlyDoesNotStopTheRun) {
    // The program's output is piped to head, which exits after one byte and closes the pipe. The
    // run has to carry on writing its files after that.
    std::string command = "cd " + test::ShellQuote(dir.path()) +
                          " && XDG_RUNTIME_DIR=" + test::ShellQuote(test::PrivateRuntimeDir()) +
                          " " + test::ShellQuote(ZD_BINARY) +
                          " -i in -o out | head -c 1 >/dev/null";
    // A pipeline's status is that of head, its last command, so the real check is the count of
    // outputs below.
    ASSERT_EQ(system(command.c_str()), 0);
    EXPECT_EQ(outputs().size(), 7u); // three files, five frames, two folders
}

TEST_F(ConsoleTest, ListFileAndEmptyList) {
    // The list starts with a byte order mark and uses CRLF line ends. It holds an absolute file
    // path, a blank line, a folder path padded with spaces and a missing file. The missing entry
    // is dropped, the blank line is ignored, and the folder adds b.gif and c.gif, giving 3 files.
    dir.write("list.txt",
              "\xEF\xBB\xBF" + (dir / "in/a.gif") + "\r\n\r\n  in/sub  \r\nmissing.gif\r\n");
    auto listed = run({"-i", "list.txt", "-o", "out"});
    EXPECT_EQ(listed.lines(), PlainRun(3, 3));
    // A ".LST" extension in capitals is still read as a list. A list whose only entry is missing
    // adds nothing, so the run stops with status 2.
    dir.write("empty.LST", "missing.gif\n");
    auto empty = run({"-i", "empty.LST", "-o", "out"});
    EXPECT_EQ(empty.lines(),
              WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 0",
                          "Conversion stopped",
                          "No input file(s) found. Please, add valid file(s) "
                          "and try again!"}));
    EXPECT_EQ(empty.status, 2);
    // Quiet drops the banner and progress lines but keeps the two stop lines.
    auto quiet = run({"-i", "empty.LST", "-o", "out", "-q"});
    EXPECT_EQ(quiet.lines(),
              (std::vector<std::string>{"Conversion stopped",
                                        "No input file(s) found. Please, add valid file(s) and try "
                                        "again!"}));
}

// A list file that cannot be read reads on standard output as an empty
// list, and standard error says why.
TEST_F(ConsoleTest, ListFileThatCannotBeReadSaysSo) {
    const std::string list = dir.write("locked.txt", dir / "in/a.gif");
    // With all permission bits removed, only a process that ignores file permissions could still
    // read the list.
    fs::permissions(list, fs::perms::none);
    std::string environment;
    if (geteuid() == 0) {
        // Root reads any file: run as root without the capabilities that let
        // it, so that the folders above the test's (TMPDIR's) need no change.
        environment = "setpriv --bounding-set=-dac_override,-dac_read_search ";
    }
    // The same unreadable list is checked in both modes: standard output reads as an empty list
    // either way, and the reason appears on standard error in both.
    for (const bool quiet : {false, true}) {
        std::vector<std::string> arguments = {"-i", "locked.txt", "-o", "out"};
        if (quiet) {
            arguments.push_back("-q");
        }
        auto locked = test::RunProgram(arguments, dir.path(), environment);
        const std::vector<std::string> ending = {
            "Conversion stopped",
            "No input file(s) found. Please, add valid file(s) and try again!"};
        std::vector<std::string> expected =
            WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 0"});
        expected.insert(expected.end(), ending.begin(), ending.end());
        EXPECT_EQ(locked.lines(), quiet ? ending : expected);
        EXPECT_EQ(locked.status, 2);
        EXPECT_EQ(locked.errors,
                  "ziridudadu: cannot read list file locked.txt: Permission denied\n");
    }
}

TEST_F(ConsoleTest, SomeFilesFailing) {
    // Three good GIFs and two broken ones. The broken ones fail at different points, one inside
    // the header and one before the trailer.
    fs::create_directories(dir / "five");
    for (const char* name : {"1.gif", "2.gif", "3.gif"}) {
        gif(std::string("five/") + name, 1);
    }
    dir.write("five/4.gif", "not a gif");
    dir.write("five/5.gif", "GIF89a broken");
    // With the "%n%" mask, the three outputs come out as 00001.jpg to 00003.jpg.
    auto some = run({"-i", "five", "-o", "out", "--filename-mask=%n%.%ext%"});
    EXPECT_EQ(some.lines(),
              WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 5",
                          "Converting...", "Conversion complete", "Files converted: 3 of 5"}));
    // Status 3 means at least one file converted and at least one failed. A run that converts
    // nothing exits with 2, as the second run below shows.
    EXPECT_EQ(some.status, 3);
    EXPECT_EQ(outputs(), (std::set<std::string>{"00001.jpg", "00002.jpg", "00003.jpg"}));
    // Each failed file says why, on standard error only.
    const std::string five = dir / "five/";
    EXPECT_EQ(some.errors,
              "ziridudadu: " + five +
                  "4.gif: cannot read it as a GIF: the file ends inside its header\n" +
                  "ziridudadu: " + five +
                  "5.gif: cannot read it as a GIF: the file ends before its trailer\n");

    // The folder is rebuilt holding only the unreadable file, so this run converts nothing.
    fs::remove_all(dir / "five");
    dir.write("five/4.gif", "not a gif");
    auto none = run({"-i", "five", "-o", "out", "-q"});
    EXPECT_EQ(none.lines(), std::vector<std::string>{"Conversion stopped"});
    EXPECT_EQ(none.status, 2);
    // Quiet drops the status lines, not the reasons.
    EXPECT_EQ(none.errors, "ziridudadu: " + five +
                               "4.gif: cannot read it as a GIF: the file ends inside its header\n");
}

TEST_F(ConsoleTest, DebugEchoOfDefaults) {
    // The debug echo still prints under "-q". Every setting appears with its default, and the file
    // is then traced through processing and saving.
    auto result = run({"-i", "in/a.gif", "-o", "out", "-d", "-q"});
    // Input and output echo as given, but the saved path is the absolute output path.
    EXPECT_EQ(result.lines(),
              (std::vector<std::string>{
                  "Input: in/a.gif", "Output: out", "Conversion: jpg", "GIF Frame Loading: all",
                  "JPG BPP: 0", "JPG Quality: 95", "JPG Chroma Subsampling: none",
                  "JPG Save As: standard", "Flip Horizontal: 0", "Flip Vertical: 0", "Greyscale: 0",
                  "Frame: none", "Watermark: none", "Filename Mask: %filename%.%ext%",
                  "File Timestamp: current", "Keep Subfolders: 1", "Processing: in/a.gif",
                  "Saving As: " + (dir / "out/a.jpg"), "OK"}));
}

TEST_F(ConsoleTest, DebugEchoOfSteps) {
    // Only the given options are set. The check shows that the others in the same step echo their
    // defaults beside them: the height unit stays pixels, and the brightness and contrast stay 0.
    auto result = run({"-i", "in/a.gif", "-o", "out", "-d", "-q", "--rotation=90", "--width=50",
                       "--height=50", "--width-unit=percent", "--gamma=1.5", "--threshold=128",
                       "--fr-solid-left=2", "--png-compression=zlib9"});
    auto lines = result.lines();
    // Gamma echoes with two decimals, so 1.5 reads "1.50". Giving only "--fr-solid-left" makes the
    // frame "solid" with the default opacity 255. Only presence is checked, not order.
    for (const char* expected :
         {"Image Rotation Type: simple", "Image Rotation: 90", "Image Rotation Back Color: 000000",
          "Width: 50 percent", "Height: 50 pixels", "Keep Aspect Ratio: 0",
          "Image Resize Type: allimages", "Image Resize Algorithm: bicubic", "Brightness: 0",
          "Contrast: 0", "Gamma: 1.50", "Invert: 0", "Image Threshold: 128", "Frame: solid",
          "Frame left: 2", "Frame opacity: 255"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    EXPECT_EQ(result.status, 0);
}

TEST_F(ConsoleTest, ProfileAppliesInArgumentOrder) {
    // The profile also holds a line starting with ";", which must not cause an error.
    dir.write("profile.ini", "\xEF\xBB\xBF\r\n[CLI]\r\n--JPG-QUALITY = 50\r\n; \r\n");
    auto before = run(
        {"-i", "in/a.gif", "-o", "out", "-d", "-q", "--profile=profile.ini", "--jpg-quality=80"});
    auto after = run(
        {"-i", "in/a.gif", "-o", "out", "-d", "-q", "--jpg-quality=80", "--profile=profile.ini"});
    auto has = [](const test::ProgramResult& r, const std::string& line) {
        auto lines = r.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The profile comes before the command-line quality here, so the later 80 wins; in the run
    // after, the profile's 50 wins.
    EXPECT_TRUE(has(before, "JPG Quality: 80"));
    EXPECT_TRUE(has(after, "JPG Quality: 50"));
}

TEST_F(ConsoleTest, QuotedPathSplitOverArguments) {
    gif("my pics/x.gif", 1);
    // The input path's blank splits it into two arguments, and the quotes mark where the path
    // begins and ends.
    auto result = run({"-i", "\"my", "pics/x.gif\"", "-o", "out", "-q"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(fs::exists(dir / "out/x.jpg"));
}

TEST_F(ConsoleTest, NoInputOptionStartsNoConversion) {
    // These start the desktop; without a display it refuses on standard error.
    const std::string noDisplay = "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= ";
    // A run with "--pause" and "-v" but no input option, and a run with "-i=photo.gif", both start
    // the desktop rather than a conversion.
    for (auto arguments : {std::vector<std::string>{"--pause", "-v"}, {"-i=photo.gif"}}) {
        auto result = test::RunProgram(arguments, dir.path(), noDisplay);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "");
    }
    EXPECT_TRUE(outputs().empty());
}

TEST_F(ConsoleTest, PauseAfterErrorOnlyWhenGivenBefore) {
    // Standard input is not a terminal, so the wait ends at once.
    EXPECT_EQ(run({"-p", "-i", "in", "-o"}).lines(),
              std::vector<std::string>{"Error: Incorrect number of parameters"});
    // In a quiet run that succeeds with "-p", the exit prompt is the only line printed.
    auto paused = run({"-i", "in/a.gif", "-o", "out", "-q", "-p"});
    EXPECT_EQ(paused.lines(), std::vector<std::string>{"Press any key to exit."});
}

TEST_F(ConsoleTest, InterruptFinishesTheFileInHandAndReportsCounts) {
    // One animation written, the rest copies: writing each costs more than
    // the run under ThreadSanitizer.
    gif("many/f0.gif", 40);
    // Together with f0.gif this makes 60 inputs, enough that the run is still converting when it
    // is interrupted.
    for (int k = 1; k < 60; ++k) {
        fs::copy_file(dir / "many/f0.gif", dir / ("many/f" + std::to_string(k) + ".gif"));
    }
    // The "exec" makes the shell replace itself with the program, so the spawned pid is the
    // program itself and the signal reaches it directly.
    std::string command = "cd " + test::ShellQuote(dir.path()) +
                          " && XDG_RUNTIME_DIR=" + test::ShellQuote(test::PrivateRuntimeDir()) +
                          " exec " + test::ShellQuote(ZD_BINARY) +
                          " -i many -o out --width=400 --height=400";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe; its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so that reading sees end of file once the program exits.
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    std::string output;
    char buffer[256];
    // Once conversion has begun, interrupt once, as Ctrl+C does.
    while (fgets(buffer, sizeof buffer, out)) {
        output += buffer;
        if (output.find("Converting...") != std::string::npos) {
            // The short wait lets work start on the files before the interrupt arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(pid, SIGINT);
            break;
        }
    }
    // The rest of the output is read until the program exits, which closes the pipe.
    while (fgets(buffer, sizeof buffer, out)) {
        output += buffer;
    }
    fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    const int code = WEXITSTATUS(status);
    // With status 3, the run finished with some files converted but fewer than 60. Because the
    // first "of 60\n" found sits exactly at the end, the counts line is the last line.
    if (code == 3) {
        EXPECT_NE(output.find("Conversion complete\nFiles converted: "), std::string::npos)
            << output;
        EXPECT_EQ(output.find("of 60\n"), output.size() - 6) << output;
        EXPECT_EQ(output.find("60 of 60"), std::string::npos) << output;
    } else {
        // An interrupt that comes before anything is converted ends the run with status 2 and
        // "Conversion stopped".
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find("Conversion stopped"), std::string::npos) << output;
    }
    // Any file that the interrupt caught mid-write must not be left behind under a temporary
    // ".tmp" name.
    for (const std::string& name : outputs()) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

} // namespace
} // namespace zd
