#include "cli/settings_echo.h"

#include "cli/option_table.h"
#include "engine/run_preparation.h"
#include "engine/watermark_font.h"
#include "platform/console_channel.h"
#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/conversion_settings.h"
#include "settings/image_format.h"

#include <cstdio>

namespace zd {

namespace {

std::string Flag(int8_t value) {
    return value ? "1" : "0";
}

std::string GammaText(float gamma) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gamma));
    return text;
}

// Further echo lines of an output type after its bit-depth line.
struct OutputEchoLine {
    const char* type;
    const char* label;
    const int32_t* value;
    WordList list;
};

} // namespace

SettingsEcho::~SettingsEcho() {
    if (fontLoaded_) {
        ReleaseWatermarkFont();
    }
}

void SettingsEcho::line(const std::string& label, const std::string& value) {
    if (console_) {
        console_->printLine(label + value);
    }
}

void SettingsEcho::number(const std::string& label, long long value) {
    line(label, std::to_string(value));
}

std::optional<std::string> SettingsEcho::checkOutput(const std::string& type) {
    const auto& out = settings.output;
    const int32_t depth = BitDepthSettingOf(type);
    number(ToUpperAscii(type) + " BPP: ", depth);
    const OutputEchoLine lines[] = {
        {"bmp", "BMP Compression: ", &out.bmpCompression, WordList::Compression},
        {"bmp", "BMP Color Table: ", &out.bmpColorTable, WordList::ColourTable},
        {"exr", "EXR Compression: ", &out.exrCompression, WordList::Compression},
        {"jpg", "JPG Chroma Subsampling: ", &out.jpgChroma, WordList::Chroma},
        {"jpg", "JPG Save As: ", &out.jpgSaveAs, WordList::JpegMode},
        {"png", "PNG Compression: ", &out.pngCompression, WordList::Compression},
        {"tga", "TGA Compression: ", &out.tgaCompression, WordList::Compression},
        {"tiff", "TIFF Compression: ", &out.tiffCompression, WordList::Compression},
        {"tiff", "TIFF Color Model: ", &out.tiffColorModel, WordList::ColourModel},
    };
    if (type == "jpg") {
        number("JPG Quality: ", out.jpgQuality);
    }
    for (const OutputEchoLine& echo : lines) {
        if (type == echo.type) {
            line(echo.label, CodeToWord(echo.list, *echo.value));
        }
    }
    if (type == "png") {
        line("PNG Interlaced: ", Flag(out.pngInterlaced));
    }
    if (!IsValidBitDepth(type, depth)) {
        return "Invalid " + type + "-bpp value";
    }
    if (type == "jpg" && (out.jpgQuality < 1 || out.jpgQuality > 100)) {
        return "Invalid jpg-quality value";
    }
    return std::nullopt;
}

std::optional<std::string> SettingsEcho::checkTransform() {
    const auto& tr = settings.transform;
    if (tr.doImageRotation) {
        line("Image Rotation Type: ", CodeToWord(WordList::RotationType, tr.imageRotationType));
        number("Image Rotation: ", tr.imageRotation);
        line("Image Rotation Back Color: ", tr.imageRotationBackColor);
    }
    if (tr.doImageResize) {
        line("Width: ",
             std::to_string(tr.imageWidth) + " " + CodeToWord(WordList::Unit, tr.imageWidthUnit));
        if (tr.imageWidth == 0) {
            return "Invalid width value";
        }
        line("Height: ",
             std::to_string(tr.imageHeight) + " " + CodeToWord(WordList::Unit, tr.imageHeightUnit));
        if (tr.imageHeight == 0) {
            return "Invalid height value";
        }
        line("Keep Aspect Ratio: ", Flag(tr.keepAspectRatio));
        line("Image Resize Type: ", CodeToWord(WordList::ResizeType, tr.imageResizeType));
        line("Image Resize Algorithm: ",
             CodeToWord(WordList::ResizeAlgorithm, tr.imageResizeAlgorithm));
    }
    line("Flip Horizontal: ", Flag(tr.doImageFlipHorizontal));
    line("Flip Vertical: ", Flag(tr.doImageFlipVertical));
    return std::nullopt;
}

std::optional<std::string> SettingsEcho::checkAdjustment() {
    const auto& ad = settings.adjustment;
    if (ad.doImageColorCorrection) {
        number("Brightness: ", ad.imageBrightness);
        if (ad.imageBrightness < -100 || ad.imageBrightness > 100) {
            return "Invalid brightness value";
        }
        number("Contrast: ", ad.imageContrast);
        if (ad.imageContrast < -100 || ad.imageContrast > 100) {
            return "Invalid contrast value";
        }
        line("Gamma: ", GammaText(ad.imageGamma));
        // Compared as 32-bit floats, so 0.01 and 9.99 themselves pass; NaN fails.
        if (!(ad.imageGamma >= 0.01f && ad.imageGamma <= 9.99f)) {
            return "Invalid gamma value";
        }
        line("Invert: ", Flag(ad.imageInvert));
    }
    line("Greyscale: ", Flag(ad.doImageGreyscale));
    if (ad.doImageThreshold) {
        number("Image Threshold: ", ad.imageThreshold);
    }
    return std::nullopt;
}

void SettingsEcho::echoFrame() {
    const auto& fr = settings.frame;
    line("Frame: ", CodeToWord(WordList::FrameKind, fr.doFrame));
    if (fr.doFrame == 1) {
        number("Frame left: ", fr.solidLeft);
        number("Frame right: ", fr.solidRight);
        number("Frame top: ", fr.solidTop);
        number("Frame bottom: ", fr.solidBottom);
        line("Frame left color: ", fr.solidLeftColor);
        line("Frame right color: ", fr.solidRightColor);
        line("Frame top color: ", fr.solidTopColor);
        line("Frame bottom color: ", fr.solidBottomColor);
        number("Frame opacity: ", fr.solidOpacity);
    }
}

void SettingsEcho::echoPlacement(int boundary, int position, int xOffset, int yOffset, int rotation,
                                 int size) {
    line("Watermark boundary: ", CodeToWord(WordList::Boundary, boundary));
    line("Watermark position: ", CodeToWord(WordList::Position, position));
    line("Watermark offset (x/y): ", std::to_string(xOffset) + "/" + std::to_string(yOffset));
    number("Watermark rotation: ", rotation);
    line("Watermark size/mode: ", CodeToWord(WordList::SizeMode, size));
}

std::optional<std::string> SettingsEcho::checkWatermark() {
    const auto& wm = settings.watermark;
    line("Watermark: ", CodeToWord(WordList::WatermarkKind, wm.doWatermark));
    if (wm.doWatermark == 1) {
        line("Watermark text: ", wm.text);
        line("Watermark font: ", wm.font);
        number("Watermark font size: ", wm.fontSize);
        number("Watermark font leading: ", wm.fontLeading);
        line("Watermark font color: ", wm.fontColor);
        line("Watermark font style: ", CodeToWord(WordList::FontStyle, wm.fontStyle));
        line("Watermark font effect: ", CodeToWord(WordList::FontEffect, wm.fontEffect));
        line("Watermark text antialiasing: ", Flag(wm.textAntialiasing));
        line("Watermark text alignment: ", CodeToWord(WordList::Alignment, wm.textAlignment));
        number("Watermark text padding: ", wm.textPadding);
        number("Watermark text opacity: ", wm.textOpacity);
        line("Watermark background color: ", wm.backColor);
        number("Watermark background opacity: ", wm.backOpacity);
        echoPlacement(wm.textBoundary, wm.textPosition, wm.textXOffset, wm.textYOffset,
                      wm.textRotation, wm.textSize);
        fontLoaded_ = LoadWatermarkFont();
        if (!fontLoaded_) {
            return "Invalid watermark font";
        }
    } else if (wm.doWatermark == 2) {
        line("Watermark image: ", wm.image);
        line("Watermark greyscale: ", Flag(wm.imageGreyscale));
        number("Watermark opacity: ", wm.imageOpacity);
        echoPlacement(wm.imageBoundary, wm.imagePosition, wm.imageXOffset, wm.imageYOffset,
                      wm.imageRotation, wm.imageSize);
        if (FileSizeOf(wm.image) <= 0) {
            return "Invalid watermark image";
        }
    }
    return std::nullopt;
}

void SettingsEcho::echoNaming() {
    const auto& av = settings.advanced;
    line("Filename Mask: ", av.filenameMask);
    line("File Timestamp: ", CodeToWord(WordList::Timestamp, av.fileTimestamp));
    if (av.fileTimestamp == 2) {
        number("Custom Timestamp: ", av.customTimestamp);
    }
    line("Keep Subfolders: ", Flag(av.keepSubfolders));
}

std::optional<std::string> SettingsEcho::checkSettings(const std::string& inputFormat,
                                                       const std::string& conversionType) {
    const auto& in = settings.input;
    if (inputFormat == "dds") {
        line("DDS Load As: ", CodeToWord(WordList::DdsLoad, in.ddsLoadAs));
    } else if (inputFormat == "gif") {
        line("GIF Frame Loading: ", CodeToWord(WordList::FrameSelection, in.gifFrameLoading));
    } else if (inputFormat == "ico") {
        line("ICO Frame Loading: ", CodeToWord(WordList::FrameSelection, in.icoFrameLoading));
    } else if (inputFormat == "raw") {
        line("RAW Load As: ", CodeToWord(WordList::RawLoad, in.rawLoadAs));
        number("RAW Header Size: ", in.rawHeaderSize);
        number("RAW Image Width: ", in.rawImageWidth);
        number("RAW Image Height: ", in.rawImageHeight);
        line("RAW Tone Mapping: ", CodeToWord(WordList::ToneMapping, in.rawToneMapping));
    } else if (inputFormat == "tiff") {
        line("TIFF Frame Loading: ", CodeToWord(WordList::FrameSelection, in.tiffFrameLoading));
    }
    if (auto problem = checkOutput(conversionType)) {
        return problem;
    }
    if (auto problem = checkTransform()) {
        return problem;
    }
    if (auto problem = checkAdjustment()) {
        return problem;
    }
    echoFrame();
    if (auto problem = checkWatermark()) {
        return problem;
    }
    echoNaming();
    return std::nullopt;
}

} // namespace zd
