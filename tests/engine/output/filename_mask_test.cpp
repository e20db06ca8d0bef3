/*
 * Tests how output names and watermark text are built from variables. ExpandFileNameMask turns the
 * mask and job into a file name, ExpandVariable replaces one variable, ExpandWatermarkText fills
 * in the watermark text, BuildOutputPath joins the folder, an optional subfolder and the name, and
 * FramePath numbers the frames of a file. The fixture fixes the input path, size, depth, counter
 * and random number, and passes a fixed clock, now(), under a zone two hours east of UTC so that
 * the date variables are predictable. The table-driven loops reset the fields a row varies before
 * each expansion.
 */
#include "engine/output/filename_mask.h"

#include "settings/conversion_settings.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

// Local time two hours east of UTC, no daylight saving: the date variables
// must show local fields, not UTC ones.
class NamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_.outputFolder = "/out/";
        run_.conversionType = "jpg";
        job_.inputPath = "/in/Holiday Photo.GIF";
        job_.width = 640;
        job_.height = 480;
        job_.outputDepth = 24;
        job_.fileCounter = 1;
        job_.randomNumber = 4711;
    }

    // 2024-03-05 07:08:09 UTC, 09:08:09 in the test's zone.
    static time_t now() {
        // timegm reads the fields as UTC, unlike mktime, so the instant does not depend on the
        // zone. tm_year counts from 1900 and tm_mon from 0, which gives 2024 and March.
        tm fields{};
        fields.tm_year = 124;
        fields.tm_mon = 2;
        fields.tm_mday = 5;
        fields.tm_hour = 7;
        fields.tm_min = 8;
        fields.tm_sec = 9;
        return timegm(&fields);
    }

    ConversionJob run_;
    FileJob job_;

private:
    test::ScopedTimeZone zone_{"ZZZ-2"};
};

// counter and random default to the fixture's values, so most rows give only input, mask and
// expected.
struct MaskCase {
    const char* input;
    const char* mask;
    const char* expected;
    int32_t counter = 1;
    int32_t random = 4711;
};

TEST_F(NamingTest, MaskExpandsToName) {
    // Names match in any case, and [u], [l] and [t] give upper, lower and title case. In the
    // result the mask's literal text and unknown names are lowercased, while the file name keeps
    // its case. The counter and random number pad to five digits (1 gives 00001, 7 gives 00007),
    // and wider values are shown in full. An empty mask acts as %filename%.%ext%. The file name is
    // the last path part up to its last dot, so ".gif" gives an empty name.
    const MaskCase cases[] = {
        {"/in/Holiday Photo.GIF", "%filename%.%ext%", "Holiday Photo.jpg"},
        {"/in/Holiday Photo.GIF", "", "Holiday Photo.jpg"},
        {"/in/Holiday Photo.GIF", "%filename[u]%_%ext[u]%.%ext%", "HOLIDAY PHOTO_JPG.jpg"},
        {"/in/Holiday Photo.GIF", "%FILENAME[L]%.%Ext%", "holiday photo.jpg"},
        {"/in/hOLIDAY.gif", "%filename[t]%.%ext%", "Holiday.jpg"},
        {"/in/a.gif", "%filename[t]%.%ext%", "A.jpg"},
        {"/in/a.gif", "%ext[t]%", "Jpg"},
        {"/in/a.gif", "Copy_%N%.%EXT%", "copy_00001.jpg"},
        {"/in/a.gif", "%n%", "100000", 100000},
        {"/in/a.gif", "%n%", "12345", 12345},
        {"/in/a.gif", "%rnd%", "00007", 1, 7},
        {"/in/a.gif", "%rnd%", "99999", 1, 99999},
        {"/in/a.gif", "%filename%%", "a%"},
        {"/in/a.gif", "%Foo%_%filename%", "%foo%_a"},
        {"/in/a.gif", "%n%_%N%_%n%", "00001_00001_00001"},
        // A variable name inside the input name is expanded by a later step.
        {"/in/%n%.gif", "%filename%.%ext%", "00001.jpg"},
        {"/in/%N%_%Ext%.gif", "%filename%", "00001_jpg"},
        {"/in/photo.old.gif", "%filename%.%ext%", "photo.old.jpg"},
        {"/in/.gif", "x%filename%.%ext%", "x.jpg"},
        {"/in/README", "%filename%", "README"},
        {"/in.d/noext", "%filename%", "noext"},
        {"plain.gif", "%filename%", "plain"},
        {"/in/a.gif", "%yyyy%-%mm%-%dd%_%hh%%ii%%ss%", "2024-03-05_090809"},
        {"/in/a.gif", "%bpp%_%width%x%HEIGHT%", "24_640x480"},
    };
    // The loop reuses the fixture's run_ and job_, so each row sets all four fields to keep one
    // row's counter or random number from leaking into the next.
    for (const MaskCase& c : cases) {
        run_.settings.advanced.filenameMask = c.mask;
        job_.inputPath = c.input;
        job_.fileCounter = c.counter;
        job_.randomNumber = c.random;
        EXPECT_EQ(ExpandFileNameMask(run_, job_, now()), c.expected)
            << "input " << c.input << ", mask " << c.mask;
    }
}

TEST_F(NamingTest, ExpandVariableIsOneCaseBlindPass) {
    // The file name inserted here contains the variable's own syntax, in a different case.
    job_.inputPath = "/in/%FileName%.gif";
    // The inserted value holds the name again; it is not searched a second time.
    EXPECT_EQ(ExpandVariable("[%FILENAME%|%filename%]", Variable::FileName, run_, job_, now()),
              "[%FileName%|%FileName%]");
    // Text without the variable comes back unchanged.
    EXPECT_EQ(ExpandVariable("no names here", Variable::Counter, run_, job_, now()),
              "no names here");
}

struct WatermarkCase {
    const char* input;
    const char* text;
    const char* expected;
};

TEST_F(NamingTest, WatermarkTextKeepsCase) {
    // Unlike the mask, watermark text keeps the case of its literal text. A lone % stays, %EOL%
    // comes through untouched, and variable names inside the input file name stay literal.
    const WatermarkCase cases[] = {
        {"/in/Holiday Photo.GIF", "Shot %FILENAME% on %dd%.%mm%.%yyyy%",
         "Shot Holiday Photo on 05.03.2024"},
        {"/in/a.gif", "100% Original", "100% Original"},
        {"/in/a.gif", "No Variables", "No Variables"},
        {"/in/a.gif", "%Filename%%EOL%No %n%", "a%EOL%No 00001"},
        {"/in/a.gif", "%width%x%height% at %bpp% Bits", "640x480 at 24 Bits"},
        // Only names the user wrote are expanded, unlike in the file name.
        {"/in/%n%.gif", "%filename% As %EXT%", "%n% As jpg"},
    };
    for (const WatermarkCase& c : cases) {
        run_.settings.watermark.text = c.text;
        job_.inputPath = c.input;
        EXPECT_EQ(ExpandWatermarkText(run_, job_, now()), c.expected) << c.text;
    }
}

TEST_F(NamingTest, OutputPathAddsSubfolderOnlyWhenKept) {
    run_.settings.advanced.filenameMask = "%filename%.%ext%";
    job_.inputPath = "/photos/a/b/x.gif";
    job_.subfolder = "a/b/";

    run_.settings.advanced.keepSubfolders = 1;
    // With keepSubfolders set, the subfolder goes between the output folder and the name; an empty
    // subfolder then leaves just the folder.
    EXPECT_EQ(BuildOutputPath(run_, job_, now()), "/out/a/b/x.jpg");
    job_.subfolder = "";
    EXPECT_EQ(BuildOutputPath(run_, job_, now()), "/out/x.jpg");

    job_.subfolder = "a/b/";
    run_.settings.advanced.keepSubfolders = 0;
    // With keepSubfolders cleared, the subfolder is ignored even though the job still has one.
    EXPECT_EQ(BuildOutputPath(run_, job_, now()), "/out/x.jpg");

    // A folder given without its trailing separator still gets one.
    run_.outputFolder = "/out";
    EXPECT_EQ(BuildOutputPath(run_, job_, now()), "/out/x.jpg");
}

TEST(FramePath, NumberGoesBeforeExtension) {
    // The frame index counts from zero but is shown from one, so index 11 becomes [12].
    EXPECT_EQ(FramePath("/out/anim.jpg", "jpg", 0), "/out/anim[1].jpg");
    EXPECT_EQ(FramePath("/out/anim.jpg", "jpg", 11), "/out/anim[12].jpg");
    // The number goes before the last size-of-type-plus-one characters, whether or not they start
    // with a dot: "anim_jpg" with "jpg" splits as "anim" and "_jpg".
    EXPECT_EQ(FramePath("/out/anim_jpg", "jpg", 1), "/out/anim[2]_jpg");
    EXPECT_EQ(FramePath("/out/a.b.jpeg", "jpeg", 2), "/out/a.b[3].jpeg");
    // Names shorter than "." + type get the number in front, never in the folder.
    EXPECT_EQ(FramePath("/out/Jpg", "jpg", 0), "/out/[1]Jpg");
    // "pg" is shorter than ".jpg", so the number goes at the front; an empty name gives just
    // "[1]".
    EXPECT_EQ(FramePath("pg", "jpg", 0), "[1]pg");
    EXPECT_EQ(FramePath("", "jpg", 0), "[1]");
}

} // namespace
} // namespace zd
