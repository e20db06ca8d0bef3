#include "settings/settings_table.h"

#include "settings/conversion_settings.h"
#include "settings/interface_settings.h"

namespace zd {

ConversionSettings settings;
InterfaceSettings interfaceSettings;

namespace {

constexpr const char* kColourList =
    "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF";

std::vector<SettingDescriptor> BuildTable() {
    using R = DefaultRule;
    auto& c = settings;
    auto& u = interfaceSettings;
    auto& in = c.input;
    auto& out = c.output;
    auto& tr = c.transform;
    auto& ad = c.adjustment;
    auto& fr = c.frame;
    auto& wm = c.watermark;
    auto& av = c.advanced;
    // Numbers with a text default, texts with a numeric one: the helpers keep
    // each row on one line.
    auto n = [](const char* g, const char* k, SettingField f, double v, R rule = R::Constant,
                const char* format = "") {
        return SettingDescriptor{g, k, f, v, nullptr, rule, format, false};
    };
    auto t = [](const char* g, const char* k, std::string* f, const char* v, bool trim = false,
                R rule = R::Constant) { return SettingDescriptor{g, k, f, 0, v, rule, "", trim}; };
    auto bpp = [&](const char* key, int32_t* f, const char* format) {
        return n("Output", key, f, 0, R::Constant, format);
    };
    return {
        n("General", "CFG", &c.cfg, 17, R::Version),
        t("General", "Language", &u.language, "en"),
        n("General", "Update Range", &u.updateRange, 2),
        n("General", "Update Date", &u.updateDate, 0, R::Now),
        n("General", "Save Window Position", &u.saveWindowPosition, 1),
        n("Window", "IsMaximized", &u.isMaximized, 0),
        n("Window", "Width", &u.width, 510),
        n("Window", "Height", &u.height, 330),
        n("Window", "X", &u.x, 100, R::CentredX),
        n("Window", "Y", &u.y, 100, R::CentredY),
        t("Interface", "UI Theme", &u.uiTheme, "handdrawn"),
        n("Interface", "UI Size", &u.uiSize, 2),

        t("Input", "Format", &in.format, "", false, R::FirstInputFormat),
        n("Input", "DDS Load As", &in.ddsLoadAs, 0, R::Constant, "dds"),
        n("Input", "GIF Frame Loading", &in.gifFrameLoading, 0, R::Constant, "gif"),
        n("Input", "ICO Frame Loading", &in.icoFrameLoading, 0, R::Constant, "ico"),
        n("Input", "RAW Load As", &in.rawLoadAs, 0, R::Constant, "raw"),
        n("Input", "RAW Header Size", &in.rawHeaderSize, 0, R::Constant, "raw"),
        n("Input", "RAW Image Width", &in.rawImageWidth, 0, R::Constant, "raw"),
        n("Input", "RAW Image Height", &in.rawImageHeight, 0, R::Constant, "raw"),
        n("Input", "RAW Tone Mapping", &in.rawToneMapping, 2, R::Constant, "raw"),
        n("Input", "TIFF Frame Loading", &in.tiffFrameLoading, 0, R::Constant, "tiff"),

        t("Output", "Format", &out.format, "", false, R::FirstOutputFormat),
        bpp("BMP BPP", &out.bmpBpp, "bmp"),
        n("Output", "BMP Compression", &out.bmpCompression, 0, R::Constant, "bmp"),
        n("Output", "BMP Color Table", &out.bmpColorTable, 0, R::Constant, "bmp"),
        bpp("DDS BPP", &out.ddsBpp, "dds"),
        bpp("EXR BPP", &out.exrBpp, "exr"),
        n("Output", "EXR Compression", &out.exrCompression, 0, R::Constant, "exr"),
        bpp("GIF BPP", &out.gifBpp, "gif"),
        bpp("HDR BPP", &out.hdrBpp, "hdr"),
        bpp("ICO BPP", &out.icoBpp, "ico"),
        bpp("J2K BPP", &out.j2kBpp, "j2k"),
        bpp("JNG BPP", &out.jngBpp, "jng"),
        bpp("JP2 BPP", &out.jp2Bpp, "jp2"),
        bpp("JPG BPP", &out.jpgBpp, "jpg"),
        n("Output", "JPG Quality", &out.jpgQuality, 95, R::Constant, "jpg"),
        n("Output", "JPG Chroma", &out.jpgChroma, 0, R::Constant, "jpg"),
        n("Output", "JPG Save As", &out.jpgSaveAs, 0, R::Constant, "jpg"),
        bpp("JXR BPP", &out.jxrBpp, "jxr"),
        bpp("PBM BPP", &out.pbmBpp, "pbm"),
        bpp("PCX BPP", &out.pcxBpp, "pcx"),
        bpp("PFM BPP", &out.pfmBpp, "pfm"),
        bpp("PGM BPP", &out.pgmBpp, "pgm"),
        bpp("PNG BPP", &out.pngBpp, "png"),
        n("Output", "PNG Compression", &out.pngCompression, 0, R::Constant, "png"),
        n("Output", "PNG Interlaced", &out.pngInterlaced, 0, R::Constant, "png"),
        bpp("PPM BPP", &out.ppmBpp, "ppm"),
        bpp("PSD BPP", &out.psdBpp, "psd"),
        bpp("TGA BPP", &out.tgaBpp, "tga"),
        n("Output", "TGA Compression", &out.tgaCompression, 0, R::Constant, "tga"),
        bpp("TIFF BPP", &out.tiffBpp, "tiff"),
        n("Output", "TIFF Compression", &out.tiffCompression, 0, R::Constant, "tiff"),
        n("Output", "TIFF Color Model", &out.tiffColorModel, 0, R::Constant, "tiff"),
        bpp("WBMP BPP", &out.wbmpBpp, "wbmp"),
        bpp("WEBP BPP", &out.webpBpp, "webp"),
        bpp("XPM BPP", &out.xpmBpp, "xpm"),

        n("Transform", "Do Image Rotation", &tr.doImageRotation, 0),
        n("Transform", "Image Rotation Type", &tr.imageRotationType, 0),
        n("Transform", "Image Rotation", &tr.imageRotation, 0),
        t("Transform", "Image Rotation Back Color", &tr.imageRotationBackColor, "000000", true),
        n("Transform", "Do Image Resize", &tr.doImageResize, 0),
        n("Transform", "Image Width", &tr.imageWidth, 0),
        n("Transform", "Image Width Unit", &tr.imageWidthUnit, 0),
        n("Transform", "Image Height", &tr.imageHeight, 0),
        n("Transform", "Image Height Unit", &tr.imageHeightUnit, 0),
        n("Transform", "Keep Aspect Ratio", &tr.keepAspectRatio, 1, R::KeepAspectRatio),
        n("Transform", "Image Resize Type", &tr.imageResizeType, 0),
        n("Transform", "Image Resize Algorithm", &tr.imageResizeAlgorithm, 3),
        n("Transform", "Do Image Flip Horizontal", &tr.doImageFlipHorizontal, 0),
        n("Transform", "Do Image Flip Vertical", &tr.doImageFlipVertical, 0),

        n("Adjustment", "Do Image Color Correction", &ad.doImageColorCorrection, 0),
        n("Adjustment", "Image Brightness", &ad.imageBrightness, 0),
        n("Adjustment", "Image Contrast", &ad.imageContrast, 0),
        n("Adjustment", "Image Gamma", &ad.imageGamma, 1.0),
        n("Adjustment", "Image Invert", &ad.imageInvert, 0),
        n("Adjustment", "Do Image Greyscale", &ad.doImageGreyscale, 0),
        n("Adjustment", "Do Image Threshold", &ad.doImageThreshold, 0),
        n("Adjustment", "Image Threshold", &ad.imageThreshold, 0),

        n("Frame", "Do Frame", &fr.doFrame, 0),
        n("Frame", "Solid Left", &fr.solidLeft, 0),
        n("Frame", "Solid Right", &fr.solidRight, 0),
        n("Frame", "Solid Top", &fr.solidTop, 0),
        n("Frame", "Solid Bottom", &fr.solidBottom, 0),
        t("Frame", "Solid Left Color", &fr.solidLeftColor, "000000", true),
        t("Frame", "Solid Right Color", &fr.solidRightColor, "000000", true),
        t("Frame", "Solid Top Color", &fr.solidTopColor, "000000", true),
        t("Frame", "Solid Bottom Color", &fr.solidBottomColor, "000000", true),
        n("Frame", "Solid Opacity", &fr.solidOpacity, 255),

        n("Watermark", "Do Watermark", &wm.doWatermark, 0),
        t("Watermark", "Text", &wm.text, "\u00a9 2010-2026 Marvost", true),
        t("Watermark", "Fonts", &wm.fonts, "Arial,Tahoma,Verdana", true),
        t("Watermark", "Font", &wm.font, "Arial", true),
        n("Watermark", "Font Size", &wm.fontSize, 14),
        n("Watermark", "Font Leading", &wm.fontLeading, 0),
        t("Watermark", "Font Colors", &wm.fontColors, kColourList, true),
        t("Watermark", "Font Color", &wm.fontColor, "FFFFFF", true),
        n("Watermark", "Font Style", &wm.fontStyle, 0),
        n("Watermark", "Font Effect", &wm.fontEffect, 0),
        n("Watermark", "Text Antialiasing", &wm.textAntialiasing, 0),
        n("Watermark", "Text Alignment", &wm.textAlignment, 0),
        n("Watermark", "Text Padding", &wm.textPadding, 0),
        n("Watermark", "Text Opacity", &wm.textOpacity, 255),
        t("Watermark", "Back Colors", &wm.backColors, kColourList, true),
        t("Watermark", "Back Color", &wm.backColor, "000000", true),
        n("Watermark", "Back Opacity", &wm.backOpacity, 1),
        n("Watermark", "Text Boundary", &wm.textBoundary, 0),
        n("Watermark", "Text Position", &wm.textPosition, 8),
        n("Watermark", "Text X Offset", &wm.textXOffset, 10),
        n("Watermark", "Text Y Offset", &wm.textYOffset, 10),
        n("Watermark", "Text Rotation", &wm.textRotation, 0),
        n("Watermark", "Text Size", &wm.textSize, 0),
        n("Watermark", "Text Scale", &wm.textScale, 10),
        t("Watermark", "Image", &wm.image, "", true),
        n("Watermark", "Image Greyscale", &wm.imageGreyscale, 0),
        n("Watermark", "Image Opacity", &wm.imageOpacity, 255),
        n("Watermark", "Image Boundary", &wm.imageBoundary, 0),
        n("Watermark", "Image Position", &wm.imagePosition, 8),
        n("Watermark", "Image X Offset", &wm.imageXOffset, 10),
        n("Watermark", "Image Y Offset", &wm.imageYOffset, 10),
        n("Watermark", "Image Rotation", &wm.imageRotation, 0),
        n("Watermark", "Image Size", &wm.imageSize, 0),
        n("Watermark", "Image Scale", &wm.imageScale, 10),

        t("Advanced", "Filename Mask", &av.filenameMask, "%filename%.%ext%", true),
        n("Advanced", "File Timestamp", &av.fileTimestamp, 0),
        n("Advanced", "Custom Timestamp", &av.customTimestamp, 0, R::Now),
        n("Advanced", "Out Folders History", &av.outFoldersHistory, 1),
        n("Advanced", "Out Folders Number", &av.outFoldersNumber, 5),
        n("Advanced", "Keep Subfolders", &av.keepSubfolders, 1),

        t("File", "Recent Out Folders", &u.recentOutFolders, ""),
        t("File", "Recent Files", &u.recentFiles, ""),
        n("Privacy", "Clean Recent Files", &u.cleanRecentFiles, 0),
    };
}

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

} // namespace zd
