/*
 * Builds the read-only job that a conversion run works from. PrepareJob copies the settings and
 * the request into a new job. It then checks the output folder, the conversion type, the settings
 * in use and the megapixel budget, and stops at the first failure with a JobProblem and no job.
 * The settings checks need nothing loaded and find each setting's table row from the field's
 * address, so they work on references into the settings record. Only after every check passes are
 * the watermark font or picture loaded and the encoder parameters and target depth resolved.
 */
#include "engine/job/conversion_job.h"

#include "engine/image/watermark_image.h"
#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "settings/setting_ranges.h"
#include "settings/settings_table.h"

#include <functional>

namespace zd {

namespace {

// The row of the setting held in `field` of `settings`.
const SettingDescriptor& RowOf(const ConversionSettings& settings, const void* field) {
    // `field` must lie inside this very `settings` object, since its row is found from its
    // address.
    return *SettingAt(settings, field);
}

// Outside the range its row gives; compared in the field's own type, so a
// float end such as 0.01 passes itself, and NaN is outside.
template <class Number>
bool OutsideRowRange(const ConversionSettings& settings, const Number& field) {
    const ValueRange& range = *RowOf(settings, &field).range;
    // Written as the negation of an inclusive test so that NaN, for which both comparisons are
    // false, counts as outside. E.g. a range of 1..100 passes 1 and 100 and refuses 0 and 101.
    return !(field >= static_cast<Number>(range.least) && field <= static_cast<Number>(range.most));
}

struct SettingProblem {
    JobCheck check;
    const SettingDescriptor* setting = nullptr;
};

// The first of `fields` outside its clamped range.
std::optional<SettingProblem>
FirstOutOfRange(const ConversionSettings& settings,
                std::initializer_list<std::reference_wrapper<const int32_t>> fields) {
    // The fields arrive as reference wrappers, so each one is still the member inside `settings`;
    // a list of plain int32_t would hold copies whose addresses match no row.
    for (const int32_t& field : fields) {
        const SettingRange* range = RangeOf(&RowOf(settings, &field));
        // A row without a SettingRange is not checked; a problem carries the setting that the
        // failing range names.
        if (range && IsOutOfRange(*range, settings)) {
            return SettingProblem{JobCheck::OutOfRange, range->setting};
        }
    }
    return std::nullopt;
}

// The ranges of the settings in use, in the order the debug echo shows them.
std::optional<SettingProblem> RangeProblemAfterColours(const ConversionSettings& settings) {
    // Each group is checked only while it is switched on, so a leftover value in an unused setting
    // does not refuse a run.
    if (settings.adjustment.doImageThreshold) {
        if (auto problem = FirstOutOfRange(settings, {settings.adjustment.imageThreshold})) {
            return problem;
        }
    }
    const FrameSettings& fr = settings.frame;
    if (fr.doFrame == kSolidFrame) {
        if (auto problem = FirstOutOfRange(settings, {fr.solidLeft, fr.solidRight, fr.solidTop,
                                                      fr.solidBottom, fr.solidOpacity})) {
            return problem;
        }
    }
    const WatermarkSettings& wm = settings.watermark;
    // Only one kind of watermark can be in use, so whichever one is in use ends the checks.
    if (wm.doWatermark == kTextWatermark) {
        const WatermarkPlacement& at = wm.textPlacement;
        return FirstOutOfRange(settings,
                               {wm.fontSize, wm.fontLeading, wm.textPadding, wm.textOpacity,
                                wm.backOpacity, at.xOffset, at.yOffset, at.rotation});
    }
    if (wm.doWatermark == kImageWatermark) {
        const WatermarkPlacement& at = wm.imagePlacement;
        return FirstOutOfRange(settings, {wm.imageOpacity, at.xOffset, at.yOffset, at.rotation});
    }
    return std::nullopt;
}

// A side of 0 is refused as well as one beyond the range.
bool OutOfSideRange(const ConversionSettings& settings, const int32_t& side) {
    // E.g. a width of 0 fails here even if the row's range admits 0.
    return side == 0 || OutsideRowRange(settings, side);
}

// A check of its own on the setting held in `field`.
SettingProblem Problem(JobCheck check, const ConversionSettings& settings, const void* field) {
    return {check, &RowOf(settings, field)};
}

// The checks that need nothing loaded, in order; the font comes after them.
std::optional<SettingProblem> FirstSettingProblem(const ConversionSettings& settings,
                                                  const std::string& type) {
    // The checks run in this order and the first failure wins, so a run with several faults
    // reports the earliest of them.
    if (!IsValidBitDepth(type, BitDepthSettingOf(settings, type))) {
        return SettingProblem{JobCheck::BitDepth};
    }
    if (type == "jpg" && OutsideRowRange(settings, settings.output.jpgQuality)) {
        return Problem(JobCheck::JpgQuality, settings, &settings.output.jpgQuality);
    }
    const TransformSettings& transform = settings.transform;
    if (transform.doImageRotation) {
        if (auto problem = FirstOutOfRange(settings, {transform.imageRotation})) {
            return problem;
        }
    }
    if (transform.doImageResize && OutOfSideRange(settings, transform.imageWidth)) {
        return Problem(JobCheck::Width, settings, &transform.imageWidth);
    }
    if (transform.doImageResize && OutOfSideRange(settings, transform.imageHeight)) {
        return Problem(JobCheck::Height, settings, &transform.imageHeight);
    }
    const AdjustmentSettings& adjustment = settings.adjustment;
    if (adjustment.doImageColorCorrection) {
        if (OutsideRowRange(settings, adjustment.imageBrightness)) {
            return Problem(JobCheck::Brightness, settings, &adjustment.imageBrightness);
        }
        if (OutsideRowRange(settings, adjustment.imageContrast)) {
            return Problem(JobCheck::Contrast, settings, &adjustment.imageContrast);
        }
        if (OutsideRowRange(settings, adjustment.imageGamma)) {
            return Problem(JobCheck::Gamma, settings, &adjustment.imageGamma);
        }
    }
    return RangeProblemAfterColours(settings);
}

PreparedJob Refused(JobCheck check, std::string subject = {},
                    const SettingDescriptor* setting = nullptr) {
    // A refusal carries no job; `subject` and `setting` are filled only by the checks that name
    // one.
    return {nullptr, JobProblem{check, std::move(subject), setting}};
}

} // namespace

int32_t BitDepthSettingOf(const ConversionSettings& settings, const std::string& conversionType) {
    const SettingDescriptor* setting = BitDepthSetting(conversionType);
    if (!setting) {
        return 0;
    }
    // FieldIn takes a mutable settings record; the pointer it yields is only read here, never
    // written through.
    ConversionSettings& readable = const_cast<ConversionSettings&>(settings); // only read
    const std::optional<FieldPointer> field = FieldIn(*setting, readable);
    auto* number = field ? std::get_if<int32_t*>(&*field) : nullptr;
    // 0 covers three cases: a type with no bit-depth row, a row with no field in the record, and a
    // field that is not an int32_t.
    return number ? **number : 0;
}

FontRequest WatermarkFontRequest(const WatermarkSettings& watermark) {
    FontRequest request;
    request.family = watermark.font;
    request.sizePoints = watermark.fontSize;
    // Style codes combine, so kBoldItalic sets both flags; an effect is either underline or
    // strikeout, never both.
    request.bold = watermark.fontStyle == kBold || watermark.fontStyle == kBoldItalic;
    request.italic = watermark.fontStyle == kItalic || watermark.fontStyle == kBoldItalic;
    request.underline = watermark.fontEffect == kUnderline;
    request.strikeout = watermark.fontEffect == kStrikeout;
    return request;
}

PreparedJob PrepareJob(const ConversionSettings& settings, const ConversionRequest& request) {
    auto job = std::make_unique<ConversionJob>();
    job->settings = settings;
    // The slash is added before the existence check, so the folder is tested and reported in the
    // form the job keeps.
    job->outputFolder = WithTrailingSlash(request.outputFolder);
    job->conversionType = request.conversionType;
    job->skipExisting = request.skipExisting;
    if (!IsExistingFolder(job->outputFolder)) {
        return Refused(JobCheck::OutputFolder, job->outputFolder);
    }
    const std::string& type = job->conversionType;
    if (!IsOfferedOutputFormat(type)) {
        return Refused(JobCheck::ConversionType, type);
    }
    if (auto problem = FirstSettingProblem(settings, type)) {
        return Refused(problem->check, {}, problem->setting);
    }
    // Checked after the settings, so a bad setting is reported before a bad budget. E.g. 40 passes
    // and becomes 40,000,000 pixels.
    if (request.maxMegapixels < 1 || request.maxMegapixels > kMostMegapixels) {
        return Refused(JobCheck::MaxMegapixels);
    }
    job->pixelBudget = PixelBudgetOf(request.maxMegapixels);
    const WatermarkSettings& watermark = settings.watermark;
    if (watermark.doWatermark == kTextWatermark) {
        job->watermarkFont = Font::load(WatermarkFontRequest(watermark));
        if (!job->watermarkFont) {
            return Refused(JobCheck::WatermarkFont, watermark.font);
        }
    } else if (watermark.doWatermark == kImageWatermark) {
        // A missing or empty picture refuses the whole run. A file that exists but cannot be read
        // only records watermarkFailure, so the job still starts and each image then fails with
        // that reason.
        if (FileSizeOf(watermark.image) <= 0) {
            return Refused(JobCheck::WatermarkImage, watermark.image);
        }
        job->watermarkPicture = RenderImageWatermark(watermark);
        if (!job->watermarkPicture) {
            job->watermarkFailure = Failure{FailureCode::WatermarkUnreadable, watermark.image,
                                            "cannot read the watermark picture " + watermark.image};
        }
    }
    job->encoder =
        EncoderParametersFor(settings.output, type, LookupImageFormat(type).libraryFormatId);
    job->targetDepth = BitDepthSettingOf(settings, type);
    // A bit-depth setting of 0, or a type without one, leaves the depth to be chosen
    // automatically.
    job->automaticDepth = job->targetDepth == 0;
    return {std::move(job), std::nullopt};
}

} // namespace zd
