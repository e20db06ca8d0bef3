#include "engine/conversion_run.h"
#include "engine/run_preparation.h"
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "support/fixture_gifs.h"
#include "support/make_gif.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildFormatTables();
        SetDefaults(true);
        ResetRunState(run);
        fs::create_directories(dir / "out");
        run.outputFolder = dir / "out/";
        run.conversionType = "jpg";
    }

    // Converts the files, returning the number converted.
    int convert(const std::vector<std::string>& paths, const std::string& baseFolder = "") {
        PrepareOutput(run);
        InputList list;
        for (const std::string& path : paths) {
            AddFile(list, path, baseFolder);
        }
        RunProgress progress;
        progress.reset();
        RunConversion(run, list, progress, nullptr);
        return progress.readDone();
    }

    std::set<std::string> outputs() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
            names.insert(fs::relative(entry.path(), dir / "out").string());
        }
        return names;
    }

    std::string gif(const std::string& name, int frames) {
        std::string path = dir / name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(test::writeGif(path, frames));
        return path;
    }

    test::TempDir dir;
    RunState run;
};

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
        ASSERT_TRUE(test::centreColour(dir / ("out/anim_00001[" + std::to_string(k + 1) + "].jpg"),
                                       colour));
        EXPECT_TRUE(test::near(colour, test::frameColour(k))) << k;
    }
    EXPECT_EQ(run.fileCounter, 3);
}

TEST_F(ConversionRunTest, FrameCodesPickOneFrameWithoutNumber) {
    std::string anim = gif("anim.gif", 4);
    struct Case {
        int code;
        std::set<int> frames; // acceptable frame indices
    };
    const Case cases[] = {{1, {0}}, {2, {1}}, {3, {3}}, {4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        settings.input.gifFrameLoading = c.code;
        EXPECT_EQ(convert({anim}), 1);
        ASSERT_EQ(outputs(), std::set<std::string>{"anim.jpg"}) << c.code;
        test::Rgb colour{};
        ASSERT_TRUE(test::centreColour(dir / "out/anim.jpg", colour));
        bool matched = false;
        for (int frame : c.frames) {
            matched = matched || test::near(colour, test::frameColour(frame));
        }
        EXPECT_TRUE(matched) << "code " << c.code;
        fs::remove(dir / "out/anim.jpg");
    }
}

TEST_F(ConversionRunTest, UnreadableFileFailsAndKeepsCounters) {
    settings.advanced.filenameMask = "%n%_%rnd%.%ext%";
    std::string fake = dir.write("fake.gif", "\xff\xd8\xff\xe0 this is not a gif");
    std::string good = gif("good.gif", 1);
    const int32_t random = run.randomNumber;
    EXPECT_EQ(convert({fake}), 0);
    EXPECT_TRUE(outputs().empty());
    EXPECT_EQ(run.fileCounter, 1);
    EXPECT_EQ(run.randomNumber, random);
    EXPECT_EQ(convert({good}), 1);
    char expected[32];
    std::snprintf(expected, sizeof expected, "00001_%05d.jpg", random);
    EXPECT_EQ(outputs(), std::set<std::string>{expected});
}

TEST_F(ConversionRunTest, KeepSubfoldersMirrorsTheTree) {
    std::string nested = gif("in/a/b/x.gif", 1);
    std::string top = gif("in/y.gif", 1);
    EXPECT_EQ(convert({nested, top}, dir / "in/"), 2);
    EXPECT_EQ(outputs(), (std::set<std::string>{"a", "a/b", "a/b/x.jpg", "y.jpg"}));

    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    settings.advanced.keepSubfolders = 0;
    EXPECT_EQ(convert({nested, top}, dir / "in/"), 2);
    EXPECT_EQ(outputs(), (std::set<std::string>{"x.jpg", "y.jpg"}));
}

TEST_F(ConversionRunTest, OriginalTimestampReachesEveryFrame) {
    std::string anim = gif("anim.gif", 3);
    timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, anim.c_str(), times, 0), 0);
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
    ASSERT_TRUE(test::centreColour(dir / "out/still.jpg", colour, &bpp));
    EXPECT_EQ(bpp, 24u);

    settings.output.jpgBpp = 8;
    EXPECT_EQ(convert({still}), 1);
    ASSERT_TRUE(test::centreColour(dir / "out/still.jpg", colour, &bpp));
    EXPECT_EQ(bpp, 8u);
    EXPECT_EQ(colour.r, colour.g);
    EXPECT_EQ(colour.g, colour.b);
}

TEST_F(ConversionRunTest, StopRequestEndsBeforeTheNextFile) {
    std::string a = gif("a.gif", 1);
    PrepareOutput(run);
    InputList list;
    AddFile(list, a, "");
    RunProgress progress;
    progress.reset();
    progress.requestStop();
    RunConversion(run, list, progress, nullptr);
    EXPECT_EQ(progress.readDone(), 0);
    EXPECT_EQ(progress.readProcessed(), 0);
    EXPECT_TRUE(outputs().empty());
}

// Every real GIF of the fixture set converts to one JPEG per frame of the
// frame's size, or, refused, to nothing: no crash, no temporary file.
TEST_F(ConversionRunTest, EveryFixtureConvertsToItsFramesOrToNothing) {
    std::vector<std::string> paths;
    std::set<std::string> expected;
    int convertible = 0;
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        if (gif.frames > 60) {
            continue; // slow; its frames are checked by the composer tests
        }
        paths.push_back(test::FixturePath(gif));
        const std::string base = fs::path(gif.name).stem().string();
        for (int k = 1; k <= gif.frames; ++k) {
            expected.insert(gif.frames == 1 ? base + ".jpg"
                                            : base + "[" + std::to_string(k) + "].jpg");
        }
        convertible += gif.frames > 0;
    }
    settings.input.gifFrameLoading = 0;
    const int converted = convert(paths);
    EXPECT_EQ(converted, convertible);
    EXPECT_EQ(run.fileCounter, converted + 1);
    EXPECT_EQ(outputs(), expected);
    for (const test::FixtureGif& gif : test::FixtureGifs()) {
        if (gif.frames == 0 || gif.frames > 60) {
            continue;
        }
        const std::string base = fs::path(gif.name).stem().string();
        const std::string last =
            gif.frames == 1 ? base + ".jpg" : base + "[" + std::to_string(gif.frames) + "].jpg";
        FIBITMAP* header =
            FreeImage_Load(FIF_JPEG, (dir / ("out/" + last)).c_str(), FIF_LOAD_NOPIXELS);
        ASSERT_NE(header, nullptr) << last;
        EXPECT_EQ(FreeImage_GetWidth(header), static_cast<unsigned>(gif.width)) << last;
        EXPECT_EQ(FreeImage_GetHeight(header), static_cast<unsigned>(gif.height)) << last;
        FreeImage_Unload(header);
    }
}

} // namespace
} // namespace zd
