/*
 * Builds, once, the option table that every lookup walks. The job options are written out through
 * the Row builder, then each settings-table row that declares an option is turned into one, in the
 * order of its place. Lookups scan the table front to back and return the first match: by long or
 * short name for the command line, by profile key for profiles. Beside the table sit helpers that
 * turn value words into codes and back, suggest near words, and read integer and decimal values
 * whatever the locale.
 */
#include "cli/option_table.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace zd {

namespace {

// Builds one job option; the chained calls keep each option on one line.
class Row {
public:
    // The upper-cased long name doubles as the profile key, so a profile can set each row until
    // commandLineOnly clears the key.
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
    // When the spec's profileKey text is empty, the option name is the profile key; either way the
    // key is upper-cased like the name.
    option.profileKey = ToUpperAscii(*spec.profileKey ? spec.profileKey : spec.name.c_str());
    option.kind = spec.kind;
    option.words = spec.kind == ValueKind::Word ? ConsoleList(setting.words) : WordList::None;
    // Switches get no target, so ApplyOptionValue stores nothing of their own and only their fixed
    // values take effect.
    option.target = spec.kind == ValueKind::Switch ? nullptr : &setting;
    // Each fixed field is resolved to its settings row here, once; ApplyOptionValue skips any
    // entry whose row is null.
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
    // Rows sharing a place keep their settings-table order, and the job options already in the
    // table stay ahead of all of them.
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
    // Starting at base marks a non-digit, and a digit too high for the base fails the same check:
    // '2' in binary gives 2, which is not below 2, so -1 ends the read; 'c' gives 12 in
    // hexadecimal but -1 in decimal.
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

// The value of the list whose word is `word` (blanks around it and letter
// case ignored); nullptr when none is.
const CodedValue* FindWord(std::string_view word, WordList list) {
    word = TrimBlanks(word);
    // Entries without a word are skipped, and the first matching entry wins, so a repeated word
    // later in the list is never found.
    for (const CodedValue& value : ValuesOf(list)) {
        if (value.word && EqualsIgnoreCase(word, value.word)) {
            return &value;
        }
    }
    return nullptr;
}

// Decimal values always use "." whatever locale the desktop set.
locale_t CLocale() {
    // Created on the first call and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

int32_t WordToCode(std::string_view word, WordList list) {
    const CodedValue* value = FindWord(word, list);
    // An unknown word yields 0, the same as a word whose code is 0, so callers that must tell them
    // apart check IsKnownWord first.
    return value ? value->code : 0;
}

bool IsKnownWord(std::string_view word, WordList list) {
    return FindWord(word, list) != nullptr;
}

std::string ClosestWord(std::string_view word, WordList list) {
    std::vector<std::string_view> words;
    for (const CodedValue& value : ValuesOf(list)) {
        if (value.word) {
            words.push_back(value.word);
        }
    }
    // The trimmed, upper-cased word is compared with the list's words, and the pick comes back in
    // lower case.
    return ToLowerAscii(ClosestOf(ToUpperAscii(TrimBlanks(word)), words));
}

std::string CodeToWord(WordList list, int32_t code) {
    for (const CodedValue& value : ValuesOf(list)) {
        if (value.code == code && value.word) {
            return ToLowerAscii(value.word);
        }
    }
    return {};
}

const std::vector<CliOption>& OptionTable() {
    // Built on the first call; the pointers the lookups return point into this static vector.
    static const std::vector<CliOption> table = BuildTable();
    return table;
}

const CliOption* FindCommandLineOption(std::string_view name) {
    // Without this guard, an empty name would equal the empty shortName of an option such as
    // --profile.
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
        // Rows whose key commandLineOnly cleared are never matched.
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
    // For example, "-$1F" reads the sign, then base 16: 1, then 1*16+15 = 31, giving -31; "%102"
    // reads binary 1 then 0 for 2 and stops at the '2'.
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
    // Saturating at 2^31 lets the lowest value, -2147483648, come out exactly, while a positive
    // value is capped one lower, at 2147483647.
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
    // A lone sign or "." counts no digits and gives 0.
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only when digits follow it: "1e" reads as 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // mark keeps the place of the 'e'; when no digit follows, i goes back to it and the
        // exponent is left out of the number.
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
    // "1e40" fits a double but not a float, so it is made infinite here, with the sign of the
    // parsed value, before any cast.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        return value < 0 ? -kInfinity : kInfinity;
    }
    return static_cast<float>(value);
}

} // namespace zd
