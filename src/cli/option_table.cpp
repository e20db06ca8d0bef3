#include "cli/option_table.h"

#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/setting_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace zd {

namespace {

constexpr ValueWord kDdsLoad[] = {{"AUTO", 0}, {"BGRA", 1}, {"RGBA", 2}};
constexpr ValueWord kRawLoad[] = {{"AUTO", 0}, {"8", 1},    {"16", 2},
                                  {"24", 3},   {"48HS", 4}, {"48", 5}};
constexpr ValueWord kFrameSelection[] = {{"ALL", kAllFrames},
                                         {"FIRST", kFirstFrame},
                                         {"MIDDLE", kMiddleFrame},
                                         {"LAST", kLastFrame},
                                         {"RANDOM", kRandomFrame}};
constexpr ValueWord kToneMapping[] = {{"NONE", 0}, {"LINEAR", 1}, {"AL", 2}, {"DRR", 3}, {"GD", 4}};
// One list for five formats: each word carries the number its own format's
// setting uses, so the same number means different methods per format.
constexpr ValueWord kCompression[] = {
    {"NONE", 0},      {"RLE", 1},      {"ZIP", 1},     {"PIZ", 2},          {"PXR24", 3},
    {"B44", 4},       {"ZLIB1", 1},    {"ZLIB6", 2},   {"ZLIB9", 3},        {"CCITTFAX3", 1},
    {"CCITTFAX4", 2}, {"PACKBITS", 3}, {"DEFLATE", 4}, {"ADOBEDEFLATE", 5}, {"LZW", 6},
    {"JPEG", 7},      {"LOGLUV", 8}};
constexpr ValueWord kColourTable[] = {{"AUTO", 0}, {"EXACT", 1}};
constexpr ValueWord kColourModel[] = {{"RGB", 0}, {"CMYK", 1}, {"LAB", 2}};
constexpr ValueWord kChroma[] = {
    {"NONE", kChromaNone}, {"LOW", kChromaLow}, {"MEDIUM", kChromaMedium}, {"HIGH", kChromaHigh}};
constexpr ValueWord kJpegMode[] = {{"STANDARD", kJpegStandard},
                                   {"SIMPLE", kJpegSimple},
                                   {"OPTIMIZED", kJpegOptimized},
                                   {"PROGRESSIVE", kJpegProgressive}};
constexpr ValueWord kRotationType[] = {{"SIMPLE", kSimpleRotation},
                                       {"ADVANCED", kAdvancedRotation}};
constexpr ValueWord kUnit[] = {{"PIXELS", kPixels}, {"PERCENT", kPercent}};
constexpr ValueWord kResizeType[] = {{"ALLIMAGES", kAllImages}, {"LARGEIMAGES", kLargeImages}};
constexpr ValueWord kResizeAlgorithm[] = {
    {"BOX", kBox},         {"BILINEAR", kBilinear},     {"BSPLINE", kBSpline},
    {"BICUBIC", kBicubic}, {"CATMULLROM", kCatmullRom}, {"LANCZOS", kLanczos}};
constexpr ValueWord kFrameKind[] = {{"NONE", kNoFrame}, {"SOLID", kSolidFrame}};
constexpr ValueWord kWatermarkKind[] = {
    {"NONE", kNoWatermark}, {"TEXT", kTextWatermark}, {"IMAGE", kImageWatermark}};
constexpr ValueWord kFontStyle[] = {
    {"REGULAR", kRegular}, {"BOLD", kBold}, {"ITALIC", kItalic}, {"BOLDITALIC", kBoldItalic}};
// The word is spelled with the final T; scripts already pass it that way.
constexpr ValueWord kFontEffect[] = {
    {"NONE", kNoEffect}, {"UNDERLINE", kUnderline}, {"STRIKETHROUGHT", kStrikeout}};
constexpr ValueWord kAlignment[] = {
    {"LEFT", kAlignLeft}, {"CENTER", kAlignCenter}, {"RIGHT", kAlignRight}};
constexpr ValueWord kBoundary[] = {{"IMAGE", kInsideImage}, {"FRAME", kInsideFrame}};
constexpr ValueWord kPosition[] = {
    {"TOPLEFT", kTopLeft},       {"TOPCENTER", kTopCenter},       {"TOPRIGHT", kTopRight},
    {"MIDDLELEFT", kMiddleLeft}, {"MIDDLECENTER", kMiddleCenter}, {"MIDDLERIGHT", kMiddleRight},
    {"BOTTOMLEFT", kBottomLeft}, {"BOTTOMCENTER", kBottomCenter}, {"BOTTOMRIGHT", kBottomRight}};
constexpr ValueWord kSizeMode[] = {{"FIXED", kFixedSize}};
constexpr ValueWord kTimestamp[] = {
    {"CURRENT", kCurrentTime}, {"ORIGINAL", kOriginalTime}, {"CUSTOM", kCustomTime}};

// Builds one row; the chained calls keep each option on one line of the table.
class Row {
public:
    Row(const char* name, ValueKind kind) {
        option_.name = ToUpperAscii(name);
        option_.profileKey = option_.name;
        option_.kind = kind;
    }
    Row& to(const char* group, const char* key) {
        option_.target = FindSetting(group, key);
        return *this;
    }
    Row& also(const char* group, const char* key, int32_t value) {
        option_.fixed.push_back({FindSetting(group, key), value});
        return *this;
    }
    Row& words(WordList list) {
        option_.words = list;
        return *this;
    }
    Row& job(JobOption job) {
        option_.job = job;
        return *this;
    }
    Row& shortForm(const char* name) {
        option_.shortName = ToUpperAscii(name);
        return *this;
    }
    Row& joined() {
        option_.joinsQuotes = true;
        return *this;
    }
    Row& commandLineOnly() {
        option_.profileKey.clear();
        return *this;
    }
    Row& profileKey(const char* key) {
        option_.profileKey = ToUpperAscii(key);
        return *this;
    }
    operator CliOption() const { return option_; }

private:
    CliOption option_;
};

std::vector<CliOption> BuildTable() {
    using K = ValueKind;
    using W = WordList;
    using J = JobOption;
    auto sw = [](const char* name) { return Row(name, K::Switch); };
    auto integer = [](const char* name, const char* group, const char* key) {
        return std::move(Row(name, K::Integer).to(group, key));
    };
    auto text = [](const char* name, const char* group, const char* key) {
        return std::move(Row(name, K::Text).to(group, key));
    };
    auto word = [](const char* name, W list, const char* group, const char* key) {
        return std::move(Row(name, K::Word).words(list).to(group, key));
    };
    const char* T = "Transform";
    const char* A = "Adjustment";
    const char* F = "Frame";
    const char* M = "Watermark";

    std::vector<CliOption> table = {
        Row("--input", K::Text).job(J::Input).shortForm("-i").joined().commandLineOnly(),
        Row("--output", K::Text).job(J::Output).shortForm("-o").joined().commandLineOnly(),
        // An extension never holds blanks: its quotes are dropped, nothing joined.
        Row("--conversion", K::Text).job(J::Conversion).shortForm("-c").commandLineOnly(),
        Row("--profile", K::Text).job(J::Profile).joined().commandLineOnly(),
        sw("--debug").job(J::Debug).shortForm("-d").commandLineOnly(),
        sw("--quiet").job(J::Quiet).shortForm("-q").commandLineOnly(),
        sw("--pause").job(J::Pause).shortForm("-p").commandLineOnly(),
        Row("--threads", K::Integer).job(J::Threads),
        Row("--report", K::Text).job(J::Report).joined(),
        Row("--files-from", K::Text).job(J::FilesFrom).joined().commandLineOnly(),
        sw("--null").job(J::Null),
        Row("--shard", K::Text).job(J::Shard),
        sw("--skip-existing").job(J::SkipExisting),
        Row("--max-megapixels", K::Integer).job(J::MaxMegapixels),

        word("--dds-load-as", W::DdsLoad, "Input", "DDS Load As"),
        word("--gif-frame-loading", W::FrameSelection, "Input", "GIF Frame Loading"),
        word("--ico-frame-loading", W::FrameSelection, "Input", "ICO Frame Loading"),
        word("--tiff-frame-loading", W::FrameSelection, "Input", "TIFF Frame Loading"),
        word("--raw-load-as", W::RawLoad, "Input", "RAW Load As"),
        integer("--raw-header-size", "Input", "RAW Header Size"),
        integer("--raw-width", "Input", "RAW Image Width"),
        integer("--raw-height", "Input", "RAW Image Height"),
        word("--raw-tone-mapping", W::ToneMapping, "Input", "RAW Tone Mapping"),
    };

    // One bit-depth option per output format: --jpg-bpp sets Output/JPG BPP.
    for (std::string_view ext : OutputExtensions()) {
        std::string name = "--" + std::string(ext) + "-bpp";
        std::string key = ToUpperAscii(ext) + " BPP";
        table.push_back(integer(name.c_str(), "Output", key.c_str()));
    }

    std::vector<CliOption> rest = {
        word("--bmp-compression", W::Compression, "Output", "BMP Compression"),
        word("--exr-compression", W::Compression, "Output", "EXR Compression"),
        word("--png-compression", W::Compression, "Output", "PNG Compression"),
        word("--tga-compression", W::Compression, "Output", "TGA Compression"),
        word("--tiff-compression", W::Compression, "Output", "TIFF Compression"),
        word("--bmp-color-table", W::ColourTable, "Output", "BMP Color Table"),
        integer("--jpg-quality", "Output", "JPG Quality"),
        word("--jpg-chroma", W::Chroma, "Output", "JPG Chroma"),
        word("--jpg-save-as", W::JpegMode, "Output", "JPG Save As"),
        sw("--png-interlaced").also("Output", "PNG Interlaced", 1),
        word("--tiff-color-model", W::ColourModel, "Output", "TIFF Color Model"),

        integer("--rotation", T, "Image Rotation").also(T, "Do Image Rotation", 1),
        word("--rotation-type", W::RotationType, T, "Image Rotation Type"),
        text("--rotation-back-color", T, "Image Rotation Back Color").joined(),
        integer("--width", T, "Image Width").also(T, "Do Image Resize", 1),
        integer("--height", T, "Image Height").also(T, "Do Image Resize", 1),
        word("--width-unit", W::Unit, T, "Image Width Unit"),
        word("--height-unit", W::Unit, T, "Image Height Unit"),
        sw("--keep-aspect-ratio").also(T, "Keep Aspect Ratio", 1),
        word("--resize-type", W::ResizeType, T, "Image Resize Type"),
        word("--resize-algorithm", W::ResizeAlgorithm, T, "Image Resize Algorithm"),
        sw("--flip-horizontal").also(T, "Do Image Flip Horizontal", 1),
        sw("--flip-vertical").also(T, "Do Image Flip Vertical", 1),

        integer("--brightness", A, "Image Brightness").also(A, "Do Image Color Correction", 1),
        integer("--contrast", A, "Image Contrast").also(A, "Do Image Color Correction", 1),
        Row("--gamma", K::Decimal).to(A, "Image Gamma").also(A, "Do Image Color Correction", 1),
        sw("--invert").also(A, "Do Image Color Correction", 1).also(A, "Image Invert", 1),
        sw("--greyscale").also(A, "Do Image Greyscale", 1),
        integer("--threshold", A, "Image Threshold").also(A, "Do Image Threshold", 1),

        integer("--fr-solid-left", F, "Solid Left").also(F, "Do Frame", 1),
        integer("--fr-solid-right", F, "Solid Right").also(F, "Do Frame", 1),
        integer("--fr-solid-top", F, "Solid Top").also(F, "Do Frame", 1),
        integer("--fr-solid-bottom", F, "Solid Bottom").also(F, "Do Frame", 1),
        text("--fr-solid-left-color", F, "Solid Left Color").joined(),
        text("--fr-solid-right-color", F, "Solid Right Color").joined(),
        text("--fr-solid-top-color", F, "Solid Top Color").joined(),
        text("--fr-solid-bottom-color", F, "Solid Bottom Color").joined(),
        // Profiles written for earlier releases carry the opacity under this key.
        integer("--fr-solid-opacity", F, "Solid Opacity").profileKey("--wm-solid-opacity"),

        text("--wm-text", M, "Text").joined().also(M, "Do Watermark", 1),
        text("--wm-font", M, "Font").joined(),
        integer("--wm-font-size", M, "Font Size"),
        integer("--wm-font-leading", M, "Font Leading"),
        text("--wm-font-color", M, "Font Color").joined(),
        word("--wm-font-style", W::FontStyle, M, "Font Style"),
        word("--wm-font-effect", W::FontEffect, M, "Font Effect"),
        sw("--wm-text-antialiasing").also(M, "Text Antialiasing", 1),
        word("--wm-text-alignment", W::Alignment, M, "Text Alignment"),
        integer("--wm-text-padding", M, "Text Padding"),
        integer("--wm-text-opacity", M, "Text Opacity"),
        text("--wm-back-color", M, "Back Color").joined(),
        integer("--wm-back-opacity", M, "Back Opacity"),
        word("--wm-text-boundary", W::Boundary, M, "Text Boundary"),
        word("--wm-text-position", W::Position, M, "Text Position"),
        integer("--wm-text-x-offset", M, "Text X Offset"),
        integer("--wm-text-y-offset", M, "Text Y Offset"),
        integer("--wm-text-rotation", M, "Text Rotation"),
        word("--wm-text-size", W::SizeMode, M, "Text Size"),
        text("--wm-image", M, "Image").joined().also(M, "Do Watermark", 2),
        sw("--wm-image-greyscale").also(M, "Image Greyscale", 1),
        integer("--wm-image-opacity", M, "Image Opacity"),
        word("--wm-image-boundary", W::Boundary, M, "Image Boundary"),
        word("--wm-image-position", W::Position, M, "Image Position"),
        integer("--wm-image-x-offset", M, "Image X Offset"),
        integer("--wm-image-y-offset", M, "Image Y Offset"),
        integer("--wm-image-rotation", M, "Image Rotation"),
        word("--wm-image-size", W::SizeMode, M, "Image Size"),

        text("--filename-mask", "Advanced", "Filename Mask").joined(),
        word("--file-timestamp", W::Timestamp, "Advanced", "File Timestamp"),
        integer("--file-timestamp-custom", "Advanced", "Custom Timestamp"),
        sw("--no-subfolders").also("Advanced", "Keep Subfolders", 0),
    };
    for (CliOption& option : rest) {
        table.push_back(std::move(option));
    }
    return table;
}

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

int DigitValue(char c, int base) {
    int value = base; // not a digit
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Decimal values always use "." whatever locale the desktop set.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

std::span<const ValueWord> WordsOf(WordList list) {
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
    case WordList::Compression:
        return kCompression;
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
    }
    return {};
}

int32_t WordToCode(std::string_view word, WordList list) {
    word = TrimBlanks(word);
    for (const ValueWord& entry : WordsOf(list)) {
        if (EqualsIgnoreCase(word, entry.word)) {
            return entry.code;
        }
    }
    return 0;
}

bool IsKnownWord(std::string_view word, WordList list) {
    word = TrimBlanks(word);
    for (const ValueWord& entry : WordsOf(list)) {
        if (EqualsIgnoreCase(word, entry.word)) {
            return true;
        }
    }
    return false;
}

std::string ClosestWord(std::string_view word, WordList list) {
    std::vector<std::string_view> words;
    for (const ValueWord& entry : WordsOf(list)) {
        words.push_back(entry.word);
    }
    return ToLowerAscii(ClosestOf(ToUpperAscii(TrimBlanks(word)), words));
}

std::string CodeToWord(WordList list, int32_t code) {
    for (const ValueWord& entry : WordsOf(list)) {
        if (entry.code == code) {
            return ToLowerAscii(entry.word);
        }
    }
    return {};
}

const std::vector<CliOption>& OptionTable() {
    static const std::vector<CliOption> table = BuildTable();
    return table;
}

const CliOption* FindCommandLineOption(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    for (const CliOption& option : OptionTable()) {
        if (name == option.name || name == option.shortName) {
            return &option;
        }
    }
    return nullptr;
}

const CliOption* FindProfileOption(std::string_view key) {
    if (key.empty()) {
        return nullptr;
    }
    for (const CliOption& option : OptionTable()) {
        if (!option.profileKey.empty() && EqualsIgnoreCase(key, option.profileKey)) {
            return &option;
        }
    }
    return nullptr;
}

std::string ClosestOptionName(std::string_view name) {
    std::vector<std::string_view> names;
    for (const CliOption& option : OptionTable()) {
        names.push_back(option.name);
    }
    return ToLowerAscii(ClosestOf(name, names));
}

int32_t ReadIntegerValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    // The magnitude saturates just past the 32-bit range, so long digit runs
    // cannot overflow while they are read.
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i], base);
        if (digit < 0) {
            break;
        }
        magnitude = std::min(magnitude * base + digit, kLimit);
    }
    if (negative) {
        return static_cast<int32_t>(-magnitude);
    }
    return static_cast<int32_t>(std::min(magnitude, kLimit - 1));
}

float ReadDecimalValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i])) {
        ++i;
    }
    const size_t start = i;
    auto skipDigits = [&] {
        size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = skipDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += skipDigits();
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only when digits follow it: "1e" reads as 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (skipDigits() == 0) {
            i = mark;
        }
    }
    // Only the checked prefix reaches strtod, so it cannot pick up "inf",
    // "nan" or hexadecimal floats.
    std::string number(text.substr(start, i - start));
    double value = strtod_l(number.c_str(), nullptr, CLocale());
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        return value < 0 ? -kInfinity : kInfinity;
    }
    return static_cast<float>(value);
}

} // namespace zd
