#pragma once

#include <cstdint>
#include <string>

namespace zd {

// Every option that governs a conversion run, one plain record per settings
// group. Fields are named after their settings-file keys: `output.jpgQuality`
// is Output/JPG Quality. Flags and 8-bit codes are int8_t, 32-bit codes and
// integers int32_t; colours are six hexadecimal digits RRGGBB.

struct InputSettings {
    std::string format;
    int32_t ddsLoadAs = 0;
    int32_t gifFrameLoading = 0;
    int32_t icoFrameLoading = 0;
    int32_t tiffFrameLoading = 0;
    int32_t rawLoadAs = 0;
    int32_t rawHeaderSize = 0;
    int32_t rawImageWidth = 0;
    int32_t rawImageHeight = 0;
    int32_t rawToneMapping = 0;
};

struct OutputSettings {
    std::string format;
    int32_t bmpBpp = 0;
    int32_t bmpCompression = 0;
    int32_t bmpColorTable = 0;
    int32_t ddsBpp = 0;
    int32_t exrBpp = 0;
    int32_t exrCompression = 0;
    int32_t gifBpp = 0;
    int32_t hdrBpp = 0;
    int32_t icoBpp = 0;
    int32_t j2kBpp = 0;
    int32_t jngBpp = 0;
    int32_t jp2Bpp = 0;
    int32_t jpgBpp = 0;
    int32_t jpgQuality = 0;
    int32_t jpgChroma = 0;
    int32_t jpgSaveAs = 0;
    int32_t jxrBpp = 0;
    int32_t pbmBpp = 0;
    int32_t pcxBpp = 0;
    int32_t pfmBpp = 0;
    int32_t pgmBpp = 0;
    int32_t pngBpp = 0;
    int32_t pngCompression = 0;
    int8_t pngInterlaced = 0;
    int32_t ppmBpp = 0;
    int32_t psdBpp = 0;
    int32_t tgaBpp = 0;
    int32_t tgaCompression = 0;
    int32_t tiffBpp = 0;
    int32_t tiffCompression = 0;
    int32_t tiffColorModel = 0;
    int32_t wbmpBpp = 0;
    int32_t webpBpp = 0;
    int32_t xpmBpp = 0;
};

struct TransformSettings {
    int8_t doImageRotation = 0;
    int8_t imageRotationType = 0;
    int32_t imageRotation = 0;
    std::string imageRotationBackColor;
    int8_t doImageResize = 0;
    int32_t imageWidth = 0;
    int8_t imageWidthUnit = 0;
    int32_t imageHeight = 0;
    int8_t imageHeightUnit = 0;
    int8_t keepAspectRatio = 0;
    int8_t imageResizeType = 0;
    int8_t imageResizeAlgorithm = 0;
    int8_t doImageFlipHorizontal = 0;
    int8_t doImageFlipVertical = 0;
};

struct AdjustmentSettings {
    int8_t doImageColorCorrection = 0;
    int32_t imageBrightness = 0;
    int32_t imageContrast = 0;
    float imageGamma = 0;
    int8_t imageInvert = 0;
    int8_t doImageGreyscale = 0;
    int8_t doImageThreshold = 0;
    int32_t imageThreshold = 0;
};

struct FrameSettings {
    int8_t doFrame = 0;
    int32_t solidLeft = 0;
    int32_t solidRight = 0;
    int32_t solidTop = 0;
    int32_t solidBottom = 0;
    std::string solidLeftColor;
    std::string solidRightColor;
    std::string solidTopColor;
    std::string solidBottomColor;
    int32_t solidOpacity = 0;
};

// Where a watermark goes. The text and the picture watermark each have one,
// stored under the keys "Text Boundary" ... "Text Scale" and "Image Boundary"
// ... "Image Scale"; the settings table declares both from one list.
struct WatermarkPlacement {
    int8_t boundary = 0; // WatermarkBoundary
    int8_t position = 0; // WatermarkPosition
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t rotation = 0; // degrees
    int8_t size = 0;      // WatermarkSize
    int32_t scale = 0;
};

struct WatermarkSettings {
    int8_t doWatermark = 0; // 0 none, 1 text, 2 image
    std::string text;
    std::string fonts;
    std::string font;
    int32_t fontSize = 0;
    int32_t fontLeading = 0;
    std::string fontColors;
    std::string fontColor;
    int8_t fontStyle = 0;
    int8_t fontEffect = 0;
    int8_t textAntialiasing = 0;
    int8_t textAlignment = 0;
    int32_t textPadding = 0;
    int32_t textOpacity = 0;
    std::string backColors;
    std::string backColor;
    int32_t backOpacity = 0;
    WatermarkPlacement textPlacement; // Watermark/Text Boundary ... Text Scale
    std::string image;
    int8_t imageGreyscale = 0;
    int32_t imageOpacity = 0;
    WatermarkPlacement imagePlacement; // Watermark/Image Boundary ... Image Scale
};

struct AdvancedSettings {
    std::string filenameMask;
    int8_t fileTimestamp = 0; // 0 current, 1 original, 2 custom
    int32_t customTimestamp = 0;
    int8_t outFoldersHistory = 0;
    int8_t outFoldersNumber = 0;
    int8_t keepSubfolders = 0;
};

struct ConversionSettings {
    int32_t cfg = 0; // General/CFG: layout version of the settings file
    InputSettings input;
    OutputSettings output;
    TransformSettings transform;
    AdjustmentSettings adjustment;
    FrameSettings frame;
    WatermarkSettings watermark;
    AdvancedSettings advanced;
};

} // namespace zd
