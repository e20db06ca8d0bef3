/*
 * Defines each coded setting's value list as a constant array of code, console word and drop-down
 * label, and maps a WordList to its array through ValuesOf. The Compression list is not written
 * out: it is built once, on first request, by merging the five per-format compression arrays.
 * ConsoleList sends each per-format compression list to that merged one, so the console accepts
 * any compression word for any format's option. Entries with a null word have no console word, and
 * those with a null label are left out of the drop-down.
 */
#include "settings/setting_values.h"

#include "settings/setting_codes.h"

#include <string_view>
#include <vector>

namespace zd {

namespace {

// The literal codes in these lists run from 0 in list order; the lists further down take their
// codes from named constants instead.
constexpr CodedValue kDdsLoad[] = {{0, "AUTO", "Auto"}, {1, "BGRA", "BGRA"}, {2, "RGBA", "RGBA"}};
// Codes 1 and 2 are the ones the loader's migration makes room for: a file older than layout 14
// has a nonzero RAW load code raised by 2, so an old 1 now reads as 3, RGB24.
constexpr CodedValue kRawLoad[] = {{0, "AUTO", "Auto"}, {1, "8", "RGB8"},       {2, "16", "RGB16"},
                                   {3, "24", "RGB24"},  {4, "48HS", "RGB48HS"}, {5, "48", "RGB48"}};
// Codes come from named constants rather than positions, so reordering entries changes the
// drop-down order but not the values stored in files.
constexpr CodedValue kFrameSelection[] = {{kAllFrames, "ALL", "All Frames"},
                                          {kFirstFrame, "FIRST", "First Frame"},
                                          {kMiddleFrame, "MIDDLE", "Middle Frame"},
                                          {kLastFrame, "LAST", "Last Frame"},
                                          {kRandomFrame, "RANDOM", "Random Frame"}};
// The RAW Tone Mapping row defaults to code 2, which is AL in this list.
constexpr CodedValue kToneMapping[] = {{0, "NONE", "None"},
                                       {1, "LINEAR", "Linear"},
                                       {2, "AL", "Adaptive Logarithmic"},
                                       {3, "DRR", "DR Reduction"},
                                       {4, "GD", "Gradient Domain"}};
// Each format numbers its own compression methods.
constexpr CodedValue kBmpCompression[] = {{0, "NONE", "None"}, {1, "RLE", "RLE"}};
// EXR, PNG and TIFF reuse the codes from 1 upward for different methods, so a stored compression
// code means something only together with its own format's list.
constexpr CodedValue kExrCompression[] = {{0, "NONE", "None"},
                                          {1, "ZIP", "ZIP"},
                                          {2, "PIZ", "PIZ"},
                                          {3, "PXR24", "PXR24"},
                                          {4, "B44", "B44"}};
constexpr CodedValue kPngCompression[] = {
    {0, "NONE", "None"}, {1, "ZLIB1", "ZLIB1"}, {2, "ZLIB6", "ZLIB6"}, {3, "ZLIB9", "ZLIB9"}};
// Same words and codes as the BMP list, so the merged list gains nothing from it.
constexpr CodedValue kTgaCompression[] = {{0, "NONE", "None"}, {1, "RLE", "RLE"}};
// Its NONE is already in the merged list from BMP; its other eight words are appended there, each
// keeping its TIFF code.
constexpr CodedValue kTiffCompression[] = {
    {0, "NONE", "None"},         {1, "CCITTFAX3", "CCITTFAX3"}, {2, "CCITTFAX4", "CCITTFAX4"},
    {3, "PACKBITS", "PACKBITS"}, {4, "DEFLATE", "DEFLATE"},     {5, "ADOBEDEFLATE", "ADOBEDEFLATE"},
    {6, "LZW", "LZW"},           {7, "JPEG", "JPEG"},           {8, "LOGLUV", "LOGLUV"}};
constexpr CodedValue kColourTable[] = {{0, "AUTO", "Auto"}, {1, "EXACT", "Exact"}};
// The window offers the models a TIFF can be written in from its pictures.
constexpr CodedValue kColourModel[] = {{0, "RGB", "RGB"}, {1, "CMYK", "CMYK"}, {2, "LAB", nullptr}};
constexpr CodedValue kChroma[] = {{kChromaNone, "NONE", "None"},
                                  {kChromaLow, "LOW", "Low"},
                                  {kChromaMedium, "MEDIUM", "Medium"},
                                  {kChromaHigh, "HIGH", "High"}};
// Codes are the named JPEG mode constants, so the stored value does not depend on where an entry
// sits in this array.
constexpr CodedValue kJpegMode[] = {{kJpegStandard, "STANDARD", "Baseline Standard"},
                                    {kJpegSimple, "SIMPLE", "Baseline Simple"},
                                    {kJpegOptimized, "OPTIMIZED", "Baseline Optimized"},
                                    {kJpegProgressive, "PROGRESSIVE", "Progressive"}};
constexpr CodedValue kRotationType[] = {{kSimpleRotation, "SIMPLE", "Simple Rotation"},
                                        {kAdvancedRotation, "ADVANCED", "Advanced Rotation"}};
constexpr CodedValue kUnit[] = {{kPixels, "PIXELS", "Pixels"}, {kPercent, "PERCENT", "Percent"}};
constexpr CodedValue kResizeType[] = {{kAllImages, "ALLIMAGES", "All Images"},
                                      {kLargeImages, "LARGEIMAGES", "Large Images"}};
// The Image Resize Algorithm row defaults to the number 3, which is matched against these
// constants' values, not against array positions.
constexpr CodedValue kResizeAlgorithm[] = {{kBox, "BOX", "Box"},
                                           {kBilinear, "BILINEAR", "Bilinear"},
                                           {kBSpline, "BSPLINE", "Bspline"},
                                           {kBicubic, "BICUBIC", "Bicubic"},
                                           {kCatmullRom, "CATMULLROM", "Catmullrom"},
                                           {kLanczos, "LANCZOS", "Lanczos"}};
// No console option sets this directly; each frame side option sets Do Frame to 1 through also()
// in the table.
constexpr CodedValue kFrameKind[] = {{kNoFrame, "NONE", "None"},
                                     {kSolidFrame, "SOLID", "Frame Solid"}};
// No console option sets this directly; --wm-text sets Do Watermark to 1 and --wm-image sets it to
// 2 through also() in the table.
constexpr CodedValue kWatermarkKind[] = {{kNoWatermark, "NONE", "None"},
                                         {kTextWatermark, "TEXT", "Watermark Text"},
                                         {kImageWatermark, "IMAGE", "Watermark Image"}};
constexpr CodedValue kFontStyle[] = {{kRegular, "REGULAR", "Regular"},
                                     {kBold, "BOLD", "Bold"},
                                     {kItalic, "ITALIC", "Italic"},
                                     {kBoldItalic, "BOLDITALIC", "Bold Italic"}};
// The word is spelled with the final T; scripts already pass it that way.
constexpr CodedValue kFontEffect[] = {{kNoEffect, "NONE", "None"},
                                      {kUnderline, "UNDERLINE", "Underline"},
                                      {kStrikeout, "STRIKETHROUGHT", "Strikeout"}};
constexpr CodedValue kAlignment[] = {{kAlignLeft, "LEFT", "Align Left"},
                                     {kAlignCenter, "CENTER", "Align Center"},
                                     {kAlignRight, "RIGHT", "Align Right"}};
constexpr CodedValue kBoundary[] = {{kInsideImage, "IMAGE", "Bound Image"},
                                    {kInsideFrame, "FRAME", "Bound Frame"}};
// Nine positions in reading order; both watermark placements default to kBottomRight.
constexpr CodedValue kPosition[] = {{kTopLeft, "TOPLEFT", "Top-Left"},
                                    {kTopCenter, "TOPCENTER", "Top-Center"},
                                    {kTopRight, "TOPRIGHT", "Top-Right"},
                                    {kMiddleLeft, "MIDDLELEFT", "Middle-Left"},
                                    {kMiddleCenter, "MIDDLECENTER", "Middle-Center"},
                                    {kMiddleRight, "MIDDLERIGHT", "Middle-Right"},
                                    {kBottomLeft, "BOTTOMLEFT", "Bottom-Left"},
                                    {kBottomCenter, "BOTTOMCENTER", "Bottom-Center"},
                                    {kBottomRight, "BOTTOMRIGHT", "Bottom-Right"}};
// A single entry; both watermark placements default their Size row to kFixedSize.
constexpr CodedValue kSizeMode[] = {{kFixedSize, "FIXED", "Fixed"}};
constexpr CodedValue kTimestamp[] = {{kCurrentTime, "CURRENT", "Current"},
                                     {kOriginalTime, "ORIGINAL", "Original"},
                                     {kCustomTime, "CUSTOM", "Custom"}};
// None of these three lists has a console word, so they only feed the preferences' drop-downs;
// ConsoleList still returns them unchanged.
constexpr CodedValue kUpdateRange[] = {
    {kEveryDay, nullptr, "Every day"},          {kEveryWeek, nullptr, "Every week"},
    {kEveryMonth, nullptr, "Every month"},      {kEvery3Months, nullptr, "Every 3 months"},
    {kEvery6Months, nullptr, "Every 6 months"}, {kNeverCheck, nullptr, "Never"}};
constexpr CodedValue kIconSize[] = {{kSmallIcons, nullptr, "Small"},
                                    {kMediumIcons, nullptr, "Medium"},
                                    {kLargeIcons, nullptr, "Large"},
                                    {kExtraLargeIcons, nullptr, "Extra Large"},
                                    {kHugeIcons, nullptr, "Huge"}};
constexpr CodedValue kFolderHistory[] = {{kCleanOnExit, nullptr, "Clean On Exit"},
                                         {kKeepFolders, nullptr, "Keep Folders"}};

// Every word of the format lists once, in the order above; a word keeps the
// number of the first format that has it.
std::vector<CodedValue> SharedCompression() {
    // The result has 17 entries: 2 from BMP, 4 from EXR, 3 from PNG, none from TGA and 8 from
    // TIFF. Codes repeat across entries (ZIP, ZLIB1 and CCITTFAX3 are all 1), so this list maps
    // words to codes but cannot turn a code back into a single word.
    std::vector<CodedValue> shared;
    for (std::span<const CodedValue> list : {std::span<const CodedValue>(kBmpCompression),
                                             std::span<const CodedValue>(kExrCompression),
                                             std::span<const CodedValue>(kPngCompression),
                                             std::span<const CodedValue>(kTgaCompression),
                                             std::span<const CodedValue>(kTiffCompression)}) {
        for (const CodedValue& value : list) {
            bool known = false;
            for (const CodedValue& kept : shared) {
                // Compares text through string_view, which needs a non-null word; every
                // compression entry has one.
                known = known || std::string_view(kept.word) == value.word;
            }
            if (!known) {
                shared.push_back(value);
            }
        }
    }
    return shared;
}

} // namespace

// The constant arrays convert to spans over storage that lasts for the whole program. The
// Compression case returns a span into a vector that is built once and never changed afterwards,
// so the span also stays valid.
std::span<const CodedValue> ValuesOf(WordList list) {
    switch (list) {
    case WordList::None:
        return {};
    case WordList::DdsLoad:
        return kDdsLoad;
    case WordList::RawLoad:
        return kRawLoad;
    case WordList::FrameSelection:
        return kFrameSelection;
    case WordList::ToneMapping:
        return kToneMapping;
    // The braces give the static its own scope, which a declaration with an initializer needs
    // inside a case label. The first caller builds the vector, and function-local static
    // initialization runs only once even when several threads call together.
    case WordList::Compression: {
        static const std::vector<CodedValue> shared = SharedCompression();
        return shared;
    }
    case WordList::BmpCompression:
        return kBmpCompression;
    case WordList::ExrCompression:
        return kExrCompression;
    case WordList::PngCompression:
        return kPngCompression;
    case WordList::TgaCompression:
        return kTgaCompression;
    case WordList::TiffCompression:
        return kTiffCompression;
    case WordList::ColourTable:
        return kColourTable;
    case WordList::ColourModel:
        return kColourModel;
    case WordList::Chroma:
        return kChroma;
    case WordList::JpegMode:
        return kJpegMode;
    case WordList::RotationType:
        return kRotationType;
    case WordList::Unit:
        return kUnit;
    case WordList::ResizeType:
        return kResizeType;
    case WordList::ResizeAlgorithm:
        return kResizeAlgorithm;
    case WordList::FrameKind:
        return kFrameKind;
    case WordList::WatermarkKind:
        return kWatermarkKind;
    case WordList::FontStyle:
        return kFontStyle;
    case WordList::FontEffect:
        return kFontEffect;
    case WordList::Alignment:
        return kAlignment;
    case WordList::Boundary:
        return kBoundary;
    case WordList::Position:
        return kPosition;
    case WordList::SizeMode:
        return kSizeMode;
    case WordList::Timestamp:
        return kTimestamp;
    case WordList::UpdateRange:
        return kUpdateRange;
    case WordList::IconSize:
        return kIconSize;
    case WordList::FolderHistory:
        return kFolderHistory;
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; it
    // returns an empty span, as None does.
    return {};
}

// Only the five per-format compression lists are redirected. Every other list, None included, is
// its own console list.
WordList ConsoleList(WordList list) {
    switch (list) {
    case WordList::BmpCompression:
    case WordList::ExrCompression:
    case WordList::PngCompression:
    case WordList::TgaCompression:
    case WordList::TiffCompression:
        return WordList::Compression;
    default:
        return list;
    }
}

} // namespace zd
