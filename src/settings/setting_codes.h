/*
 * Enumerations giving each coded setting its stored number, counted from 0 in declaration order,
 * with a fixed underlying type of 32 or 8 bits that sets the width of the value.
 */
#pragma once

// The codes that coded settings store. Their words and drop-down labels are
// declared with them in setting_values.cpp; the settings file stores the
// numbers.

#include <cstdint>

namespace zd {

// kAllFrames is 0 and kRandomFrame is 4; inserting or reordering enumerators would change what
// numbers already stored in settings files mean.
enum FrameSelection : int32_t { kAllFrames, kFirstFrame, kMiddleFrame, kLastFrame, kRandomFrame };

enum ChromaSubsampling : int32_t { kChromaNone, kChromaLow, kChromaMedium, kChromaHigh };
enum JpegMode : int32_t { kJpegStandard, kJpegSimple, kJpegOptimized, kJpegProgressive };

enum RotationType : int8_t { kSimpleRotation, kAdvancedRotation };
enum SizeUnit : int8_t { kPixels, kPercent };
enum ResizeType : int8_t { kAllImages, kLargeImages };
enum ResizeAlgorithm : int8_t { kBox, kBilinear, kBSpline, kBicubic, kCatmullRom, kLanczos };

enum FrameKind : int8_t { kNoFrame, kSolidFrame };

enum WatermarkKind : int8_t { kNoWatermark, kTextWatermark, kImageWatermark };
enum FontStyle : int8_t { kRegular, kBold, kItalic, kBoldItalic };
enum FontEffect : int8_t { kNoEffect, kUnderline, kStrikeout };
enum TextAlignment : int8_t { kAlignLeft, kAlignCenter, kAlignRight };
enum WatermarkBoundary : int8_t { kInsideImage, kInsideFrame };
enum WatermarkPosition : int8_t {
    kTopLeft,
    kTopCenter,
    kTopRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kBottomLeft,
    kBottomCenter,
    kBottomRight,
};
// A single code, 0.
enum WatermarkSize : int8_t { kFixedSize };

enum TimestampMode : int8_t { kCurrentTime, kOriginalTime, kCustomTime };
enum FolderHistory : int8_t { kCleanOnExit, kKeepFolders };

// kNeverCheck is 5; InterfaceSettings::updateRange holds these codes as an int32_t.
enum UpdateRange : int32_t {
    kEveryDay,
    kEveryWeek,
    kEveryMonth,
    kEvery3Months,
    kEvery6Months,
    kNeverCheck
};
enum IconSize : int32_t { kSmallIcons, kMediumIcons, kLargeIcons, kExtraLargeIcons, kHugeIcons };

} // namespace zd
