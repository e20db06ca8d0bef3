// Settings changed in the window reach the next conversion: what OK saved
// is read back as the next start reads it and converts a fixture.

#include "preferences_support.h"

#include "engine/conversion_job.h"
#include "engine/convert_file.h"
#include "settings/setting_codes.h"
#include "ui/preferences_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zd {
namespace {

using test::PreferencesTest;

// Width, height and encoded bytes of the frame handed to the sink; all stay zero or empty when the
// job cannot be prepared.
struct Converted {
    int width = 0;
    int height = 0;
    std::string bytes;
};

Converted Convert(const ConversionSettings& settings, const std::string& folder) {
    PreparedJob prepared = PrepareJob(settings, {folder, "jpg"});
    // On failure the message carries the problem's check code, or -1 when there is no problem to
    // report.
    EXPECT_TRUE(prepared.job) << (prepared.problem ? static_cast<int>(prepared.problem->check)
                                                   : -1);
    Converted out;
    if (!prepared.job) {
        return out;
    }
    FileJob file;
    // The 320 by 200 fixture makes the 50 percent resize below come out as 160 by 100.
    file.inputPath = std::string(ZD_FIXTURES) + "/giflib_porsche.gif"; // 320 x 200
    const Status failure = ConvertFile(*prepared.job, file, [&](const EncodedFrame& frame) {
        out = {frame.width, frame.height, frame.bytes};
        return std::string();
    });
    // Comparing the failure text with an empty string prints the reason when ConvertFile fails.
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

    // Only values that went through OK's save reach next, so a control that was not written leaves
    // its default here.
    const ConversionSettings next = saved().conversion;
    const Converted converted = Convert(next, dir_.path());
    EXPECT_EQ(converted.width, 160);
    EXPECT_EQ(converted.height, 100);

    ConversionSettings finer = next;
    finer.output.jpgQuality = 95;
    // The same settings at quality 95 must give more bytes, which shows the slider's 30 was
    // applied.
    EXPECT_LT(converted.bytes.size(), Convert(finer, dir_.path()).bytes.size());

    ConversionSettings unmarked = next;
    unmarked.watermark.doWatermark = kNoWatermark;
    // Dropping only the watermark changes the bytes, so the ZD text was drawn.
    EXPECT_NE(converted.bytes, Convert(unmarked, dir_.path()).bytes);
}

} // namespace
} // namespace zd
