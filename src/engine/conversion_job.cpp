#include "engine/conversion_job.h"

#include "engine/encoding.h"
#include "engine/watermark_image.h"
#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "settings/settings_table.h"

namespace zd {

namespace {

bool OutOfPercentRange(int32_t value) {
    return value < -100 || value > 100;
}

// The checks that need nothing loaded, in order; the font comes after them.
std::optional<JobCheck> FirstSettingProblem(const ConversionSettings& settings,
                                            const std::string& type) {
    if (!IsValidBitDepth(type, BitDepthSettingOf(settings, type))) {
        return JobCheck::BitDepth;
    }
    const int32_t quality = settings.output.jpgQuality;
    if (type == "jpg" && (quality < 1 || quality > 100)) {
        return JobCheck::JpgQuality;
    }
    const TransformSettings& transform = settings.transform;
    if (transform.doImageResize && transform.imageWidth == 0) {
        return JobCheck::Width;
    }
    if (transform.doImageResize && transform.imageHeight == 0) {
        return JobCheck::Height;
    }
    const AdjustmentSettings& adjustment = settings.adjustment;
    if (adjustment.doImageColorCorrection) {
        if (OutOfPercentRange(adjustment.imageBrightness)) {
            return JobCheck::Brightness;
        }
        if (OutOfPercentRange(adjustment.imageContrast)) {
            return JobCheck::Contrast;
        }
        // Compared as 32-bit floats, so 0.01 and 9.99 themselves pass; NaN fails.
        if (!(adjustment.imageGamma >= 0.01f && adjustment.imageGamma <= 9.99f)) {
            return JobCheck::Gamma;
        }
    }
    return std::nullopt;
}

PreparedJob Refused(JobCheck check, std::string subject = {}) {
    return {nullptr, JobProblem{check, std::move(subject)}};
}

} // namespace

int32_t BitDepthSettingOf(const ConversionSettings& settings, const std::string& conversionType) {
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
    request.bold = watermark.fontStyle == kBold || watermark.fontStyle == kBoldItalic;
    request.italic = watermark.fontStyle == kItalic || watermark.fontStyle == kBoldItalic;
    request.underline = watermark.fontEffect == kUnderline;
    request.strikeout = watermark.fontEffect == kStrikeout;
    return request;
}

PreparedJob PrepareJob(const ConversionSettings& settings, const ConversionRequest& request) {
    auto job = std::make_unique<ConversionJob>();
    job->settings = settings;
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
    if (auto check = FirstSettingProblem(settings, type)) {
        return Refused(*check);
    }
    const WatermarkSettings& watermark = settings.watermark;
    if (watermark.doWatermark == kTextWatermark) {
        job->watermarkFont = Font::load(WatermarkFontRequest(watermark));
        if (!job->watermarkFont) {
            return Refused(JobCheck::WatermarkFont, watermark.font);
        }
    } else if (watermark.doWatermark == kImageWatermark) {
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
    job->automaticDepth = job->targetDepth == 0;
    job->saveFlags = SaveFlagsFor(settings.output, type);
    return {std::move(job), std::nullopt};
}

} // namespace zd
