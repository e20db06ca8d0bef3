// Settings changed in the window reach the next conversion: what OK saved
// is read back as the next start reads it and converts a fixture.

#include "preferences_support.h"

#include "engine/convert_file.h"
#include "engine/job/conversion_job.h"
#include "settings/setting_codes.h"
#include "ui/preferences/preferences_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zd {
namespace {

using test::PreferencesTest;

struct Converted {
    int width = 0;
    int height = 0;
    std::string bytes;
};

Converted Convert(const ConversionSettings& settings, const std::string& folder) {
    PreparedJob prepared = PrepareJob(settings, {folder, "jpg"});
    EXPECT_TRUE(prepared.job) << (prepared.problem ? static_cast<int>(prepared.problem->check)
                                                   : -1);
    Converted out;
    if (!prepared.job) {
        return out;
    }
    FileJob file;
    file.inputPath = std::string(ZD_FIXTURES) + "/giflib_porsche.gif"; // 320 x 200
    const Status failure = ConvertFile(*prepared.job, file, [&](const EncodedFrame& frame) {
        out = {frame.width, frame.height, frame.bytes};
        return std::string();
    });
    EXPECT_EQ(failure.ok() ? std::string() : failure.failure().text(), "");
    return out;
}

TEST_F(PreferencesTest, WhatOkSavesChangesTheNextConversion) {
    open();
    find<SliderPair>("Output/JPG Quality")->setValue(30);
    find<QCheckBox>("Transform/Do Image Resize")->setChecked(true);
    find<QLineEdit>("Transform/Image Width")->setText(QStringLiteral("50"));
    find<QComboBox>("Transform/Image Width Unit")->setCurrentIndex(kPercent);
    find<QLineEdit>("Transform/Image Height")->setText(QStringLiteral("50"));
    find<QComboBox>("Transform/Image Height Unit")->setCurrentIndex(kPercent);
    find<QComboBox>("Watermark/Do Watermark")->setCurrentIndex(kTextWatermark);
    find<QLineEdit>("Watermark/Text")->setText(QStringLiteral("ZD"));
    find<QLineEdit>("Watermark/Font Size")->setText(QStringLiteral("30"));
    click("okButton");

    const ConversionSettings next = saved().conversion;
    const Converted converted = Convert(next, dir_.path());
    EXPECT_EQ(converted.width, 160);
    EXPECT_EQ(converted.height, 100);

    ConversionSettings finer = next;
    finer.output.jpgQuality = 95;
    EXPECT_LT(converted.bytes.size(), Convert(finer, dir_.path()).bytes.size());

    ConversionSettings unmarked = next;
    unmarked.watermark.doWatermark = kNoWatermark;
    EXPECT_NE(converted.bytes, Convert(unmarked, dir_.path()).bytes);
}

// Before OK the window sends the settings as its controls stand, so that a
// preview can try them; they convert as OK would save them, and Cancel
// leaves the settings as they were.
TEST_F(PreferencesTest, EditedSettingsAreSentBeforeOkAndCancelKeepsTheOld) {
    const Settings before = settings_;
    open();
    std::vector<ConversionSettings> sent;
    QObject::connect(window_.get(), &PreferencesWindow::settingsEdited,
                     [&](const ConversionSettings& edited) { sent.push_back(edited); });
    find<QCheckBox>("Transform/Do Image Resize")->setChecked(true);
    find<QLineEdit>("Transform/Image Width")->setText(QStringLiteral("50"));
    find<QComboBox>("Transform/Image Width Unit")->setCurrentIndex(kPercent);
    find<QLineEdit>("Transform/Image Height")->setText(QStringLiteral("50"));
    find<QComboBox>("Transform/Image Height Unit")->setCurrentIndex(kPercent);
    ASSERT_TRUE(test::WaitUntil([&] { return !sent.empty(); }));
    QTest::qWait(300);
    EXPECT_EQ(sent.size(), 1U) << "a burst of changes is sent once";
    const Converted tried = Convert(sent.back(), dir_.path());
    EXPECT_EQ(tried.width, 160);
    EXPECT_EQ(tried.height, 100);

    // Brightness is only applied when the window works out that a colour
    // correction is on, as OK does.
    find<SliderPair>("Adjustment/Image Brightness")->setValue(40);
    ASSERT_TRUE(test::WaitUntil([&] { return sent.size() == 2; }));
    EXPECT_TRUE(sent.back().adjustment.doImageColorCorrection);

    click("cancelButton");
    EXPECT_FALSE(fileWritten());
    EXPECT_EQ(settings_.conversion.transform.doImageResize,
              before.conversion.transform.doImageResize);
    EXPECT_EQ(settings_.conversion.adjustment.imageBrightness,
              before.conversion.adjustment.imageBrightness);
    const Converted kept = Convert(settings_.conversion, dir_.path());
    EXPECT_EQ(kept.width, 320);
    EXPECT_EQ(kept.height, 200);
}

} // namespace
} // namespace zd
