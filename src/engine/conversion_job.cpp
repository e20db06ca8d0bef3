/*
 * Checks a conversion request and its settings in a fixed order and builds the job the run works
 * from. PrepareJob copies the request values and refuses on the first failed check: output folder,
 * format, the setting checks, the megapixel limit, then the watermark's font or picture. Only
 * after all of these pass does it derive the output format id, bit depth and save flags. A refusal
 * carries the check, a subject text and, for range checks, the setting's descriptor.
 */
#include "engine/conversion_job.h"

#include "engine/encoding.h"
#include "engine/watermark_image.h"
#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "settings/setting_ranges.h"
#include "settings/settings_table.h"

namespace zd {

namespace {

bool OutOfPercentRange(int32_t value) {
    // Both bounds are inclusive: -100 and 100 pass, -101 fails.
    return value < -100 || value > 100;
}

struct SettingProblem {
    JobCheck check;
    const SettingDescriptor* setting = nullptr;
};

// The first setting of `group` (the keys listed, in that order) outside its
// range.
std::optional<SettingProblem> FirstOutOfRange(const ConversionSettings& settings, const char* group,
                                              std::initializer_list<const char*> keys) {
    // Keys are checked in the order given, and the first one out of range wins; a key for which
    // RangeOf gives null is passed over.
    for (const char* key : keys) {
        const SettingRange* range = RangeOf(FindSetting(group, key));
        if (range && IsOutOfRange(*range, settings)) {
            return SettingProblem{JobCheck::OutOfRange, range->setting};
        }
    }
    return std::nullopt;
}

// The ranges of the settings in use, in the order the debug echo shows them.
std::optional<SettingProblem> RangeProblemAfterColours(const ConversionSettings& settings) {
    // Each group is checked only while its feature is on, so values of unused settings never
    // refuse a job.
    if (settings.adjustment.doImageThreshold) {
        if (auto problem = FirstOutOfRange(settings, "Adjustment", {"Image Threshold"})) {
            return problem;
        }
    }
    if (settings.frame.doFrame == kSolidFrame) {
        if (auto problem = FirstOutOfRange(
                settings, "Frame",
                {"Solid Left", "Solid Right", "Solid Top", "Solid Bottom", "Solid Opacity"})) {
            return problem;
        }
    }
    // Text and picture watermarks are alternatives of one value, so whichever applies returns its
    // result directly.
    if (settings.watermark.doWatermark == kTextWatermark) {
        return FirstOutOfRange(settings, "Watermark",
                               {"Font Size", "Font Leading", "Text Padding", "Text Opacity",
                                "Back Opacity", "Text X Offset", "Text Y Offset", "Text Rotation"});
    }
    if (settings.watermark.doWatermark == kImageWatermark) {
        return FirstOutOfRange(
            settings, "Watermark",
            {"Image Opacity", "Image X Offset", "Image Y Offset", "Image Rotation"});
    }
    return std::nullopt;
}

bool OutOfSideRange(int32_t value) {
    const SettingRange* range = RangeOf(FindSetting("Transform", "Image Width"));
    // Zero is refused on its own, then the Image Width range applies to width and height alike.
    return value == 0 || value < range->least || value > range->most;
}

// The checks that need nothing loaded, in order; the font comes after them.
std::optional<SettingProblem> FirstSettingProblem(const ConversionSettings& settings,
                                                  const std::string& type) {
    // For a format with no BPP setting the depth read is 0, and IsValidBitDepth alone decides
    // whether that passes.
    if (!IsValidBitDepth(type, BitDepthSettingOf(settings, type))) {
        return SettingProblem{JobCheck::BitDepth};
    }
    const int32_t quality = settings.output.jpgQuality;
    // Quality matters only for jpg output; 1 and 100 pass, 0 fails.
    if (type == "jpg" && (quality < 1 || quality > 100)) {
        return SettingProblem{JobCheck::JpgQuality};
    }
    const TransformSettings& transform = settings.transform;
    if (transform.doImageRotation) {
        if (auto problem = FirstOutOfRange(settings, "Transform", {"Image Rotation"})) {
            return problem;
        }
    }
    // Width is checked before height, so with both wrong the job is refused for width.
    if (transform.doImageResize && OutOfSideRange(transform.imageWidth)) {
        return SettingProblem{JobCheck::Width};
    }
    if (transform.doImageResize && OutOfSideRange(transform.imageHeight)) {
        return SettingProblem{JobCheck::Height};
    }
    const AdjustmentSettings& adjustment = settings.adjustment;
    if (adjustment.doImageColorCorrection) {
        if (OutOfPercentRange(adjustment.imageBrightness)) {
            return SettingProblem{JobCheck::Brightness};
        }
        if (OutOfPercentRange(adjustment.imageContrast)) {
            return SettingProblem{JobCheck::Contrast};
        }
        // Compared as 32-bit floats, so 0.01 and 9.99 themselves pass; NaN fails.
        if (!(adjustment.imageGamma >= 0.01f && adjustment.imageGamma <= 9.99f)) {
            return SettingProblem{JobCheck::Gamma};
        }
    }
    return RangeProblemAfterColours(settings);
}

PreparedJob Refused(JobCheck check, std::string subject = {},
                    const SettingDescriptor* setting = nullptr) {
    // A refused job carries no job, only the problem.
    return {nullptr, JobProblem{check, std::move(subject), setting}};
}

} // namespace

int32_t BitDepthSettingOf(const ConversionSettings& settings, const std::string& conversionType) {
    // The setting is found by name: type "png" looks up "PNG BPP" in the Output group. The result
    // is 0 when no such setting exists or its field is not a 32-bit integer.
    const SettingDescriptor* setting = FindSetting("Output", ToUpperAscii(conversionType) + " BPP");
    if (!setting) {
        return 0;
    }
    ConversionSettings& readable = const_cast<ConversionSettings&>(settings); // only read
    const std::optional<FieldPointer> field = FieldIn(*setting, readable);
    auto* number = field ? std::get_if<int32_t*>(&*field) : nullptr;
    return number ? **number : 0;
}

FontRequest WatermarkFontRequest(const WatermarkSettings& watermark) {
    FontRequest request;
    request.family = watermark.font;
    request.sizePoints = watermark.fontSize;
    // kBoldItalic turns on both flags; underline and strikeout come from one effect value, so at
    // most one of them is set.
    request.bold = watermark.fontStyle == kBold || watermark.fontStyle == kBoldItalic;
    request.italic = watermark.fontStyle == kItalic || watermark.fontStyle == kBoldItalic;
    request.underline = watermark.fontEffect == kUnderline;
    request.strikeout = watermark.fontEffect == kStrikeout;
    return request;
}

PreparedJob PrepareJob(const ConversionSettings& settings, const ConversionRequest& request) {
    auto job = std::make_unique<ConversionJob>();
    job->settings = settings;
    // The trailing slash is added before the existence check, and a refusal names the folder in
    // that form.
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
    // The megapixel limit is checked after all settings, so a bad setting is reported first; 1 and
    // kMostMegapixels both pass.
    if (request.maxMegapixels < 1 || request.maxMegapixels > kMostMegapixels) {
        return Refused(JobCheck::MaxMegapixels);
    }
    job->pixelBudget = PixelBudgetOf(request.maxMegapixels);
    const WatermarkSettings& watermark = settings.watermark;
    if (watermark.doWatermark == kTextWatermark) {
        // The font is loaded only after every check that needs nothing loaded has passed.
        job->watermarkFont = Font::load(WatermarkFontRequest(watermark));
        if (!job->watermarkFont) {
            return Refused(JobCheck::WatermarkFont, watermark.font);
        }
    } else if (watermark.doWatermark == kImageWatermark) {
        // A missing or empty picture file refuses the job. One that exists but cannot be rendered
        // only records watermarkFailure, and the job still goes ahead.
        if (FileSizeOf(watermark.image) <= 0) {
            return Refused(JobCheck::WatermarkImage, watermark.image);
        }
        job->watermarkPicture = RenderImageWatermark(watermark);
        if (!job->watermarkPicture) {
            job->watermarkFailure = "cannot read the watermark picture " + watermark.image;
        }
    }
    job->outputFormatId = LookupImageFormat(type).libraryFormatId;
    job->targetDepth = BitDepthSettingOf(settings, type);
    // A depth of 0 marks the output depth as automatic.
    job->automaticDepth = job->targetDepth == 0;
    job->saveFlags = SaveFlagsFor(settings.output, type);
    return {std::move(job), std::nullopt};
}

} // namespace zd
