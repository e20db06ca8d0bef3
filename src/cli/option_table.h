#pragma once

// The command-line options as data. Each option is one row: its names, the
// kind of value it takes, the word list of a word option, the setting its
// value goes to and the fixed values it stores beside it. The options of
// settings are made from the settings table's rows, so a setting's option is
// declared with the setting; the options that steer the job are listed here.
// The argument loop and the profile reader both walk this table.

#include "settings/settings_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// ValueKind is declared with the settings table, whose rows carry it; the
// value lists (WordList) in settings/setting_values.h. An option's list is
// the console's list of its setting (ConsoleList).

// The code of `word` (blanks around it ignored, letter case too); 0 when the
// list does not hold it.
int32_t WordToCode(std::string_view word, WordList list);
// The first word of the list with that code, in lower case; empty when none.
std::string CodeToWord(WordList list, int32_t code);
// Whether the list holds `word` (blanks around it and letter case ignored).
bool IsKnownWord(std::string_view word, WordList list);
// The word of the list nearest to a mistyped `word`, in lower case; empty
// when none is near.
std::string ClosestWord(std::string_view word, WordList list);

// Options that steer the job instead of a setting. Their values go to
// RunState or to the parse result, not to ConversionSettings.
enum class JobOption : uint8_t {
    None, // the value goes to the row's setting
    Input,
    Output,
    Conversion,
    Profile,
    Debug,
    Quiet,
    Pause,
    Threads,       // number of conversion workers; 0 leaves the choice to the run
    MaxMegapixels, // the pixel budget of every image, in millions
    // For scripts and batches; they add nothing to standard output.
    Report,       // a JSON line per file into a file
    FilesFrom,    // input paths from a file or standard input (an input option)
    Null,         // those paths end in NUL bytes
    Shard,        // convert one part of the list: K/N
    SkipExisting, // leave files whose outputs are up to date
    Watch,        // go on converting what arrives in the input folder
    WatchPoll,    // the same, looking every N seconds instead of being told
};

// A value an option stores in addition to its own, such as
// Transform/Do Image Resize = 1 for --width.
struct FixedValue {
    const SettingDescriptor* setting;
    int32_t value;
};

struct CliOption {
    std::string name;       // long form in upper case, "--JPG-QUALITY"
    std::string shortName;  // "-I", or empty
    std::string profileKey; // upper-case key in a profile's "CLI" group; empty: not settable there
    ValueKind kind = ValueKind::Switch;
    WordList words = WordList::None;
    JobOption job = JobOption::None;
    const SettingDescriptor* target = nullptr; // where the value goes (setting options)
    std::vector<FixedValue> fixed;
    // A value starting with a double quote takes in the following arguments
    // up to the closing quote (paths and texts that hold blanks).
    bool joinsQuotes = false;
};

// Every option: the job options first, then the setting options in the
// order of their rows' places.
const std::vector<CliOption>& OptionTable();

// The option an upper-cased command-line name (optionName) stands for: its
// long form or, for -i, -o, -c, -d, -q and -p, its short form. nullptr when
// none matches.
const CliOption* FindCommandLineOption(std::string_view name);
// The option a key of a profile's "CLI" group sets (letter case ignored);
// nullptr for unknown keys and for the options a profile cannot set.
const CliOption* FindProfileOption(std::string_view key);
// The long option nearest to a mistyped upper-cased name, in lower case;
// empty when none is near.
std::string ClosestOptionName(std::string_view name);

// Integer values: leading blanks and tabs skipped, an optional sign, then
// decimal digits, or "$" and hexadecimal digits, or "%" and binary digits, up
// to the first other character. No digits gives 0; values beyond the 32-bit
// range are clamped to it.
int32_t ReadIntegerValue(std::string_view text);
// Decimal values: leading blanks and tabs skipped, an optional sign, digits
// with an optional "." fraction and exponent, whatever the process locale.
// Anything else (words such as "inf" or "nan" included) gives 0; values
// beyond the float range become infinite.
float ReadDecimalValue(std::string_view text);

} // namespace zd
