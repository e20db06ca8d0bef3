#pragma once

// A conversion run as both front ends start it: prepared once from a
// settings record and the request, checked in a fixed order, and from then on
// the only thing the workers read. The settings the user edits may change
// while a run goes on; the job keeps its own copy.

#include "engine/image/bitmap.h"
#include "engine/image/pixel_budget.h"
#include "engine/job/encoder_parameters.h"
#include "platform/failure.h"
#include "platform/fonts.h"
#include "settings/conversion_settings.h"
#include "settings/settings_table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zd {

// What a front end asks for besides the settings.
struct ConversionRequest {
    std::string outputFolder;   // an existing folder is required; "/" is added
    std::string conversionType; // output extension, "jpg"
    // Leave alone a file whose outputs are all present and not older than it.
    bool skipExisting = false;
    // Millions of pixels one image may have at any step; 1..kMostMegapixels.
    int32_t maxMegapixels = kDefaultMegapixels;
};

// The checks a job must pass, in the order they are made. Each front end
// words them its own way.
enum class JobCheck {
    OutputFolder,   // not an existing folder
    ConversionType, // not an output format of this product
    BitDepth,       // the type's bit-depth setting is not one the format has
    // The next ones: outside the range of the setting's table row.
    JpgQuality,     // for a jpg run
    Width,          // resizing; a width of 0 is refused too
    Height,         // resizing; a height of 0 is refused too
    Brightness,     // while correcting colours
    Contrast,       // while correcting colours
    Gamma,          // while correcting colours
    OutOfRange,     // an integer setting in use outside its range (setting_ranges.h)
    MaxMegapixels,  // the pixel budget outside 1..kMostMegapixels
    WatermarkFont,  // a text watermark whose font does not load
    WatermarkImage, // a picture watermark whose file is missing or empty
};

struct JobProblem {
    JobCheck check;
    // What the message names: the output folder, the conversion type, the
    // font family or the picture's path; empty for the others.
    std::string subject;
    // For OutOfRange and the checks on one setting's range (JpgQuality to
    // Gamma): the setting; null for the others.
    const SettingDescriptor* setting = nullptr;
};

struct ConversionJob {
    ConversionSettings settings; // a copy taken when the job was prepared
    std::string outputFolder;    // with trailing "/"
    std::string conversionType;
    EncoderParameters encoder; // the output format and its options
    int32_t targetDepth = 0;   // the type's bit-depth setting; 0 = automatic
    bool automaticDepth = false;
    bool skipExisting = false;
    int64_t pixelBudget = PixelBudgetOf(kDefaultMegapixels); // see pixel_budget.h
    // Loaded for a text watermark; any number of workers draw with it.
    std::optional<Font> watermarkFont;
    // A picture watermark, read and faded once per run; null when the file
    // cannot be read, and each file then fails with watermarkFailure
    // (watermark-unreadable, the picture as subject).
    Bitmap watermarkPicture;
    std::optional<Failure> watermarkFailure;
};

struct PreparedJob {
    std::unique_ptr<const ConversionJob> job; // null when a check failed
    std::optional<JobProblem> problem;        // the first check that failed
};

// Checks `settings` and `request` in the order of JobCheck, stopping at the
// first problem; otherwise resolves the output format, depth and encoder
// parameters and loads the watermark font or picture.
PreparedJob PrepareJob(const ConversionSettings& settings, const ConversionRequest& request);

// The "EXT BPP" setting of an output type; 0 when the type has none.
int32_t BitDepthSettingOf(const ConversionSettings& settings, const std::string& conversionType);

// The font a text watermark asks for: Font, Font Size in points, bold for
// style 1 and 3, italic for 2 and 3, underline for effect 1, strikeout for
// effect 2.
FontRequest WatermarkFontRequest(const WatermarkSettings& watermark);

} // namespace zd
