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
    bool frame();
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
    // The range check failed on Group/Key.
    bool failedAt(const char* group, const char* key) const {
        return failed(JobCheck::OutOfRange) && problem_->setting == FindSetting(group, key);
    }
    bool numberChecked(const std::string& label, int32_t value, const char* group,
                       const char* key) {
        number(label, value);
        return !failedAt(group, key);
    }
    bool placement(const char* prefix, int boundary, int position, int xOffset, int yOffset,
                   int rotation, int size);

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
        if (failedAt("Transform", "Image Rotation")) {
            return false;
        }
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
    return !failedAt("Adjustment", "Image Threshold");
}

bool Echo::frame() {
    const FrameSettings& fr = s_.frame;
    const char* F = "Frame";
    word("Frame: ", WordList::FrameKind, fr.doFrame);
    if (fr.doFrame == kSolidFrame) {
        if (!numberChecked("Frame left: ", fr.solidLeft, F, "Solid Left") ||
            !numberChecked("Frame right: ", fr.solidRight, F, "Solid Right") ||
            !numberChecked("Frame top: ", fr.solidTop, F, "Solid Top") ||
            !numberChecked("Frame bottom: ", fr.solidBottom, F, "Solid Bottom")) {
            return false;
        }
        line("Frame left color: ", fr.solidLeftColor);
        line("Frame right color: ", fr.solidRightColor);
        line("Frame top color: ", fr.solidTopColor);
        line("Frame bottom color: ", fr.solidBottomColor);
        return numberChecked("Frame opacity: ", fr.solidOpacity, F, "Solid Opacity");
    }
    return true;
}

// `prefix` is "Text" or "Image", as the keys of the placement settings begin.
bool Echo::placement(const char* prefix, int boundary, int position, int xOffset, int yOffset,
                     int rotation, int size) {
    const std::string key = prefix;
    word("Watermark boundary: ", WordList::Boundary, boundary);
    word("Watermark position: ", WordList::Position, position);
    line("Watermark offset (x/y): ", std::to_string(xOffset) + "/" + std::to_string(yOffset));
    if (failedAt("Watermark", (key + " X Offset").c_str()) ||
        failedAt("Watermark", (key + " Y Offset").c_str())) {
        return false;
    }
    if (!numberChecked("Watermark rotation: ", rotation, "Watermark",
                       (key + " Rotation").c_str())) {
        return false;
    }
    word("Watermark size/mode: ", WordList::SizeMode, size);
    return true;
}

bool Echo::watermark() {
    const WatermarkSettings& wm = s_.watermark;
    const char* M = "Watermark";
    word("Watermark: ", WordList::WatermarkKind, wm.doWatermark);
    if (wm.doWatermark == kTextWatermark) {
        line("Watermark text: ", wm.text);
        line("Watermark font: ", wm.font);
        if (!numberChecked("Watermark font size: ", wm.fontSize, M, "Font Size") ||
            !numberChecked("Watermark font leading: ", wm.fontLeading, M, "Font Leading")) {
            return false;
        }
        line("Watermark font color: ", wm.fontColor);
        word("Watermark font style: ", WordList::FontStyle, wm.fontStyle);
        word("Watermark font effect: ", WordList::FontEffect, wm.fontEffect);
        line("Watermark text antialiasing: ", Flag(wm.textAntialiasing));
        word("Watermark text alignment: ", WordList::Alignment, wm.textAlignment);
        if (!numberChecked("Watermark text padding: ", wm.textPadding, M, "Text Padding") ||
            !numberChecked("Watermark text opacity: ", wm.textOpacity, M, "Text Opacity")) {
            return false;
        }
        line("Watermark background color: ", wm.backColor);
        if (!numberChecked("Watermark background opacity: ", wm.backOpacity, M, "Back Opacity") ||
            !placement("Text", wm.textBoundary, wm.textPosition, wm.textXOffset, wm.textYOffset,
                       wm.textRotation, wm.textSize)) {
            return false;
        }
    } else if (wm.doWatermark == kImageWatermark) {
        line("Watermark image: ", wm.image);
        line("Watermark greyscale: ", Flag(wm.imageGreyscale));
        if (!numberChecked("Watermark opacity: ", wm.imageOpacity, M, "Image Opacity") ||
            !placement("Image", wm.imageBoundary, wm.imagePosition, wm.imageXOffset,
                       wm.imageYOffset, wm.imageRotation, wm.imageSize)) {
            return false;
        }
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
    if (!echo.frame() || !echo.watermark()) {
        return;
    }
    echo.naming();
}

} // namespace zd
