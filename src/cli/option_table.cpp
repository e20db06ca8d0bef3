#include "cli/option_table.h"

#include "platform/text.h"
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

// Builds one job option; the chained calls keep each option on one line.
class Row {
public:
    Row(const char* name, ValueKind kind) {
        option_.name = ToUpperAscii(name);
        option_.profileKey = option_.name;
        option_.kind = kind;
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
    operator CliOption() const { return option_; }

private:
    CliOption option_;
};

// The option a settings row declares.
CliOption SettingOption(const SettingDescriptor& setting) {
    const OptionSpec& spec = *setting.option;
    CliOption option;
    option.name = ToUpperAscii(spec.name);
    option.profileKey = ToUpperAscii(*spec.profileKey ? spec.profileKey : spec.name.c_str());
    option.kind = spec.kind;
    option.words = spec.kind == ValueKind::Word ? setting.words : WordList::None;
    option.target = spec.kind == ValueKind::Switch ? nullptr : &setting;
    for (const FixedField& fixed : spec.fixed) {
        option.fixed.push_back({SettingOf(fixed.field), fixed.value});
    }
    option.joinsQuotes = spec.joinsQuotes;
    return option;
}

std::vector<CliOption> BuildTable() {
    using K = ValueKind;
    using J = JobOption;
    auto sw = [](const char* name) { return Row(name, K::Switch); };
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
        // A profile handed over must not turn a batch into a run that never ends.
        sw("--watch").job(J::Watch).commandLineOnly(),
        Row("--watch-poll", K::Integer).job(J::WatchPoll).commandLineOnly(),
    };

    std::vector<const SettingDescriptor*> settings;
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (setting.option) {
            settings.push_back(&setting);
        }
    }
    std::stable_sort(settings.begin(), settings.end(), [](const auto* a, const auto* b) {
        return a->option->place < b->option->place;
    });
    for (const SettingDescriptor* setting : settings) {
        table.push_back(SettingOption(*setting));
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
