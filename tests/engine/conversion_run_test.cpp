/*
 * Tests of a conversion run and of single-file conversion. The fixture writes GIFs into a
 * temporary folder, prepares a ConversionJob from its `settings` at the moment of each `convert`
 * call, builds an InputList and runs RunConversion with shared name counters and kept outcomes,
 * then checks what was left in out/. Some tests call ConvertFile directly with a callback that
 * receives each encoded frame, either to compare the bytes with a library-only encoding or to
 * throw midway. `settings` and `counters` persist across `convert` calls within one test, so
 * numbering carries on unless a test resets it.
 */
#include "engine/conversion_run.h"
#include "engine/convert_file.h"
#include "engine/gif/gif_composer.h"
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "support/damage_gif.h"
#include "support/fixture_gifs.h"
#include "support/kept_outcomes.h"
#include "support/make_gif.h"
#include "support/stale_temporary.h"
#include "support/temp_dir.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace zd {
namespace {

namespace fs = std::filesystem;

class ConversionRunTest : public ::testing::Test {
protected:
    // Format tables are built before any `prepare()`. out/ must exist because `outputs()` iterates
    // it and every job writes into it.
    void SetUp() override {
        BuildFormatTables();
        fs::create_directories(dir / "out");
    }

    // The job reflects the settings as they are now, so a test that edits `settings` between calls
    // gets a new job each time. A problem is recorded as a test failure, but the job is still
    // returned.
    std::unique_ptr<const ConversionJob> prepare() {
        PreparedJob prepared = PrepareJob(settings, {dir / "out/", "jpg"});
        EXPECT_FALSE(prepared.problem);
        return std::move(prepared.job);
    }

    // Converts the files, returning the number converted.
    int convert(const std::vector<std::string>& paths, const std::string& baseFolder = "",
                int workers = 1) {
        // Each call makes a fresh job and progress, and clears `outcomes.all` so it holds only
        // this run's files. `counters` is not reset, so file numbers continue from the previous
        // call.
        std::unique_ptr<const ConversionJob> job = prepare();
        InputList list;
        for (const std::string& path : paths) {
            AddFile(list, path, baseFolder);
        }
        RunProgress progress;
        progress.reset();
        outcomes.all.clear();
        RunConversion(*job, list, progress, counters, &outcomes, workers);
        // Files that fail do not raise this count. For example, a run of only the unreadable file
        // returns 0.
        return progress.readDone();
    }

    // Relative paths of everything below out/, folders included, so a mirrored tree shows up as
    // "a", "a/b" and "a/b/x.jpg".
    std::set<std::string> outputs() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
            names.insert(fs::relative(entry.path(), dir / "out").string());
        }
        return names;
    }

    // Creates missing parent folders, so names such as "in/a/b/x.gif" work, and returns the full
    // path for `convert`.
    std::string gif(const std::string& name, int frames, int width = 16, int height = 12) {
        std::string path = dir / name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(test::WriteGif(path, frames, width, height));
        return path;
    }

    test::TempDir dir;
    // A fresh copy per test. Cases that mutate it reset it themselves.
    ConversionSettings settings = DefaultSettings(true).conversion;
    NameCounters counters = FreshNameCounters();
    test::KeptOutcomes outcomes;
};

// With the mask "%filename%_%n%.%ext%", all five frames of anim take counter 1 and differ only by
// the [k] suffix, while still takes 2.
TEST_F(ConversionRunTest, AllFramesShareOneCounterValue) {
    settings.advanced.filenameMask = "%filename%_%n%.%ext%";
    std::string anim = gif("anim.gif", 5);
    std::string still = gif("still.gif", 1);
    EXPECT_EQ(convert({anim, still}), 2);
    EXPECT_EQ(outputs(),
              (std::set<std::string>{"anim_00001[1].jpg", "anim_00001[2].jpg", "anim_00001[3].jpg",
                                     "anim_00001[4].jpg", "anim_00001[5].jpg", "still_00002.jpg"}));
    for (int k = 0; k < 5; ++k) {
        test::Rgb colour{};
        ASSERT_TRUE(test::CentreColour(dir / ("out/anim_00001[" + std::to_string(k + 1) + "].jpg"),
                                       colour));
        EXPECT_TRUE(test::Near(colour, test::FrameColour(k))) << k;
    }
    // Two files used the values 1 and 2, so the counter now holds 3, the next value to hand out.
    EXPECT_EQ(counters.fileCounter, 3);
}

TEST_F(ConversionRunTest, FrameCodesPickOneFrameWithoutNumber) {
    std::string anim = gif("anim.gif", 4);
    struct Case {
        int code;
        std::set<int> frames; // acceptable frame indices
    };
    // The frame indices are zero-based. Code 3 on a four-frame file expects index 3, the last
    // frame; code 4 accepts any frame. Each case must yield one output, with no [k] suffix.
    const Case cases[] = {{1, {0}}, {2, {1}}, {3, {3}}, {4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        settings.input.gifFrameLoading = c.code;
        EXPECT_EQ(convert({anim}), 1);
        ASSERT_EQ(outputs(), std::set<std::string>{"anim.jpg"}) << c.code;
        test::Rgb colour{};
        ASSERT_TRUE(test::CentreColour(dir / "out/anim.jpg", colour));
        bool matched = false;
        for (int frame : c.frames) {
            matched = matched || test::Near(colour, test::FrameColour(frame));
        }
        EXPECT_TRUE(matched) << "code " << c.code;
        // Removed so that the next case's `outputs()` check sees only its own file.
        fs::remove(dir / "out/anim.jpg");
    }
}

TEST_F(ConversionRunTest, UnreadableFileFailsAndKeepsCounters) {
    settings.advanced.filenameMask = "%n%_%rnd%.%ext%";
    std::string fake = dir.write("fake.gif", "\xff\xd8\xff\xe0 this is not a gif");
    std::string good = gif("good.gif", 1);
    const int32_t random = counters.randomNumber;
    // A failed file consumes no number: fileCounter stays 1 and the random number is unchanged, so
    // the later good file takes both.
    EXPECT_EQ(convert({fake}), 0);
    EXPECT_TRUE(outputs().empty());
    EXPECT_EQ(counters.fileCounter, 1);
    EXPECT_EQ(counters.randomNumber, random);
    EXPECT_EQ(convert({good}), 1);
    char expected[32];
    // The expected name is rebuilt from the kept values. If random were 4711, the name would be
    // "00001_04711.jpg".
    std::snprintf(expected, sizeof expected, "00001_%05d.jpg", random);
    EXPECT_EQ(outputs(), std::set<std::string>{expected});
}

TEST_F(ConversionRunTest, KeepSubfoldersMirrorsTheTree) {
    std::string nested = gif("in/a/b/x.gif", 1);
    std::string top = gif("in/y.gif", 1);
    // With base folder in/, "in/a/b/x.gif" maps to out/a/b/x.jpg, and the intermediate folders are
    // created.
    EXPECT_EQ(convert({nested, top}, dir / "in/"), 2);
    EXPECT_EQ(outputs(), (std::set<std::string>{"a", "a/b", "a/b/x.jpg", "y.jpg"}));

    // Cleared so that the flattened run's set holds only its own two files.
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    settings.advanced.keepSubfolders = 0;
    EXPECT_EQ(convert({nested, top}, dir / "in/"), 2);
    EXPECT_EQ(outputs(), (std::set<std::string>{"x.jpg", "y.jpg"}));
}

TEST_F(ConversionRunTest, OriginalTimestampReachesEveryFrame) {
    std::string anim = gif("anim.gif", 3);
    // UTIME_OMIT leaves the access time alone. Only the modification time is set to 1500000000
    // seconds.
    timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, anim.c_str(), times, 0), 0);
    // With this value, every frame's output is expected to carry the input's modification time,
    // not just the first.
    settings.advanced.fileTimestamp = 1;
    EXPECT_EQ(convert({anim}), 1);
    for (int k = 1; k <= 3; ++k) {
        struct stat info;
        ASSERT_EQ(stat((dir / ("out/anim[" + std::to_string(k) + "].jpg")).c_str(), &info), 0);
        EXPECT_EQ(info.st_mtime, 1500000000) << k;
    }
}

TEST_F(ConversionRunTest, DepthSettingDecidesJpegKind) {
    std::string still = gif("still.gif", 1);
    unsigned bpp = 0;
    test::Rgb colour{};
    EXPECT_EQ(convert({still}), 1);
    ASSERT_TRUE(test::CentreColour(dir / "out/still.jpg", colour, &bpp));
    // Under default settings the JPEG is 24 bits per pixel.
    EXPECT_EQ(bpp, 24u);

    settings.output.jpgBpp = 8;
    EXPECT_EQ(convert({still}), 1);
    ASSERT_TRUE(test::CentreColour(dir / "out/still.jpg", colour, &bpp));
    EXPECT_EQ(bpp, 8u);
    // Equal red, green and blue at the centre show the 8-bit output holds grey values.
    EXPECT_EQ(colour.r, colour.g);
    EXPECT_EQ(colour.g, colour.b);
}

TEST_F(ConversionRunTest, StopRequestEndsBeforeTheNextFile) {
    std::string a = gif("a.gif", 1);
    std::unique_ptr<const ConversionJob> job = prepare();
    InputList list;
    AddFile(list, a, "");
    RunProgress progress;
    progress.reset();
    // The stop is requested before the run starts, so not even the first file is processed. No
    // outcomes sink is given, which RunConversion accepts.
    progress.requestStop();
    RunConversion(*job, list, progress, counters, nullptr);
    EXPECT_EQ(progress.readDone(), 0);
    EXPECT_EQ(progress.readProcessed(), 0);
    EXPECT_TRUE(outputs().empty());
}

// Workers side by side write their temporaries at the top of the output
// folder, so a killed run leaves them there even when every output goes to
// a subfolder: the next run removes them, with one worker or more.
TEST_F(ConversionRunTest, ARunRemovesTheTemporariesAKilledRunLeftAtTheTop) {
    const std::string input = gif("in/sub/a.gif", 2);
    for (int workers : {1, 2}) {
        // A stale temporary is planted before each pass. The exact set compared afterwards proves
        // it was removed, and that the first pass's outputs were replaced rather than duplicated.
        ASSERT_TRUE(test::LeaveStaleTemporary(dir / "out/a.gif"));
        EXPECT_EQ(convert({input}, dir / "in/", workers), 1);
        EXPECT_EQ(outputs(), (std::set<std::string>{"sub", "sub/a[1].jpg", "sub/a[2].jpg"}))
            << workers << " workers";
    }
}

// A picture whose LZW codes start wider than 8 bits is the same picture: the
// same JPEG, byte for byte, at every code size up to 11.
TEST_F(ConversionRunTest, WiderLzwCodeSizesGiveTheSameJpeg) {
    std::vector<std::string> paths;
    for (int size : {8, 9, 10, 11}) {
        // The fixtures hold the same picture stored with LZW starting code sizes of 8 to 11 bits.
        paths.push_back(ZD_FIXTURES "/made_codesize-" + std::to_string(size) + ".gif");
    }
    EXPECT_EQ(convert(paths), 4);
    const std::string eight = test::ReadFile(dir / "out/made_codesize-8.jpg");
    // Checked so that an empty reference cannot make the byte comparisons below pass trivially.
    ASSERT_FALSE(eight.empty());
    for (int size : {9, 10, 11}) {
        EXPECT_EQ(test::ReadFile(dir / ("out/made_codesize-" + std::to_string(size) + ".jpg")),
                  eight)
            << size;
    }
}

// Every real GIF of the fixture set converts to one JPEG per frame of the
// frame's size, or, refused, to nothing: no crash, no temporary file.
TEST_F(ConversionRunTest, EveryFixtureConvertsToItsFramesOrToNothing) {
    std::vector<std::string> paths;
    std::set<std::string> expected;
    int convertible = 0;
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        // Files of more than 60 frames are skipped here, and again in the size check below.
        if (gif.frames > 60) {
            continue; // slow; its frames are checked by the composer tests
        }
        paths.push_back(test::FixturePath(gif));
        const std::string base = fs::path(gif.name).stem().string();
        for (int k = 1; k <= gif.frames; ++k) {
            // A single-frame file gives base.jpg; a multi-frame file gives base[1].jpg up to
            // base[frames].jpg. A refused fixture (frames 0) adds nothing.
            expected.insert(gif.frames == 1 ? base + ".jpg"
                                            : base + "[" + std::to_string(k) + "].jpg");
        }
        // The bool adds 1 for each fixture expected to convert.
        convertible += gif.frames > 0;
    }
    // Under this value the expectation is one output for every frame.
    settings.input.gifFrameLoading = 0;
    const int converted = convert(paths);
    EXPECT_EQ(converted, convertible);
    // Counters start at 1 and only converted files advance them. For example, 10 converted files
    // leave the counter at 11.
    EXPECT_EQ(counters.fileCounter, converted + 1);
    EXPECT_EQ(outputs(), expected);
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        if (gif.frames == 0 || gif.frames > 60) {
            continue;
        }
        const std::string base = fs::path(gif.name).stem().string();
        const std::string last =
            gif.frames == 1 ? base + ".jpg" : base + "[" + std::to_string(gif.frames) + "].jpg";
        // Only the header of the last frame is read, to check that the output has the GIF's canvas
        // size.
        FIBITMAP* header =
            FreeImage_Load(FIF_JPEG, (dir / ("out/" + last)).c_str(), FIF_LOAD_NOPIXELS);
        ASSERT_NE(header, nullptr) << last;
        EXPECT_EQ(FreeImage_GetWidth(header), static_cast<unsigned>(gif.width)) << last;
        EXPECT_EQ(FreeImage_GetHeight(header), static_cast<unsigned>(gif.height)) << last;
        FreeImage_Unload(header);
    }
}

// The frames of a file as the composer gives them, each a copy of its
// canvas, converted and encoded by the library alone: the reference for a
// run whose chain leaves the frames alone. Stops at a frame that fails.
std::vector<std::string> LibraryEncodedFrames(const std::string& path, int flags,
                                              std::string& failure) {
    // Each composed frame is converted to 24 bits and saved to memory with the job's encoder
    // flags. Frames before a failing one are kept, so the reference matches a run that stops at
    // the same frame.
    std::vector<std::string> frames;
    GifComposer composer(path);
    for (int index = 0; index < composer.pageCount(); ++index) {
        Bitmap frame = composer.frame(index);
        if (!frame) {
            failure = composer.failure().text();
            break;
        }
        Bitmap converted(FreeImage_ConvertTo24Bits(frame.get()));
        FIMEMORY* memory = FreeImage_OpenMemory();
        EXPECT_TRUE(FreeImage_SaveToMemory(FIF_JPEG, converted.get(), memory, flags));
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        // The bytes are copied out before CloseMemory, because AcquireMemory only lends the memory
        // stream's own buffer.
        frames.emplace_back(reinterpret_cast<const char*>(data), size);
        FreeImage_CloseMemory(memory);
    }
    return frames;
}

TEST_F(ConversionRunTest, UntouchedFramesAreTheComposedFramesEncodedByTheLibrary) {
    // kAllFrames makes the run emit every frame, matching the one-per-page reference.
    settings.input.gifFrameLoading = kAllFrames;
    std::unique_ptr<const ConversionJob> job = prepare();
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        if (gif.frames == 0 || gif.frames > 60) {
            continue;
        }
        SCOPED_TRACE(gif.name);
        const std::string path = test::FixturePath(gif);
        std::string expectedFailure;
        const std::vector<std::string> expected =
            LibraryEncodedFrames(path, job->encoder.flags, expectedFailure);
        std::vector<std::string> frames;
        FileJob file;
        file.inputPath = path;
        const Status failure = ConvertFile(*job, file, [&](const EncodedFrame& frame) {
            frames.push_back(frame.bytes);
            return std::string();
        });
        // A successful conversion must match an empty expected failure. A failing one must match
        // the composer's text exactly.
        EXPECT_EQ(failure.ok() ? std::string() : failure.failure().text(), expectedFailure);
        // Compared as a bool, so a mismatch reports false rather than printing whole JPEG byte
        // strings.
        EXPECT_TRUE(frames == expected);
    }
}

} // namespace
} // namespace zd

namespace zd {
namespace {

// A GIF wider than any drawing layer can be (cairo stops at 32767 pixels).
std::string TooWideForALayer(const test::TempDir& dir) {
    const std::string path = dir / "wide.gif";
    // A 40000 by 1 solid frame, saved by the library's own GIF writer.
    FIBITMAP* image = test::SolidFrame(40000, 1, test::FrameColour(0));
    EXPECT_TRUE(FreeImage_Save(FIF_GIF, image, path.c_str(), 0));
    FreeImage_Unload(image);
    return path;
}

// Every way a file can fail says why, the file is not counted, the next file
// still converts, and no temporary file is left behind. A failure that is
// one frame's names it, whichever step it was.
TEST_F(ConversionRunTest, FailuresNameTheirStepAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::function<std::string()> arrange; // returns the failing input
        std::string reason;                   // the start of the failure text
        FailureCode code;
        // Zero means the failure belongs to the file as a whole; otherwise it is a one-based frame
        // number.
        int frame; // 0: the file's as a whole
    };
    const Case cases[] = {
        {"not a GIF", [&] { return dir.write("fake.gif", "\xff\xd8\xff\xe0 this is not a gif"); },
         "cannot read it as a GIF", FailureCode::NotAGif, 0},
        {"frame layer",
         [&] {
             // A 2-pixel solid border on a 40000-pixel-wide picture makes drawing the border's
             // layer fail on frame 1.
             settings.frame.doFrame = kSolidFrame;
             settings.frame.solidLeft = 2;
             return TooWideForALayer(dir);
         },
         "frame 1: cannot draw the frame", FailureCode::ProcessFailed, 1},
        {"watermark picture",
         [&] {
             settings.watermark.doWatermark = kImageWatermark;
             // The watermark file exists but holds no picture, so the failure is the file's,
             // reported with frame 0.
             settings.watermark.image = dir.write("mark.png", "not a picture");
             return gif("one.gif", 1);
         },
         "cannot read the watermark picture " + dir / "mark.png", FailureCode::WatermarkUnreadable,
         0},
        {"write",
         [&] {
             // The mask puts the output into out/missing/, which is never created, so writing
             // frame 1 fails.
             settings.advanced.filenameMask = "missing/%filename%.%ext%";
             return gif("two.gif", 1);
         },
         "cannot write " + dir / "out/missing/two.jpg" + ": No such file or directory",
         FailureCode::WriteFailed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset because each arrange step mutates `settings`, and the changes would otherwise leak
        // into later cases.
        settings = DefaultSettings(true).conversion;
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        const std::string failing = c.arrange();
        const std::string good = gif("good.gif", 1);
        // The watermark and mask settings apply to good.gif too, so in those two cases it fails as
        // well. Only the frame-layer case lets the small good.gif convert.
        const bool goodFails = settings.watermark.doWatermark == kImageWatermark ||
                               settings.advanced.filenameMask.starts_with("missing/");
        EXPECT_EQ(convert({failing, good}), goodFails ? 0 : 1);
        // Both files must have an outcome, in input order, whether they failed or not.
        ASSERT_EQ(outcomes.all.size(), 2u);
        EXPECT_FALSE(outcomes.all[0].converted);
        EXPECT_TRUE(outcomes.all[0].written.empty());
        EXPECT_EQ(outcomes.all[0].reason().substr(0, c.reason.size()), c.reason);
        ASSERT_FALSE(outcomes.all[0].failures.empty());
        EXPECT_EQ(outcomes.all[0].failures.front().code, c.code);
        EXPECT_EQ(outcomes.all[0].failures.front().frame, c.frame);
        EXPECT_EQ(outcomes.all[1].converted, !goodFails);
        // No ".tmp" name may remain anywhere under out/, whichever step failed.
        for (const std::string& name : outputs()) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

TEST_F(ConversionRunTest, AnExceptionFailsTheFileWithItsText) {
    std::unique_ptr<const ConversionJob> job = prepare();
    FileJob file;
    file.inputPath = gif("anim.gif", 3);
    int frames = 0;
    // The callback throws on the second frame only. ConvertFile is expected to turn the
    // exception's text into an InternalError failure with the "internal error: " prefix.
    const Status failure = ConvertFile(*job, file, [&](const EncodedFrame&) -> std::string {
        if (++frames == 2) {
            throw std::runtime_error("disk on fire");
        }
        return {};
    });
    ASSERT_FALSE(failure.ok());
    EXPECT_EQ(failure.failure().text(), "internal error: disk on fire");
    EXPECT_EQ(failure.failure().code, FailureCode::InternalError);
    EXPECT_EQ(frames, 2); // the frames after it are not made
}

// The run works on the job's copy: settings changed while four workers
// convert (as a preferences dialog would) change nothing in what is written.
TEST_F(ConversionRunTest, SettingsChangedDuringARunDoNotReachIt) {
    settings.advanced.filenameMask = "%filename%_%n%.%ext%";
    settings.frame.doFrame = kSolidFrame;
    settings.frame.solidLeft = 3;
    std::vector<std::string> paths;
    // Twelve 64 by 48 GIFs of 1, 2 or 3 frames, giving the four workers mixed amounts of work.
    for (int i = 0; i < 12; ++i) {
        paths.push_back(gif("in/f" + std::to_string(i) + ".gif", 1 + i % 3, 64, 48));
    }
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const std::string& name : outputs()) {
            files[name] = test::ReadFile(dir / ("out/" + name));
        }
        return files;
    };
    // Both runs start from the same counter values, so the file names and numbers written can be
    // compared byte for byte.
    counters = {1, 4711};
    ASSERT_EQ(convert(paths, dir / "in/", 4), 12);
    const auto undisturbed = snapshot();

    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    // The job is prepared before the thread starts. Everything the loop below changes is in
    // `settings`, not in the job.
    std::unique_ptr<const ConversionJob> job = prepare();
    InputList list;
    for (const std::string& path : paths) {
        AddFile(list, path, dir / "in/");
    }
    RunProgress progress;
    progress.reset();
    counters = {1, 4711};
    // Atomic, so that the main thread's loop sees the worker thread's store and ends.
    std::atomic<bool> finished{false};
    std::thread run([&] {
        RunConversion(*job, list, progress, counters, nullptr, 4);
        finished = true;
    });
    // The settings are rewritten as fast as possible until the run finishes, alternating the mask
    // and cycling the border, quality and watermark text.
    for (int round = 0; !finished; ++round) {
        settings.advanced.filenameMask = round % 2 ? "changed_%n%.%ext%" : "%n%";
        settings.frame.solidLeft = round % 50;
        settings.output.jpgQuality = 1 + round % 100;
        settings.watermark.text = std::string(round % 7, 'x');
    }
    run.join();
    EXPECT_EQ(progress.readDone(), 12);
    // Identical names and bytes show the running job never read the changed settings.
    EXPECT_EQ(snapshot(), undisturbed);
}

} // namespace
} // namespace zd

namespace zd {
namespace {

// A frame that cannot be written or decoded fails its file, and every
// other frame is still tried and written, one worker or several.
TEST_F(ConversionRunTest, EveryFrameIsTriedAndTheFileFailsWithTheFirstReason) {
    struct Case {
        const char* name;
        std::function<void(const std::string& anim)> damage;
        std::string reason;
        FailureCode code;
        int frame;
    };
    const Case cases[] = {
        {"name taken by a folder",
         [&](const std::string&) { fs::create_directories(dir / "out/anim[3].jpg"); },
         "cannot write " + dir / "out/anim[3].jpg" + ": Is a directory", FailureCode::NameTaken, 3},
        {"code size 13", [](const std::string& anim) { test::DamageImage(anim, 2, 13, true); },
         "cannot decode frame 3: its LZW code size is 13 bits, more than 11",
         FailureCode::DecodeFailed, 3},
        {"no image data", [](const std::string& anim) { test::DamageImage(anim, 2, 8, false); },
         "cannot decode frame 3: its image data hold no pixels", FailureCode::DecodeFailed, 3},
    };
    for (const Case& c : cases) {
        for (int workers : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
            fs::remove_all(dir / "out");
            fs::create_directories(dir / "out");
            const std::string anim = gif("anim.gif", 5);
            const std::string still = gif("still.gif", 1);
            // Damage is applied after the GIF is written, and before the run reads it.
            c.damage(anim);
            // Only still.gif counts as converted; the damaged animation fails as a whole.
            EXPECT_EQ(convert({anim, still}, "", workers), 1);
            ASSERT_EQ(outcomes.all.size(), 2u);
            EXPECT_FALSE(outcomes.all[0].converted);
            EXPECT_EQ(outcomes.all[0].reason(), c.reason);
            ASSERT_FALSE(outcomes.all[0].failures.empty());
            EXPECT_EQ(outcomes.all[0].failures.front().code, c.code);
            EXPECT_EQ(outcomes.all[0].failures.front().frame, c.frame);
            std::set<std::string> written;
            for (const std::string& path : outcomes.all[0].written) {
                written.insert(fs::path(path).filename().string());
            }
            // Frames 1, 2, 4 and 5 are still written, so a bad frame does not stop the others.
            EXPECT_EQ(written, (std::set<std::string>{"anim[1].jpg", "anim[2].jpg", "anim[4].jpg",
                                                      "anim[5].jpg"}));
            // The frames after the bad one are the animation's own.
            test::Rgb colour{};
            // Frame 5 must show the fifth frame's own colour, so the bad frame did not disturb the
            // composition of later frames.
            ASSERT_TRUE(test::CentreColour(dir / "out/anim[5].jpg", colour));
            EXPECT_TRUE(test::Near(colour, test::FrameColour(4)));
            EXPECT_TRUE(outcomes.all[1].converted);
            for (const std::string& name : outputs()) {
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            }
        }
    }
}

// Within one run an output is never replaced by another input's: the later
// file fails and names the earlier one; a later run may replace it.
TEST_F(ConversionRunTest, TwoInputsWithOneOutputNameDoNotOverwriteEachOther) {
    // Same file name in different folders. The widths 16 and 20 show afterwards which input wrote
    // out/x.jpg.
    const std::string first = gif("a/x.gif", 1, 16, 12);
    const std::string second = gif("b/x.gif", 1, 20, 10);
    auto widthOf = [&](const std::string& name) {
        FIBITMAP* header = FreeImage_Load(FIF_JPEG, (dir / name).c_str(), FIF_LOAD_NOPIXELS);
        const unsigned width = header ? FreeImage_GetWidth(header) : 0;
        FreeImage_Unload(header);
        return width;
    };
    for (int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        settings.advanced.filenameMask = "%filename%.%ext%";
        // Both inputs map to x.jpg. The second is refused with NameTaken and the first's output
        // stays, as the width of 16 confirms.
        EXPECT_EQ(convert({first, second}, "", workers), 1);
        ASSERT_EQ(outcomes.all.size(), 2u);
        EXPECT_FALSE(outcomes.all[1].converted);
        ASSERT_FALSE(outcomes.all[1].failures.empty());
        EXPECT_EQ(outcomes.all[1].failures.front().code, FailureCode::NameTaken);
        EXPECT_EQ(outcomes.all[1].reason(), "cannot write " + dir / "out/x.jpg" +
                                                ": it was written for " + first +
                                                " earlier in this run");
        EXPECT_EQ(widthOf("out/x.jpg"), 16u);
        // A separate run may replace the output: the width becomes 20.
        EXPECT_EQ(convert({second}, "", workers), 1);
        EXPECT_EQ(widthOf("out/x.jpg"), 20u);
        // A mask that tells them apart writes both.
        settings.advanced.filenameMask = "%filename%_%n%.%ext%";
        // The mask now adds %n%, so the two names differ and both inputs are written.
        EXPECT_EQ(convert({first, second}, "", workers), 2);
    }
}

// An output name of up to 255 bytes is written, whatever the temporary
// name around it.
TEST_F(ConversionRunTest, LongestLegalNamesAreWritten) {
    // 251 bytes plus ".gif" gives a 255-byte input name, and the output name with ".jpg" is 255
    // bytes as well.
    const std::string name(251, 'n');
    // Made under a short name: the library's GIF writer adds to the name.
    const std::string still = dir / (name + ".gif"); // 255 bytes
    fs::rename(gif("short.gif", 1), still);
    const std::string other = gif("o.gif", 1);
    for (int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        // On failure, the first file's reason is printed to show which step refused the long name.
        EXPECT_EQ(convert({still, other}, "", workers), 2) << outcomes.all[0].reason();
        EXPECT_TRUE(fs::exists(dir / ("out/" + name + ".jpg")));
    }
}

} // namespace
} // namespace zd
