/*
 * Checks PreviewFrame against the real conversion. For a prepared job and an input file, the
 * preview must give the same encoded bytes and sizes that RunConversion writes for that frame. It
 * must also pick frames as the GIF frame-loading setting does, report the same reason when a file
 * is refused, and leave the files on disk as they were. The fixture builds the format tables,
 * makes an empty out folder in a temporary directory and prepares jobs from default settings. Its
 * convert() runs a one-file conversion and keeps what the run reports through KeptOutcomes.
 */
#include "engine/conversion_run.h"
#include "engine/preview.h"
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "support/kept_outcomes.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>

namespace zd {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    // Fixture files live under the folder that the ZD_FIXTURES macro names.
    return std::string(ZD_FIXTURES) + "/" + name;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes exact, so they can be compared with preview.bytes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `folder`, with its size and time: a preview must leave
// them all as they were.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> entries;
    // Folders are listed by path only, while regular files also carry their size and write time,
    // so a file that is created, removed, grown or rewritten changes the set.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ostringstream line;
        line << entry.path().string();
        if (entry.is_regular_file()) {
            line << " " << entry.file_size() << " "
                 << entry.last_write_time().time_since_epoch().count();
        }
        entries.insert(line.str());
    }
    return entries;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildFormatTables();
        // The conversion writes into this folder, and the tests expect it to start empty.
        fs::create_directories(dir / "out");
    }

    std::unique_ptr<const ConversionJob> prepare(const std::string& type = "jpg") {
        PreparedJob prepared = PrepareJob(settings, {dir / "out/", type});
        EXPECT_FALSE(prepared.problem);
        return std::move(prepared.job);
    }

    // Converts `path` as the window would, returning what the run said of it.
    FileOutcome convert(const ConversionJob& job, const std::string& path, int workers = 1) {
        // Fresh progress and counters for each call keep one conversion's state from carrying into
        // the next.
        InputList list;
        AddFile(list, path, "");
        RunProgress progress;
        progress.reset();
        NameCounters counters = FreshNameCounters();
        test::KeptOutcomes outcomes;
        RunConversion(job, list, progress, counters, &outcomes, workers);
        EXPECT_EQ(outcomes.all.size(), 1U);
        // If the run reported nothing, a default outcome is returned after the failed expectation,
        // so the caller's check on converted fails instead of reading an empty list.
        return outcomes.all.empty() ? FileOutcome() : outcomes.all.front();
    }

    test::TempDir dir;
    ConversionSettings settings = DefaultSettings(true).conversion;
};

// The preview's bytes are the file a conversion with the same settings
// writes for that frame, and its sizes are that file's.
TEST_F(PreviewTest, BytesAndSizesAreThoseTheConversionWrites) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(ConversionSettings&)> set;
        int frame;          // the preview's frame, -1 for the setting's pick
        const char* output; // the file the conversion writes for it
        int width, height;  // of the output
    };
    // The imageWidthUnit 1 case turns the 116 by 100 frame into 58 by 50, half of each side. In
    // the porsche case the output is 160 by 100, the resize target, despite the 90-degree rotation
    // and the 7-pixel frame.
    const Case cases[] = {
        {"untouched, first frame", "giflib_welcome2.gif",
         [](ConversionSettings& s) { s.input.gifFrameLoading = kFirstFrame; }, -1,
         "giflib_welcome2.jpg", 290, 48},
        {"last frame", "imagegif_moon_impact.gif",
         [](ConversionSettings& s) { s.input.gifFrameLoading = kLastFrame; }, -1,
         "imagegif_moon_impact.jpg", 116, 100},
        {"all frames, the fourth, halved", "imagegif_moon_impact.gif",
         [](ConversionSettings& s) {
             s.input.gifFrameLoading = kAllFrames;
             s.transform.doImageResize = 1;
             s.transform.imageWidth = 50;
             s.transform.imageWidthUnit = 1;
             s.transform.imageHeight = 50;
             s.transform.imageHeightUnit = 1;
         },
         3, "imagegif_moon_impact[4].jpg", 58, 50},
        {"resized, rotated, framed, grey, lower quality", "giflib_porsche.gif",
         [](ConversionSettings& s) {
             s.input.gifFrameLoading = kFirstFrame;
             s.transform.doImageResize = 1;
             s.transform.imageWidth = 160;
             s.transform.imageWidthUnit = 0;
             s.transform.imageHeight = 100;
             s.transform.imageHeightUnit = 0;
             s.transform.keepAspectRatio = 0;
             s.transform.doImageRotation = 1;
             s.transform.imageRotation = 90;
             s.frame.doFrame = kSolidFrame;
             s.frame.solidLeft = s.frame.solidRight = s.frame.solidTop = s.frame.solidBottom = 7;
             s.adjustment.doImageGreyscale = 1;
             s.output.jpgQuality = 40;
         },
         -1, "giflib_porsche.jpg", 160, 100},
    };
    // Settings are reset for each case, so fields set by an earlier case's lambda do not carry
    // over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = DefaultSettings(true).conversion;
        c.set(settings);
        std::unique_ptr<const ConversionJob> job = prepare();
        // The listing taken before the preview must match the one taken after, which shows the
        // preview wrote, removed and changed nothing in the temporary directory.
        const std::set<std::string> before = Listing(dir.path());
        const PreviewResult preview = PreviewFrame(*job, Fixture(c.file), c.frame);
        EXPECT_EQ(Listing(dir.path()), before);
        // An empty reason means the preview succeeded; the checks below would be meaningless
        // otherwise.
        ASSERT_EQ(preview.reason(), "");

        const FileOutcome outcome = convert(*job, Fixture(c.file));
        ASSERT_TRUE(outcome.converted) << outcome.reason();
        const std::string written = ReadAll(fs::path(dir / "out") / c.output);
        ASSERT_FALSE(written.empty()) << c.output;
        // The whole encoded file is compared byte for byte, not just its length.
        EXPECT_TRUE(preview.bytes == written) << preview.bytes.size() << " " << written.size();
        EXPECT_EQ(preview.outputWidth, c.width);
        EXPECT_EQ(preview.outputHeight, c.height);
        // Decoding the written file confirms that the preview's reported output sizes match the
        // JPEG on disk.
        Bitmap decoded(FreeImage_Load(FIF_JPEG, (fs::path(dir / "out") / c.output).c_str(), 0));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(decoded.get())), preview.outputWidth);
        EXPECT_EQ(static_cast<int>(FreeImage_GetHeight(decoded.get())), preview.outputHeight);
        ASSERT_TRUE(preview.converted);
        EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(preview.converted.get())), c.width);
        ASSERT_TRUE(preview.original);
        EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(preview.original.get())), preview.inputWidth);
        // The out folder is emptied between cases, so each case reads its own output into a folder
        // that starts empty.
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
    }
}

// Side by side, a file's frames are finished on other workers than its own:
// each frame a conversion writes there is still the preview's of that frame,
// through a chain of every kind of step and with encoder options of its own.
TEST_F(PreviewTest, EveryFrameIsTheOneASideBySideConversionWrites) {
    // Four workers share the fourteen frames, and every kind of step is switched on, so any
    // difference in per-frame state between workers would show as a byte mismatch.
    settings.input.gifFrameLoading = kAllFrames;
    TransformSettings& transform = settings.transform;
    transform.doImageResize = 1;
    transform.imageWidth = transform.imageHeight = 80;
    transform.imageWidthUnit = transform.imageHeightUnit = 1;
    transform.doImageRotation = 1;
    transform.imageRotation = 20;
    transform.imageRotationType = kAdvancedRotation;
    transform.doImageFlipVertical = 1;
    settings.adjustment.doImageColorCorrection = 1;
    settings.adjustment.imageContrast = 30;
    settings.frame.doFrame = kSolidFrame;
    settings.frame.solidLeft = settings.frame.solidBottom = 4;
    settings.watermark.doWatermark = kTextWatermark;
    settings.watermark.font = "DejaVu Sans";
    settings.watermark.text = "%width%x%height%";
    settings.output.jpgQuality = 60;
    settings.output.jpgChroma = kChromaHigh;
    settings.output.jpgSaveAs = kJpegProgressive;
    std::unique_ptr<const ConversionJob> job = prepare();
    const std::string file = Fixture("imagegif_moon_impact.gif"); // 14 frames
    const FileOutcome outcome = convert(*job, file, 4);
    ASSERT_TRUE(outcome.converted) << outcome.reason();
    // One file is written per frame.
    ASSERT_EQ(outcome.written.size(), 14U);
    for (int index = 0; index < 14; ++index) {
        const PreviewResult preview = PreviewFrame(*job, file, index);
        ASSERT_EQ(preview.reason(), "") << index;
        const fs::path written =
            fs::path(dir / "out") / ("imagegif_moon_impact[" + std::to_string(index + 1) + "].jpg");
        EXPECT_TRUE(preview.bytes == ReadAll(written)) << index;
    }
}

TEST_F(PreviewTest, FrameCountAndIndexFollowTheSetting) {
    const std::string file = Fixture("imagegif_moon_impact.gif"); // 14 frames
    struct Case {
        int code;
        int asked;
        int shown;
    };
    // An asked index of -1 leaves the pick to the setting: for 14 frames, first gives 0, middle
    // gives 6 and last gives 13. An asked index overrides the setting, even kLastFrame, and 99 is
    // clamped to the last index, 13.
    const Case cases[] = {{kAllFrames, -1, 0},  {kAllFrames, 5, 5},    {kAllFrames, 99, 13},
                          {kFirstFrame, -1, 0}, {kMiddleFrame, -1, 6}, {kLastFrame, -1, 13},
                          {kLastFrame, 2, 2}};
    for (const Case& c : cases) {
        settings.input.gifFrameLoading = c.code;
        const PreviewResult preview = PreviewFrame(*prepare(), file, c.asked);
        EXPECT_EQ(preview.reason(), "") << c.code << " " << c.asked;
        // frameCount and the input sizes are the file's own, whatever frame is shown.
        EXPECT_EQ(preview.frameCount, 14);
        EXPECT_EQ(preview.frameIndex, c.shown) << c.code << " " << c.asked;
        EXPECT_EQ(preview.inputWidth, 116);
        EXPECT_EQ(preview.inputHeight, 100);
    }
}

// A file the conversion refuses shows the reason the conversion gives, and
// a picture beyond the pixel budget is refused before it is decoded.
TEST_F(PreviewTest, FailuresCarryTheConversionsReason) {
    struct Case {
        const char* file;
        int megapixels;
        const char* contains;
    };
    // The three broken files use an empty "contains", which find() matches at position 0, so for
    // them only a non-empty reason is required. The last case lowers the budget to 1 megapixel, so
    // its message must name 1000000 pixels.
    const Case cases[] = {
        {"nsgif_afl-000028-badmagic.gif", 40, ""},
        {"nsgif_afl-000001-2bytes.gif", 40, ""},
        {"pillow_decompression_bomb.gif", 40, ""},
        {"imagegif_note.gif", 1, "more than the limit of 1000000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The fourth field is the megapixel budget that the last case lowers.
        PreparedJob prepared = PrepareJob(settings, {dir / "out/", "jpg", false, c.megapixels});
        ASSERT_TRUE(prepared.job);
        const PreviewResult preview = PreviewFrame(*prepared.job, Fixture(c.file), -1);
        EXPECT_NE(preview.reason(), "");
        EXPECT_NE(preview.reason().find(c.contains), std::string::npos) << preview.reason();
        EXPECT_TRUE(preview.bytes.empty());
        EXPECT_FALSE(preview.converted);
        const FileOutcome outcome = convert(*prepared.job, Fixture(c.file));
        EXPECT_FALSE(outcome.converted);
        // The preview must give the conversion's reason word for word, not just some reason.
        EXPECT_EQ(preview.reason(), outcome.reason());
    }
    // None of the refused files may leave an output behind, from either the preview or the
    // conversion.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

} // namespace
} // namespace zd
