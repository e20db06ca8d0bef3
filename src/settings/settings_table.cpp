/*
 * Builds, once, the table of every stored setting. Each row holds its settings-file group and key,
 * a locator that reaches its field in a conversion or interface record, and its default and
 * default rule. A row can also carry extras such as a console option, a value list, a range, an
 * echo label and a preferences label. Rows are made with small helper lambdas and chained
 * modifiers, and the two watermark placements come from one template. The lookups below scan the
 * table linearly, by group and key, by field address, or by a locator resolved against a static
 * probe record.
 */
#include "settings/settings_table.h"

#include "settings/setting_codes.h"
#include "settings/setting_ranges.h"

#include <deque>
#include <iterator>

namespace zd {

namespace {

// Shared default of the Font Colors and Back Colors rows: one comma-separated text, trimmed on
// load like the other colour rows.
constexpr const char* kColourList =
    "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF";

// A field of the conversion record or of the interface record, by its path.
#define C(path)                                                                                    \
    FieldLocator {                                                                                 \
        [](ConversionSettings* c, InterfaceSettings*) -> FieldPointer { return &c->path; }, false  \
    }
// The locator's flag tells whether the field lives in the interface record. FieldIn on a
// conversion record alone returns nullopt for such rows. The C locators ignore their interface
// pointer, which is what lets FieldIn pass nullptr there.
#define U(path)                                                                                    \
    FieldLocator {                                                                                 \
        [](ConversionSettings*, InterfaceSettings* u) -> FieldPointer { return &u->path; }, true   \
    }

// Sides and distances stay within the largest picture a JPEG holds, so sums
// of a few of them never leave the 32-bit range; opacities are bytes; angles
// go once around either way.
constexpr double kSide = 65500;

// Rows are moved, not copied, and go after those already present. Table order is the order in
// which a group's rows are written, and the order of options within a place.
void Append(std::vector<SettingDescriptor>& table, std::vector<SettingDescriptor> rows) {
    table.insert(table.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
}

// Keys made from parts, kept as long as the table.
const char* Kept(std::string text) {
    // A deque never moves its elements when more are added at the end, so every c_str returned
    // earlier stays valid while later keys are added. The static keeps them for the program's
    // life.
    static std::deque<std::string> kept;
    return kept.emplace_back(std::move(text)).c_str();
}

// A field of one watermark's placement.
template <WatermarkPlacement WatermarkSettings::*Kind, auto Field> FieldLocator PlacementField() {
    // Kind picks the text or image placement inside WatermarkSettings, and Field picks the member
    // inside WatermarkPlacement. Because both are template arguments, the lambda needs no capture,
    // just like the C locators.
    return {[](ConversionSettings* c, InterfaceSettings*) -> FieldPointer {
                return &(c->watermark.*Kind.*Field);
            },
            false};
}

// The rows of one watermark's placement: Watermark/<name> Boundary ... <name>
// Scale, with the options <option>-boundary ... <option>-size. Both kinds
// share the echo's labels and the preferences' labels.
template <WatermarkPlacement WatermarkSettings::*Kind>
std::vector<SettingDescriptor> PlacementRows(const char* name, const char* option) {
    using P = WatermarkPlacement;
    auto row = [name](const char* part, FieldLocator field, double number) {
        // The key is "<name> <part>", for example "Text X Offset". Kept holds the built string,
        // which would otherwise end with this call.
        SettingDescriptor row{"Watermark", Kept(std::string(name) + " " + part), field};
        row.number = number;
        return row;
    };
    // For example, "--wm-image" and "x-offset" give "--wm-image-x-offset".
    auto cli = [option](const char* part) { return std::string(option) + "-" + part; };
    using K = ValueKind;
    // Seven rows per placement. Scale has no console option and no echo line, and its preferences
    // arguments 1 and 200 are narrower than its range of 1 to 1000. Y Offset has no echo label of
    // its own.
    return {
        row("Boundary", PlacementField<Kind, &P::boundary>(), kInsideImage)
            .coded(WordList::Boundary)
            .cli(cli("boundary"), K::Word, 13)
            .echoed("Watermark boundary: ")
            .prefs("Boundary"),
        row("Position", PlacementField<Kind, &P::position>(), kBottomRight)
            .coded(WordList::Position)
            .cli(cli("position"), K::Word, 13)
            .echoed("Watermark position: ")
            .prefs("Position"),
        // The echo shows both offsets on the X offset's line.
        row("X Offset", PlacementField<Kind, &P::xOffset>(), 10)
            .ranged(-kSide, kSide)
            .cli(cli("x-offset"), K::Integer, 13)
            .echoed("Watermark offset (x/y): ")
            .prefs("X-Offset"),
        row("Y Offset", PlacementField<Kind, &P::yOffset>(), 10)
            .ranged(-kSide, kSide)
            .cli(cli("y-offset"), K::Integer, 13)
            .prefs("Y-Offset"),
        row("Rotation", PlacementField<Kind, &P::rotation>(), 0)
            .ranged(-360, 360)
            .cli(cli("rotation"), K::Integer, 13)
            .echoed("Watermark rotation: ")
            .prefs("Rotation Angle", 0, 360),
        row("Size", PlacementField<Kind, &P::size>(), kFixedSize)
            .coded(WordList::SizeMode)
            .cli(cli("size"), K::Word, 13)
            .echoed("Watermark size/mode: ")
            .prefs("Size"),
        row("Scale", PlacementField<Kind, &P::scale>(), 10).ranged(1, 1000).prefs("Scale", 1, 200),
    };
}

// Each group's rows must stay contiguous: SaveSettings splits the table into runs of one group and
// writes each run under its own group header. Rows given O::Refused (JPG Quality, brightness,
// contrast, gamma) are left out of SettingRanges, so loading does not clamp them. The other ranged
// integer rows that are not Refused, such as the kSide sizes and 0..255 opacities, are clamped
// after loading.
std::vector<SettingDescriptor> BuildTable() {
    using R = DefaultRule;
    // Numbers with a text default, texts with a numeric one: the helpers keep
    // each row on one line.
    auto n = [](const char* g, const char* k, FieldLocator f, double v, R rule = R::Constant,
                const char* format = "") {
        SettingDescriptor row{g, k, f};
        // The number is kept even for rows whose rule computes the value, because some code paths
        // read it directly. A file that lacks Window/X loads x as 100 under CentredX, and CFG is
        // always written as 17 whatever version was read.
        row.number = v;
        row.rule = rule;
        // An empty format puts the row among the group's common settings, which WriteGroup writes
        // before any format's rows. A non-empty format is written only if the product offers that
        // format.
        row.format = format;
        return row;
    };
    auto t = [](const char* g, const char* k, FieldLocator f, const char* v, bool trim = false,
                R rule = R::Constant) {
        SettingDescriptor row{g, k, f};
        row.text = v;
        row.rule = rule;
        // With trim set, ReadSetting strips the blanks around a text read from the file; the
        // colour, font, text and mask rows ask for this.
        row.trimOnLoad = trim;
        return row;
    };
    // Every output format has a bit-depth setting and option: --jpg-bpp sets
    // Output/JPG BPP.
    auto bpp = [&](const char* key, FieldLocator f, const char* format) {
        // The key must be the upper-case format followed by " BPP", because BitDepthSetting
        // rebuilds it that way to find the row again. Every format's bit depth defaults to 0.
        return n("Output", key, f, 0, R::Constant, format)
            .cli(std::string("--") + format + "-bpp", ValueKind::Integer, 3)
            .echoedAsKey()
            .prefs("Bits Per Pixel");
    };
    using K = ValueKind;
    using W = WordList;
    using O = OutsideRange;
    // The options are listed by place (the number after the option's kind),
    // and within a place in the order of this table.
    std::vector<SettingDescriptor> table = {
        n("General", "CFG", C(cfg), 17, R::Version),
        t("General", "Language", U(language), "en").prefs("Language"),
        n("General", "Update Range", U(updateRange), 2)
            .coded(W::UpdateRange)
            .prefs("Check For Updates"),
        n("General", "Update Date", U(updateDate), 0, R::Now),
        n("General", "Save Window Position", U(saveWindowPosition), 1)
            .prefs("Save window position"),
        n("Window", "IsMaximized", U(isMaximized), 0),
        n("Window", "Width", U(width), 510),
        n("Window", "Height", U(height), 330),
        n("Window", "X", U(x), 100, R::CentredX),
        n("Window", "Y", U(y), 100, R::CentredY),
        t("Interface", "UI Theme", U(uiTheme), "handdrawn").prefs("UI Theme"),
        n("Interface", "UI Size", U(uiSize), 2).coded(W::IconSize).prefs("UI Size"),

        t("Input", "Format", C(input.format), "", false, R::FirstInputFormat).prefs("Input Format"),
        n("Input", "DDS Load As", C(input.ddsLoadAs), 0, R::Constant, "dds")
            .coded(W::DdsLoad)
            .cli("--dds-load-as", K::Word, 1)
            .echoedAsKey()
            .prefs("Load As"),
        n("Input", "GIF Frame Loading", C(input.gifFrameLoading), 0, R::Constant, "gif")
            .coded(W::FrameSelection)
            .cli("--gif-frame-loading", K::Word, 1)
            .echoedAsKey()
            .prefs("Frame Loading"),
        n("Input", "ICO Frame Loading", C(input.icoFrameLoading), 0, R::Constant, "ico")
            .coded(W::FrameSelection)
            .cli("--ico-frame-loading", K::Word, 1)
            .echoedAsKey()
            .prefs("Frame Loading"),
        n("Input", "RAW Load As", C(input.rawLoadAs), 0, R::Constant, "raw")
            .coded(W::RawLoad)
            .cli("--raw-load-as", K::Word, 2)
            .echoedAsKey()
            .prefs("Load As"),
        n("Input", "RAW Header Size", C(input.rawHeaderSize), 0, R::Constant, "raw")
            .cli("--raw-header-size", K::Integer, 2)
            .echoedAsKey()
            .prefs("Header Size"),
        n("Input", "RAW Image Width", C(input.rawImageWidth), 0, R::Constant, "raw")
            .cli("--raw-width", K::Integer, 2)
            .echoedAsKey()
            .prefs("Image Width"),
        n("Input", "RAW Image Height", C(input.rawImageHeight), 0, R::Constant, "raw")
            .cli("--raw-height", K::Integer, 2)
            .echoedAsKey()
            .prefs("Image Height"),
        n("Input", "RAW Tone Mapping", C(input.rawToneMapping), 2, R::Constant, "raw")
            .coded(W::ToneMapping)
            .cli("--raw-tone-mapping", K::Word, 2)
            .echoedAsKey()
            .prefs("Tone Mapping"),
        n("Input", "TIFF Frame Loading", C(input.tiffFrameLoading), 0, R::Constant, "tiff")
            .coded(W::FrameSelection)
            .cli("--tiff-frame-loading", K::Word, 1)
            .echoedAsKey()
            .prefs("Frame Loading"),

        t("Output", "Format", C(output.format), "", false, R::FirstOutputFormat)
            .prefs("Output Format"),
        bpp("BMP BPP", C(output.bmpBpp), "bmp"),
        n("Output", "BMP Compression", C(output.bmpCompression), 0, R::Constant, "bmp")
            .coded(W::BmpCompression)
            .cli("--bmp-compression", K::Word, 5)
            .echoedAsKey()
            .prefs("Compression"),
        n("Output", "BMP Color Table", C(output.bmpColorTable), 0, R::Constant, "bmp")
            .coded(W::ColourTable)
            .cli("--bmp-color-table", K::Word, 6)
            .echoedAsKey()
            .prefs("Color Table"),
        bpp("DDS BPP", C(output.ddsBpp), "dds"),
        bpp("EXR BPP", C(output.exrBpp), "exr"),
        n("Output", "EXR Compression", C(output.exrCompression), 0, R::Constant, "exr")
            .coded(W::ExrCompression)
            .cli("--exr-compression", K::Word, 5)
            .echoedAsKey()
            .prefs("Compression"),
        bpp("GIF BPP", C(output.gifBpp), "gif"),
        bpp("HDR BPP", C(output.hdrBpp), "hdr"),
        bpp("ICO BPP", C(output.icoBpp), "ico"),
        bpp("J2K BPP", C(output.j2kBpp), "j2k"),
        bpp("JNG BPP", C(output.jngBpp), "jng"),
        bpp("JP2 BPP", C(output.jp2Bpp), "jp2"),
        bpp("JPG BPP", C(output.jpgBpp), "jpg"),
        n("Output", "JPG Quality", C(output.jpgQuality), 95, R::Constant, "jpg")
            .ranged(kLeastJpegQuality, kMostJpegQuality, O::Refused)
            .cli("--jpg-quality", K::Integer, 6)
            .echoedAsKey()
            .prefs("Image Quality", kLeastJpegQuality, kMostJpegQuality),
        n("Output", "JPG Chroma", C(output.jpgChroma), 0, R::Constant, "jpg")
            .coded(W::Chroma)
            .cli("--jpg-chroma", K::Word, 6)
            .echoed("JPG Chroma Subsampling: ")
            .prefs("Chroma Subsampling"),
        n("Output", "JPG Save As", C(output.jpgSaveAs), 0, R::Constant, "jpg")
            .coded(W::JpegMode)
            .cli("--jpg-save-as", K::Word, 6)
            .echoedAsKey()
            .prefs("Save As"),
        bpp("JXR BPP", C(output.jxrBpp), "jxr"),
        bpp("PBM BPP", C(output.pbmBpp), "pbm"),
        bpp("PCX BPP", C(output.pcxBpp), "pcx"),
        bpp("PFM BPP", C(output.pfmBpp), "pfm"),
        bpp("PGM BPP", C(output.pgmBpp), "pgm"),
        bpp("PNG BPP", C(output.pngBpp), "png"),
        n("Output", "PNG Compression", C(output.pngCompression), 0, R::Constant, "png")
            .coded(W::PngCompression)
            .cli("--png-compression", K::Word, 5)
            .echoedAsKey()
            .prefs("Compression"),
        n("Output", "PNG Interlaced", C(output.pngInterlaced), 0, R::Constant, "png")
            .cli("--png-interlaced", K::Switch, 6)
            .stores(1)
            .echoedAsKey()
            .prefs("Interlaced"),
        bpp("PPM BPP", C(output.ppmBpp), "ppm"),
        bpp("PSD BPP", C(output.psdBpp), "psd"),
        bpp("TGA BPP", C(output.tgaBpp), "tga"),
        n("Output", "TGA Compression", C(output.tgaCompression), 0, R::Constant, "tga")
            .coded(W::TgaCompression)
            .cli("--tga-compression", K::Word, 5)
            .echoedAsKey()
            .prefs("Compression"),
        bpp("TIFF BPP", C(output.tiffBpp), "tiff"),
        n("Output", "TIFF Compression", C(output.tiffCompression), 0, R::Constant, "tiff")
            .coded(W::TiffCompression)
            .cli("--tiff-compression", K::Word, 5)
            .echoedAsKey()
            .prefs("Compression"),
        n("Output", "TIFF Color Model", C(output.tiffColorModel), 0, R::Constant, "tiff")
            .coded(W::ColourModel)
            .cli("--tiff-color-model", K::Word, 6)
            .echoedAsKey()
            .prefs("Color Model"),
        bpp("WBMP BPP", C(output.wbmpBpp), "wbmp"),
        bpp("WEBP BPP", C(output.webpBpp), "webp"),
        bpp("XPM BPP", C(output.xpmBpp), "xpm"),

        n("Transform", "Do Image Rotation", C(transform.doImageRotation), 0)
            .prefs("Image Rotation"),
        n("Transform", "Image Rotation Type", C(transform.imageRotationType), 0)
            .coded(W::RotationType)
            .cli("--rotation-type", K::Word, 8)
            .echoedAsKey()
            .prefs("Rotation Type"),
        n("Transform", "Image Rotation", C(transform.imageRotation), 0)
            .ranged(-360, 360)
            .cli("--rotation", K::Integer, 7)
            .also(C(transform.doImageRotation), 1)
            .echoedAsKey()
            .prefs("Rotation Angle", 0, 360),
        t("Transform", "Image Rotation Back Color", C(transform.imageRotationBackColor), "000000",
          true)
            .cli("--rotation-back-color", K::Text, 8)
            .joined()
            .echoedAsKey()
            .prefs("Background Color"),
        n("Transform", "Do Image Resize", C(transform.doImageResize), 0).prefs("Image Resize"),
        // A width or height of 0 is refused as well when resizing.
        n("Transform", "Image Width", C(transform.imageWidth), 0)
            .ranged(0, kSide)
            .cli("--width", K::Integer, 8)
            .also(C(transform.doImageResize), 1)
            .echoed("Width: ")
            .prefs("Image Width"),
        n("Transform", "Image Width Unit", C(transform.imageWidthUnit), 0)
            .coded(W::Unit)
            .cli("--width-unit", K::Word, 9),
        n("Transform", "Image Height", C(transform.imageHeight), 0)
            .ranged(0, kSide)
            .cli("--height", K::Integer, 8)
            .also(C(transform.doImageResize), 1)
            .echoed("Height: ")
            .prefs("Image Height"),
        n("Transform", "Image Height Unit", C(transform.imageHeightUnit), 0)
            .coded(W::Unit)
            .cli("--height-unit", K::Word, 9),
        n("Transform", "Keep Aspect Ratio", C(transform.keepAspectRatio), 1, R::KeepAspectRatio)
            .cli("--keep-aspect-ratio", K::Switch, 10)
            .stores(1)
            .echoedAsKey()
            .prefs("Keep Aspect Ratio"),
        n("Transform", "Image Resize Type", C(transform.imageResizeType), 0)
            .coded(W::ResizeType)
            .cli("--resize-type", K::Word, 10)
            .echoedAsKey()
            .prefs("Resize Type"),
        n("Transform", "Image Resize Algorithm", C(transform.imageResizeAlgorithm), 3)
            .coded(W::ResizeAlgorithm)
            .cli("--resize-algorithm", K::Word, 10)
            .echoedAsKey()
            .prefs("Resize Algorithm"),
        n("Transform", "Do Image Flip Horizontal", C(transform.doImageFlipHorizontal), 0)
            .cli("--flip-horizontal", K::Switch, 10)
            .stores(1)
            .echoed("Flip Horizontal: ")
            .prefs("Image Flip Horizontal"),
        n("Transform", "Do Image Flip Vertical", C(transform.doImageFlipVertical), 0)
            .cli("--flip-vertical", K::Switch, 10)
            .stores(1)
            .echoed("Flip Vertical: ")
            .prefs("Image Flip Vertical"),

        n("Adjustment", "Do Image Color Correction", C(adjustment.doImageColorCorrection), 0),
        n("Adjustment", "Image Brightness", C(adjustment.imageBrightness), 0)
            .ranged(-100, 100, O::Refused)
            .cli("--brightness", K::Integer, 11)
            .also(C(adjustment.doImageColorCorrection), 1)
            .echoed("Brightness: ")
            .prefs("Image Brightness", -100, 100, 100),
        n("Adjustment", "Image Contrast", C(adjustment.imageContrast), 0)
            .ranged(-100, 100, O::Refused)
            .cli("--contrast", K::Integer, 11)
            .also(C(adjustment.doImageColorCorrection), 1)
            .echoed("Contrast: ")
            .prefs("Image Contrast", -100, 100, 100),
        n("Adjustment", "Image Gamma", C(adjustment.imageGamma), 1.0)
            .ranged(0.01, 9.99, O::Refused)
            .cli("--gamma", K::Decimal, 11)
            .also(C(adjustment.doImageColorCorrection), 1)
            .echoed("Gamma: ")
            .prefs("Image Gamma", 1, 999, 0, 100),
        n("Adjustment", "Image Invert", C(adjustment.imageInvert), 0)
            .cli("--invert", K::Switch, 11)
            .also(C(adjustment.doImageColorCorrection), 1)
            .stores(1)
            .echoed("Invert: ")
            .prefs("Image Invert"),
        n("Adjustment", "Do Image Greyscale", C(adjustment.doImageGreyscale), 0)
            .cli("--greyscale", K::Switch, 11)
            .stores(1)
            .echoed("Greyscale: ")
            .prefs("Image Greyscale"),
        n("Adjustment", "Do Image Threshold", C(adjustment.doImageThreshold), 0)
            .prefs("Image Threshold"),
        n("Adjustment", "Image Threshold", C(adjustment.imageThreshold), 0)
            .ranged(0, 255)
            .cli("--threshold", K::Integer, 11)
            .also(C(adjustment.doImageThreshold), 1)
            .echoedAsKey()
            .prefs("Threshold Level", 0, 255),

        n("Frame", "Do Frame", C(frame.doFrame), 0)
            .coded(W::FrameKind)
            .echoed("Frame: ")
            .prefs("Frame Type"),
        n("Frame", "Solid Left", C(frame.solidLeft), 0)
            .ranged(0, kSide)
            .cli("--fr-solid-left", K::Integer, 12)
            .also(C(frame.doFrame), 1)
            .echoed("Frame left: ")
            .prefs("Left"),
        n("Frame", "Solid Right", C(frame.solidRight), 0)
            .ranged(0, kSide)
            .cli("--fr-solid-right", K::Integer, 12)
            .also(C(frame.doFrame), 1)
            .echoed("Frame right: ")
            .prefs("Right"),
        n("Frame", "Solid Top", C(frame.solidTop), 0)
            .ranged(0, kSide)
            .cli("--fr-solid-top", K::Integer, 12)
            .also(C(frame.doFrame), 1)
            .echoed("Frame top: ")
            .prefs("Top"),
        n("Frame", "Solid Bottom", C(frame.solidBottom), 0)
            .ranged(0, kSide)
            .cli("--fr-solid-bottom", K::Integer, 12)
            .also(C(frame.doFrame), 1)
            .echoed("Frame bottom: ")
            .prefs("Bottom"),
        t("Frame", "Solid Left Color", C(frame.solidLeftColor), "000000", true)
            .cli("--fr-solid-left-color", K::Text, 12)
            .joined()
            .echoed("Frame left color: ")
            .prefs("Left Color"),
        t("Frame", "Solid Right Color", C(frame.solidRightColor), "000000", true)
            .cli("--fr-solid-right-color", K::Text, 12)
            .joined()
            .echoed("Frame right color: ")
            .prefs("Right Color"),
        t("Frame", "Solid Top Color", C(frame.solidTopColor), "000000", true)
            .cli("--fr-solid-top-color", K::Text, 12)
            .joined()
            .echoed("Frame top color: ")
            .prefs("Top Color"),
        t("Frame", "Solid Bottom Color", C(frame.solidBottomColor), "000000", true)
            .cli("--fr-solid-bottom-color", K::Text, 12)
            .joined()
            .echoed("Frame bottom color: ")
            .prefs("Bottom Color"),
        // Profiles written for earlier releases carry the opacity under the
        // watermark's key.
        n("Frame", "Solid Opacity", C(frame.solidOpacity), 255)
            .ranged(0, 255)
            .cli("--fr-solid-opacity", K::Integer, 12)
            .profileKey("--wm-solid-opacity")
            .echoed("Frame opacity: ")
            .prefs("Opacity", 1, 255),

        n("Watermark", "Do Watermark", C(watermark.doWatermark), 0)
            .coded(W::WatermarkKind)
            .echoed("Watermark: ")
            .prefs("Watermark Type"),
        t("Watermark", "Text", C(watermark.text), "\u00a9 2010-2026 Marvost", true)
            .cli("--wm-text", K::Text, 13)
            .joined()
            .also(C(watermark.doWatermark), 1)
            .echoed("Watermark text: ")
            .prefs("Text"),
        t("Watermark", "Fonts", C(watermark.fonts), "Arial,Tahoma,Verdana", true),
        t("Watermark", "Font", C(watermark.font), "Arial", true)
            .cli("--wm-font", K::Text, 13)
            .joined()
            .echoed("Watermark font: ")
            .prefs("Font"),
        // In points: 1000 points is a 1333-pixel line at 96 dpi, larger than
        // any useful watermark.
        n("Watermark", "Font Size", C(watermark.fontSize), 14)
            .ranged(1, 1000)
            .cli("--wm-font-size", K::Integer, 13)
            .echoed("Watermark font size: ")
            .prefs("Font Size"),
        n("Watermark", "Font Leading", C(watermark.fontLeading), 0)
            .ranged(-1000, 1000)
            .cli("--wm-font-leading", K::Integer, 13)
            .echoed("Watermark font leading: ")
            .prefs("Font Leading"),
        t("Watermark", "Font Colors", C(watermark.fontColors), kColourList, true),
        t("Watermark", "Font Color", C(watermark.fontColor), "FFFFFF", true)
            .cli("--wm-font-color", K::Text, 13)
            .joined()
            .echoed("Watermark font color: ")
            .prefs("Font Color"),
        n("Watermark", "Font Style", C(watermark.fontStyle), 0)
            .coded(W::FontStyle)
            .cli("--wm-font-style", K::Word, 13)
            .echoed("Watermark font style: ")
            .prefs("Font Style"),
        n("Watermark", "Font Effect", C(watermark.fontEffect), 0)
            .coded(W::FontEffect)
            .cli("--wm-font-effect", K::Word, 13)
            .echoed("Watermark font effect: ")
            .prefs("Font Effect"),
        n("Watermark", "Text Antialiasing", C(watermark.textAntialiasing), 0)
            .cli("--wm-text-antialiasing", K::Switch, 13)
            .stores(1)
            .echoed("Watermark text antialiasing: ")
            .prefs("Antialiasing"),
        n("Watermark", "Text Alignment", C(watermark.textAlignment), 0)
            .coded(W::Alignment)
            .cli("--wm-text-alignment", K::Word, 13)
            .echoed("Watermark text alignment: ")
            .prefs("Text Alignment"),
        // Twice the padding is added to the layer, which cairo caps at 32767.
        n("Watermark", "Text Padding", C(watermark.textPadding), 0)
            .ranged(0, 1000)
            .cli("--wm-text-padding", K::Integer, 13)
            .echoed("Watermark text padding: ")
            .prefs("Text Padding"),
        n("Watermark", "Text Opacity", C(watermark.textOpacity), 255)
            .ranged(0, 255)
            .cli("--wm-text-opacity", K::Integer, 13)
            .echoed("Watermark text opacity: ")
            .prefs("Text Opacity", 1, 255),
        t("Watermark", "Back Colors", C(watermark.backColors), kColourList, true),
        t("Watermark", "Back Color", C(watermark.backColor), "000000", true)
            .cli("--wm-back-color", K::Text, 13)
            .joined()
            .echoed("Watermark background color: ")
            .prefs("Background Color"),
        n("Watermark", "Back Opacity", C(watermark.backOpacity), 1)
            .ranged(0, 255)
            .cli("--wm-back-opacity", K::Integer, 13)
            .echoed("Watermark background opacity: ")
            .prefs("Background Opacity", 1, 255),
    };
    // The text placement's seven rows come right after the text rows and before the image rows, so
    // the Watermark group stays contiguous. Their keys run from "Text Boundary" to "Text Scale".
    Append(table, PlacementRows<&WatermarkSettings::textPlacement>("Text", "--wm-text"));
    // The image rows. Giving --wm-image sets Do Watermark to 2, where --wm-text sets it to 1.
    Append(table, {
                      t("Watermark", "Image", C(watermark.image), "", true)
                          .cli("--wm-image", K::Text, 13)
                          .joined()
                          .also(C(watermark.doWatermark), 2)
                          .echoed("Watermark image: ")
                          .prefs("Image"),
                      n("Watermark", "Image Greyscale", C(watermark.imageGreyscale), 0)
                          .cli("--wm-image-greyscale", K::Switch, 13)
                          .stores(1)
                          .echoed("Watermark greyscale: ")
                          .prefs("Image Greyscale"),
                      n("Watermark", "Image Opacity", C(watermark.imageOpacity), 255)
                          .ranged(0, 255)
                          .cli("--wm-image-opacity", K::Integer, 13)
                          .echoed("Watermark opacity: ")
                          .prefs("Opacity", 1, 255),
                  });
    // Keys run from "Image Boundary" to "Image Scale", with options from --wm-image-boundary on,
    // all distinct from --wm-image itself.
    Append(table, PlacementRows<&WatermarkSettings::imagePlacement>("Image", "--wm-image"));
    // Keep Subfolders is set through --no-subfolders, which stores 0, the opposite of its default
    // 1. The File and Privacy rows are interface fields with no option, echo or preferences label.
    Append(table,
           {
               t("Advanced", "Filename Mask", C(advanced.filenameMask), "%filename%.%ext%", true)
                   .cli("--filename-mask", K::Text, 14)
                   .joined()
                   .echoedAsKey()
                   .prefs("Filename Mask"),
               n("Advanced", "File Timestamp", C(advanced.fileTimestamp), 0)
                   .coded(W::Timestamp)
                   .cli("--file-timestamp", K::Word, 14)
                   .echoedAsKey()
                   .prefs("File Timestamp"),
               n("Advanced", "Custom Timestamp", C(advanced.customTimestamp), 0, R::Now)
                   .cli("--file-timestamp-custom", K::Integer, 14)
                   .echoedAsKey()
                   .prefs("Custom Timestamp"),
               n("Advanced", "Out Folders History", C(advanced.outFoldersHistory), 1)
                   .coded(W::FolderHistory)
                   .prefs("Out Folders History"),
               n("Advanced", "Out Folders Number", C(advanced.outFoldersNumber), 5)
                   .prefs("Out Folders Number", 1, 50),
               n("Advanced", "Keep Subfolders", C(advanced.keepSubfolders), 1)
                   .cli("--no-subfolders", K::Switch, 14)
                   .stores(0)
                   .echoedAsKey()
                   .prefs("Keep Subfolders"),

               t("File", "Recent Out Folders", U(recentOutFolders), ""),
               t("File", "Recent Files", U(recentFiles), ""),
               t("File", "Last Folder", U(lastFolder), ""),
               n("Privacy", "Clean Recent Files", U(cleanRecentFiles), 0),
           });
    // SettingsTable keeps the only copy in a static that is never changed afterwards, so pointers
    // to rows and to their keys stay valid for the program's life.
    return table;
}

#undef C
#undef U

} // namespace

const std::vector<SettingDescriptor>& SettingsTable() {
    // Built on the first call. SettingRanges and the lookups below all go through this, so none of
    // them can see a half-built table.
    static const std::vector<SettingDescriptor> table = BuildTable();
    return table;
}

// A linear scan comparing group and key exactly, case included; ("Output", "JPG BPP") finds the
// row made by bpp. The first match wins, and nullptr means none matched.
const SettingDescriptor* FindSetting(const std::string& group, const std::string& key) {
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (group == setting.group && key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}

namespace {

const void* AddressOf(const FieldPointer& field) {
    // Yields the field's address whatever its type in the variant, so fields of different types
    // can be compared as plain addresses.
    return std::visit([](auto* pointer) -> const void* { return pointer; }, field);
}

} // namespace

// Resolves every row's field in records and returns the row whose field starts at exactly this
// address. An address inside a field, or of a field in another record, matches nothing.
const SettingDescriptor* SettingAt(const Settings& records, const void* field) {
    // The locators hand out writable fields; this only compares addresses.
    auto& readable = const_cast<Settings&>(records);
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (AddressOf(FieldIn(setting, readable)) == field) {
            return &setting;
        }
    }
    return nullptr;
}

const SettingDescriptor* SettingAt(const ConversionSettings& records, const void* field) {
    auto& readable = const_cast<ConversionSettings&>(records);
    for (const SettingDescriptor& setting : SettingsTable()) {
        // The same search over a conversion record alone; interface rows give no field and are
        // skipped.
        if (std::optional<FieldPointer> found = FieldIn(setting, readable);
            found && AddressOf(*found) == field) {
            return &setting;
        }
    }
    return nullptr;
}

// Resolves the locator against one static default-constructed record, then finds the row whose
// field has the same address there. A locator built anywhere maps to its row by which member it
// names. The probe's values are never read, only its member addresses.
const SettingDescriptor* SettingOf(const FieldLocator& locator) {
    static Settings probe;
    return SettingAt(probe, AddressOf(locator.locate(&probe.conversion, &probe.interface)));
}

// Upper-cases ASCII letters only and keeps every other character, so "j2k" gives "J2K BPP". An
// unknown format gives nullptr.
const SettingDescriptor* BitDepthSetting(const std::string& format) {
    std::string key;
    for (char c : format) {
        key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return FindSetting("Output", key + " BPP");
}

// Both records are passed, so interface rows resolve here as well; the result always holds a
// field.
FieldPointer FieldIn(const SettingDescriptor& setting, Settings& records) {
    return setting.field.locate(&records.conversion, &records.interface);
}

std::optional<FieldPointer> FieldIn(const SettingDescriptor& setting,
                                    ConversionSettings& conversion) {
    // An interface field cannot be reached without the interface record. nullopt tells callers
    // such as NumberIn and SettingAt to skip the row.
    if (setting.field.interface) {
        return std::nullopt;
    }
    // Passing nullptr is fine here, because conversion locators never use their interface
    // argument.
    return setting.field.locate(&conversion, nullptr);
}

} // namespace zd
