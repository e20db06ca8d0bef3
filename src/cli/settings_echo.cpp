#include "cli/settings_echo.h"

#include "cli/option_table.h"
#include "platform/console_channel.h"
#include "platform/text.h"
#include "settings/setting_codes.h"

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
    int32_t OutputSettings::*value;
    WordList list;
};

constexpr OutputEchoLine kOutputLines[] = {
    {"bmp", "BMP Compression: ", &OutputSettings::bmpCompression, WordList::Compression},
    {"bmp", "BMP Color Table: ", &OutputSettings::bmpColorTable, WordList::ColourTable},
    {"exr", "EXR Compression: ", &OutputSettings::exrCompression, WordList::Compression},
    {"jpg", "JPG Chroma Subsampling: ", &OutputSettings::jpgChroma, WordList::Chroma},
    {"jpg", "JPG Save As: ", &OutputSettings::jpgSaveAs, WordList::JpegMode},
    {"png", "PNG Compression: ", &OutputSettings::pngCompression, WordList::Compression},
    {"tga", "TGA Compression: ", &OutputSettings::tgaCompression, WordList::Compression},
    {"tiff", "TIFF Compression: ", &OutputSettings::tiffCompression, WordList::Compression},
    {"tiff", "TIFF Color Model: ", &OutputSettings::tiffColorModel, WordList::ColourModel},
};

class Echo {
public:
    Echo(ConsoleChannel& console, const ConversionSettings& settings,
         const std::optional<JobProblem>& problem)
        : console_(console), s_(settings), problem_(problem) {}

    // Each returns false once the echo has reached the failed setting.
    bool conversion(const std::string& type);
    void input(const std::string& format);
    bool output(const std::string& type);
    bool transform();
    bool adjustment();
    void frame();
    bool watermark();
    void naming();

private:
    void line(const std::string& label, const std::string& value) {
        console_.printLine(label + value);
    }
    void number(const std::string& label, long long value) { line(label, std::to_string(value)); }
    void word(const std::string& label, WordList list, int32_t code) {
        line(label, CodeToWord(list, code));
    }
    bool failed(JobCheck check) const { return problem_ && problem_->check == check; }
    void placement(int boundary, int position, int xOffset, int yOffset, int rotation, int size);

    ConsoleChannel& console_;
    const ConversionSettings& s_;
    const std::optional<JobProblem>& problem_;
};

bool Echo::conversion(const std::string& type) {
    line("Conversion: ", type);
    return !failed(JobCheck::ConversionType);
}

void Echo::input(const std::string& format) {
    const InputSettings& in = s_.input;
    if (format == "dds") {
        word("DDS Load As: ", WordList::DdsLoad, in.ddsLoadAs);
    } else if (format == "gif") {
        word("GIF Frame Loading: ", WordList::FrameSelection, in.gifFrameLoading);
    } else if (format == "ico") {
        word("ICO Frame Loading: ", WordList::FrameSelection, in.icoFrameLoading);
    } else if (format == "raw") {
        word("RAW Load As: ", WordList::RawLoad, in.rawLoadAs);
        number("RAW Header Size: ", in.rawHeaderSize);
        number("RAW Image Width: ", in.rawImageWidth);
        number("RAW Image Height: ", in.rawImageHeight);
        word("RAW Tone Mapping: ", WordList::ToneMapping, in.rawToneMapping);
    } else if (format == "tiff") {
        word("TIFF Frame Loading: ", WordList::FrameSelection, in.tiffFrameLoading);
    }
}

bool Echo::output(const std::string& type) {
    const OutputSettings& out = s_.output;
    number(ToUpperAscii(type) + " BPP: ", BitDepthSettingOf(s_, type));
    if (type == "jpg") {
        number("JPG Quality: ", out.jpgQuality);
    }
    for (const OutputEchoLine& echo : kOutputLines) {
        if (type == echo.type) {
            word(echo.label, echo.list, out.*echo.value);
        }
    }
    if (type == "png") {
        line("PNG Interlaced: ", Flag(out.pngInterlaced));
    }
    return !failed(JobCheck::BitDepth) && !failed(JobCheck::JpgQuality);
}

bool Echo::transform() {
    const TransformSettings& tr = s_.transform;
    if (tr.doImageRotation) {
        word("Image Rotation Type: ", WordList::RotationType, tr.imageRotationType);
        number("Image Rotation: ", tr.imageRotation);
        line("Image Rotation Back Color: ", tr.imageRotationBackColor);
    }
    if (tr.doImageResize) {
        line("Width: ",
             std::to_string(tr.imageWidth) + " " + CodeToWord(WordList::Unit, tr.imageWidthUnit));
        if (failed(JobCheck::Width)) {
            return false;
        }
        line("Height: ",
             std::to_string(tr.imageHeight) + " " + CodeToWord(WordList::Unit, tr.imageHeightUnit));
        if (failed(JobCheck::Height)) {
            return false;
        }
        line("Keep Aspect Ratio: ", Flag(tr.keepAspectRatio));
        word("Image Resize Type: ", WordList::ResizeType, tr.imageResizeType);
        word("Image Resize Algorithm: ", WordList::ResizeAlgorithm, tr.imageResizeAlgorithm);
    }
    line("Flip Horizontal: ", Flag(tr.doImageFlipHorizontal));
    line("Flip Vertical: ", Flag(tr.doImageFlipVertical));
    return true;
}

bool Echo::adjustment() {
    const AdjustmentSettings& ad = s_.adjustment;
    if (ad.doImageColorCorrection) {
        number("Brightness: ", ad.imageBrightness);
        if (failed(JobCheck::Brightness)) {
            return false;
        }
        number("Contrast: ", ad.imageContrast);
        if (failed(JobCheck::Contrast)) {
            return false;
        }
        line("Gamma: ", GammaText(ad.imageGamma));
        if (failed(JobCheck::Gamma)) {
            return false;
        }
        line("Invert: ", Flag(ad.imageInvert));
    }
    line("Greyscale: ", Flag(ad.doImageGreyscale));
    if (ad.doImageThreshold) {
        number("Image Threshold: ", ad.imageThreshold);
    }
    return true;
}

void Echo::frame() {
    const FrameSettings& fr = s_.frame;
    word("Frame: ", WordList::FrameKind, fr.doFrame);
    if (fr.doFrame == kSolidFrame) {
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

void Echo::placement(int boundary, int position, int xOffset, int yOffset, int rotation, int size) {
    word("Watermark boundary: ", WordList::Boundary, boundary);
    word("Watermark position: ", WordList::Position, position);
    line("Watermark offset (x/y): ", std::to_string(xOffset) + "/" + std::to_string(yOffset));
    number("Watermark rotation: ", rotation);
    word("Watermark size/mode: ", WordList::SizeMode, size);
}

bool Echo::watermark() {
    const WatermarkSettings& wm = s_.watermark;
    word("Watermark: ", WordList::WatermarkKind, wm.doWatermark);
    if (wm.doWatermark == kTextWatermark) {
        line("Watermark text: ", wm.text);
        line("Watermark font: ", wm.font);
        number("Watermark font size: ", wm.fontSize);
        number("Watermark font leading: ", wm.fontLeading);
        line("Watermark font color: ", wm.fontColor);
        word("Watermark font style: ", WordList::FontStyle, wm.fontStyle);
        word("Watermark font effect: ", WordList::FontEffect, wm.fontEffect);
        line("Watermark text antialiasing: ", Flag(wm.textAntialiasing));
        word("Watermark text alignment: ", WordList::Alignment, wm.textAlignment);
        number("Watermark text padding: ", wm.textPadding);
        number("Watermark text opacity: ", wm.textOpacity);
        line("Watermark background color: ", wm.backColor);
        number("Watermark background opacity: ", wm.backOpacity);
        placement(wm.textBoundary, wm.textPosition, wm.textXOffset, wm.textYOffset, wm.textRotation,
                  wm.textSize);
    } else if (wm.doWatermark == kImageWatermark) {
        line("Watermark image: ", wm.image);
        line("Watermark greyscale: ", Flag(wm.imageGreyscale));
        number("Watermark opacity: ", wm.imageOpacity);
        placement(wm.imageBoundary, wm.imagePosition, wm.imageXOffset, wm.imageYOffset,
                  wm.imageRotation, wm.imageSize);
    }
    return !failed(JobCheck::WatermarkFont) && !failed(JobCheck::WatermarkImage);
}

void Echo::naming() {
    const AdvancedSettings& av = s_.advanced;
    line("Filename Mask: ", av.filenameMask);
    word("File Timestamp: ", WordList::Timestamp, av.fileTimestamp);
    if (av.fileTimestamp == kCustomTime) {
        number("Custom Timestamp: ", av.customTimestamp);
    }
    line("Keep Subfolders: ", Flag(av.keepSubfolders));
}

} // namespace

void EchoSettings(ConsoleChannel& console, const ConversionSettings& settings,
                  const std::string& inputFormat, const std::string& conversionType,
                  const std::optional<JobProblem>& problem) {
    Echo echo(console, settings, problem);
    if (!echo.conversion(conversionType)) {
        return;
    }
    echo.input(inputFormat);
    if (!echo.output(conversionType) || !echo.transform() || !echo.adjustment()) {
        return;
    }
    echo.frame();
    if (!echo.watermark()) {
        return;
    }
    echo.naming();
}

} // namespace zd
