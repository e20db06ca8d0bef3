#include "settings/settings_table.h"

namespace zd {

namespace {

constexpr const char* kColourList =
    "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF";

// A field of the conversion record or of the interface record, by its path.
#define C(path)                                                                                    \
    FieldLocator {                                                                                 \
        [](ConversionSettings* c, InterfaceSettings*) -> FieldPointer { return &c->path; }, false  \
    }
#define U(path)                                                                                    \
    FieldLocator {                                                                                 \
        [](ConversionSettings*, InterfaceSettings* u) -> FieldPointer { return &u->path; }, true   \
    }

std::vector<SettingDescriptor> BuildTable() {
    using R = DefaultRule;
    // Numbers with a text default, texts with a numeric one: the helpers keep
    // each row on one line.
    auto n = [](const char* g, const char* k, FieldLocator f, double v, R rule = R::Constant,
                const char* format = "") {
        return SettingDescriptor{g, k, f, v, nullptr, rule, format, false};
    };
    auto t = [](const char* g, const char* k, FieldLocator f, const char* v, bool trim = false,
                R rule = R::Constant) { return SettingDescriptor{g, k, f, 0, v, rule, "", trim}; };
    auto bpp = [&](const char* key, FieldLocator f, const char* format) {
        return n("Output", key, f, 0, R::Constant, format);
    };
    return {
        n("General", "CFG", C(cfg), 17, R::Version),
        t("General", "Language", U(language), "en"),
        n("General", "Update Range", U(updateRange), 2),
        n("General", "Update Date", U(updateDate), 0, R::Now),
        n("General", "Save Window Position", U(saveWindowPosition), 1),
        n("Window", "IsMaximized", U(isMaximized), 0),
        n("Window", "Width", U(width), 510),
        n("Window", "Height", U(height), 330),
        n("Window", "X", U(x), 100, R::CentredX),
        n("Window", "Y", U(y), 100, R::CentredY),
        t("Interface", "UI Theme", U(uiTheme), "handdrawn"),
        n("Interface", "UI Size", U(uiSize), 2),

        t("Input", "Format", C(input.format), "", false, R::FirstInputFormat),
        n("Input", "DDS Load As", C(input.ddsLoadAs), 0, R::Constant, "dds"),
        n("Input", "GIF Frame Loading", C(input.gifFrameLoading), 0, R::Constant, "gif"),
        n("Input", "ICO Frame Loading", C(input.icoFrameLoading), 0, R::Constant, "ico"),
        n("Input", "RAW Load As", C(input.rawLoadAs), 0, R::Constant, "raw"),
        n("Input", "RAW Header Size", C(input.rawHeaderSize), 0, R::Constant, "raw"),
        n("Input", "RAW Image Width", C(input.rawImageWidth), 0, R::Constant, "raw"),
        n("Input", "RAW Image Height", C(input.rawImageHeight), 0, R::Constant, "raw"),
        n("Input", "RAW Tone Mapping", C(input.rawToneMapping), 2, R::Constant, "raw"),
        n("Input", "TIFF Frame Loading", C(input.tiffFrameLoading), 0, R::Constant, "tiff"),

        t("Output", "Format", C(output.format), "", false, R::FirstOutputFormat),
        bpp("BMP BPP", C(output.bmpBpp), "bmp"),
        n("Output", "BMP Compression", C(output.bmpCompression), 0, R::Constant, "bmp"),
        n("Output", "BMP Color Table", C(output.bmpColorTable), 0, R::Constant, "bmp"),
        bpp("DDS BPP", C(output.ddsBpp), "dds"),
        bpp("EXR BPP", C(output.exrBpp), "exr"),
        n("Output", "EXR Compression", C(output.exrCompression), 0, R::Constant, "exr"),
        bpp("GIF BPP", C(output.gifBpp), "gif"),
        bpp("HDR BPP", C(output.hdrBpp), "hdr"),
        bpp("ICO BPP", C(output.icoBpp), "ico"),
        bpp("J2K BPP", C(output.j2kBpp), "j2k"),
        bpp("JNG BPP", C(output.jngBpp), "jng"),
        bpp("JP2 BPP", C(output.jp2Bpp), "jp2"),
        bpp("JPG BPP", C(output.jpgBpp), "jpg"),
        n("Output", "JPG Quality", C(output.jpgQuality), 95, R::Constant, "jpg"),
        n("Output", "JPG Chroma", C(output.jpgChroma), 0, R::Constant, "jpg"),
        n("Output", "JPG Save As", C(output.jpgSaveAs), 0, R::Constant, "jpg"),
        bpp("JXR BPP", C(output.jxrBpp), "jxr"),
        bpp("PBM BPP", C(output.pbmBpp), "pbm"),
        bpp("PCX BPP", C(output.pcxBpp), "pcx"),
        bpp("PFM BPP", C(output.pfmBpp), "pfm"),
        bpp("PGM BPP", C(output.pgmBpp), "pgm"),
        bpp("PNG BPP", C(output.pngBpp), "png"),
        n("Output", "PNG Compression", C(output.pngCompression), 0, R::Constant, "png"),
        n("Output", "PNG Interlaced", C(output.pngInterlaced), 0, R::Constant, "png"),
        bpp("PPM BPP", C(output.ppmBpp), "ppm"),
        bpp("PSD BPP", C(output.psdBpp), "psd"),
        bpp("TGA BPP", C(output.tgaBpp), "tga"),
        n("Output", "TGA Compression", C(output.tgaCompression), 0, R::Constant, "tga"),
        bpp("TIFF BPP", C(output.tiffBpp), "tiff"),
        n("Output", "TIFF Compression", C(output.tiffCompression), 0, R::Constant, "tiff"),
        n("Output", "TIFF Color Model", C(output.tiffColorModel), 0, R::Constant, "tiff"),
        bpp("WBMP BPP", C(output.wbmpBpp), "wbmp"),
        bpp("WEBP BPP", C(output.webpBpp), "webp"),
        bpp("XPM BPP", C(output.xpmBpp), "xpm"),

        n("Transform", "Do Image Rotation", C(transform.doImageRotation), 0),
        n("Transform", "Image Rotation Type", C(transform.imageRotationType), 0),
        n("Transform", "Image Rotation", C(transform.imageRotation), 0),
        t("Transform", "Image Rotation Back Color", C(transform.imageRotationBackColor), "000000",
          true),
        n("Transform", "Do Image Resize", C(transform.doImageResize), 0),
        n("Transform", "Image Width", C(transform.imageWidth), 0),
        n("Transform", "Image Width Unit", C(transform.imageWidthUnit), 0),
        n("Transform", "Image Height", C(transform.imageHeight), 0),
        n("Transform", "Image Height Unit", C(transform.imageHeightUnit), 0),
        n("Transform", "Keep Aspect Ratio", C(transform.keepAspectRatio), 1, R::KeepAspectRatio),
        n("Transform", "Image Resize Type", C(transform.imageResizeType), 0),
        n("Transform", "Image Resize Algorithm", C(transform.imageResizeAlgorithm), 3),
        n("Transform", "Do Image Flip Horizontal", C(transform.doImageFlipHorizontal), 0),
        n("Transform", "Do Image Flip Vertical", C(transform.doImageFlipVertical), 0),

        n("Adjustment", "Do Image Color Correction", C(adjustment.doImageColorCorrection), 0),
        n("Adjustment", "Image Brightness", C(adjustment.imageBrightness), 0),
        n("Adjustment", "Image Contrast", C(adjustment.imageContrast), 0),
        n("Adjustment", "Image Gamma", C(adjustment.imageGamma), 1.0),
        n("Adjustment", "Image Invert", C(adjustment.imageInvert), 0),
        n("Adjustment", "Do Image Greyscale", C(adjustment.doImageGreyscale), 0),
        n("Adjustment", "Do Image Threshold", C(adjustment.doImageThreshold), 0),
        n("Adjustment", "Image Threshold", C(adjustment.imageThreshold), 0),

        n("Frame", "Do Frame", C(frame.doFrame), 0),
        n("Frame", "Solid Left", C(frame.solidLeft), 0),
        n("Frame", "Solid Right", C(frame.solidRight), 0),
        n("Frame", "Solid Top", C(frame.solidTop), 0),
        n("Frame", "Solid Bottom", C(frame.solidBottom), 0),
        t("Frame", "Solid Left Color", C(frame.solidLeftColor), "000000", true),
        t("Frame", "Solid Right Color", C(frame.solidRightColor), "000000", true),
        t("Frame", "Solid Top Color", C(frame.solidTopColor), "000000", true),
        t("Frame", "Solid Bottom Color", C(frame.solidBottomColor), "000000", true),
        n("Frame", "Solid Opacity", C(frame.solidOpacity), 255),

        n("Watermark", "Do Watermark", C(watermark.doWatermark), 0),
        t("Watermark", "Text", C(watermark.text), "\u00a9 2010-2026 Marvost", true),
        t("Watermark", "Fonts", C(watermark.fonts), "Arial,Tahoma,Verdana", true),
        t("Watermark", "Font", C(watermark.font), "Arial", true),
        n("Watermark", "Font Size", C(watermark.fontSize), 14),
        n("Watermark", "Font Leading", C(watermark.fontLeading), 0),
        t("Watermark", "Font Colors", C(watermark.fontColors), kColourList, true),
        t("Watermark", "Font Color", C(watermark.fontColor), "FFFFFF", true),
        n("Watermark", "Font Style", C(watermark.fontStyle), 0),
        n("Watermark", "Font Effect", C(watermark.fontEffect), 0),
        n("Watermark", "Text Antialiasing", C(watermark.textAntialiasing), 0),
        n("Watermark", "Text Alignment", C(watermark.textAlignment), 0),
        n("Watermark", "Text Padding", C(watermark.textPadding), 0),
        n("Watermark", "Text Opacity", C(watermark.textOpacity), 255),
        t("Watermark", "Back Colors", C(watermark.backColors), kColourList, true),
        t("Watermark", "Back Color", C(watermark.backColor), "000000", true),
        n("Watermark", "Back Opacity", C(watermark.backOpacity), 1),
        n("Watermark", "Text Boundary", C(watermark.textBoundary), 0),
        n("Watermark", "Text Position", C(watermark.textPosition), 8),
        n("Watermark", "Text X Offset", C(watermark.textXOffset), 10),
        n("Watermark", "Text Y Offset", C(watermark.textYOffset), 10),
        n("Watermark", "Text Rotation", C(watermark.textRotation), 0),
        n("Watermark", "Text Size", C(watermark.textSize), 0),
        n("Watermark", "Text Scale", C(watermark.textScale), 10),
        t("Watermark", "Image", C(watermark.image), "", true),
        n("Watermark", "Image Greyscale", C(watermark.imageGreyscale), 0),
        n("Watermark", "Image Opacity", C(watermark.imageOpacity), 255),
        n("Watermark", "Image Boundary", C(watermark.imageBoundary), 0),
        n("Watermark", "Image Position", C(watermark.imagePosition), 8),
        n("Watermark", "Image X Offset", C(watermark.imageXOffset), 10),
        n("Watermark", "Image Y Offset", C(watermark.imageYOffset), 10),
        n("Watermark", "Image Rotation", C(watermark.imageRotation), 0),
        n("Watermark", "Image Size", C(watermark.imageSize), 0),
        n("Watermark", "Image Scale", C(watermark.imageScale), 10),

        t("Advanced", "Filename Mask", C(advanced.filenameMask), "%filename%.%ext%", true),
        n("Advanced", "File Timestamp", C(advanced.fileTimestamp), 0),
        n("Advanced", "Custom Timestamp", C(advanced.customTimestamp), 0, R::Now),
        n("Advanced", "Out Folders History", C(advanced.outFoldersHistory), 1),
        n("Advanced", "Out Folders Number", C(advanced.outFoldersNumber), 5),
        n("Advanced", "Keep Subfolders", C(advanced.keepSubfolders), 1),

        t("File", "Recent Out Folders", U(recentOutFolders), ""),
        t("File", "Recent Files", U(recentFiles), ""),
        n("Privacy", "Clean Recent Files", U(cleanRecentFiles), 0),
    };
}

#undef C
#undef U

} // namespace

const std::vector<SettingDescriptor>& SettingsTable() {
    static const std::vector<SettingDescriptor> table = BuildTable();
    return table;
}

const SettingDescriptor* FindSetting(const std::string& group, const std::string& key) {
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (group == setting.group && key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}

FieldPointer FieldIn(const SettingDescriptor& setting, Settings& records) {
    return setting.field.locate(&records.conversion, &records.interface);
}

std::optional<FieldPointer> FieldIn(const SettingDescriptor& setting,
                                    ConversionSettings& conversion) {
    if (setting.field.interface) {
        return std::nullopt;
    }
    return setting.field.locate(&conversion, nullptr);
}

} // namespace zd
