/*
 * Turns one option's text value into stored values. Job options without a setting write the parse
 * result and stop there. Every other option has its word checked, then its value converted by kind
 * into its target setting, then its fixed values written. StoreNumber is the one path by which
 * integers and word codes reach fields of any width.
 */
#include "cli/option_value.h"

#include "platform/argument_words.h"
#include "platform/text.h"

#include <algorithm>
#include <limits>
#include <variant>

namespace zd {

namespace {

// Writes through whichever pointer the variant holds. An int8_t field gets the value clamped, so
// 300 stores 127 and -300 stores -128. A float field gets the value converted. A field of any
// other type is left as it was.
void StoreNumber(const FieldPointer& field, int32_t value) {
    if (int32_t* const* wide = std::get_if<int32_t*>(&field)) {
        **wide = value;
    } else if (int8_t* const* narrow = std::get_if<int8_t*>(&field)) {
        // Flags and codes; a value that does not fit keeps its sign at least.
        constexpr int32_t kLow = std::numeric_limits<int8_t>::min();
        constexpr int32_t kHigh = std::numeric_limits<int8_t>::max();
        **narrow = static_cast<int8_t>(std::clamp(value, kLow, kHigh));
    } else if (float* const* decimal = std::get_if<float*>(&field)) {
        **decimal = static_cast<float>(value);
    }
}

} // namespace

void ApplyOptionValue(const CliOption& option, std::string_view value, ConversionSettings& settings,
                      ParsedArguments& result) {
    // These job options return here, so they never reach the word check, the target or the fixed
    // values.
    switch (option.job) {
    case JobOption::Threads:
        result.threads = ReadIntegerValue(value);
        return;
    case JobOption::MaxMegapixels:
        result.maxMegapixels = ReadIntegerValue(value);
        return;
    case JobOption::Report:
        result.script.reportPath = value;
        return;
    case JobOption::Null:
        result.script.nullSeparated = true;
        return;
    case JobOption::Shard:
        result.script.shard = value;
        return;
    case JobOption::SkipExisting:
        result.script.skipExisting = true;
        return;
    case JobOption::Watch:
        result.script.watch = true;
        return;
    case JobOption::WatchPoll:
        // --watch-poll also turns watching on, so giving it alone is enough.
        result.script.watch = true;
        result.script.watchPollSeconds = ReadIntegerValue(value);
        return;
    default:
        break;
    }
    // An unknown word is still stored afterwards: WordToCode gives it code 0, and the warning
    // names the word for that code.
    if (option.kind == ValueKind::Word && !IsKnownWord(value, option.words)) {
        std::string warning = "unknown value " + std::string(value) + " of " +
                              ToLowerAscii(option.name) + ", read as " +
                              CodeToWord(option.words, 0);
        if (const std::string near = ClosestWord(value, option.words); !near.empty()) {
            warning += "; did you mean " + near + "?";
        }
        result.warnings.push_back(warning);
    }
    if (option.target) {
        const FieldPointer field = *FieldIn(*option.target, settings);
        switch (option.kind) {
        case ValueKind::Switch:
            break;
        case ValueKind::Integer:
            StoreNumber(field, ReadIntegerValue(value));
            break;
        case ValueKind::Decimal:
            // A field whose type is not the one the kind expects is left unchanged.
            if (float* const* decimal = std::get_if<float*>(&field)) {
                **decimal = ReadDecimalValue(value);
            }
            break;
        case ValueKind::Text:
            if (std::string* const* text = std::get_if<std::string*>(&field)) {
                **text = value;
            }
            break;
        case ValueKind::Word:
            StoreNumber(field, WordToCode(value, option.words));
            break;
        }
    }
    // Fixed values are written after the option's own value, so where one names the same setting,
    // the fixed value prevails.
    for (const FixedValue& fixed : option.fixed) {
        if (fixed.setting) {
            StoreNumber(*FieldIn(*fixed.setting, settings), fixed.value);
        }
    }
}

std::string UnknownOption(std::string_view name) {
    std::string warning = "unknown option " + ToLowerAscii(name) + " skipped";
    if (const std::string near = ClosestOptionName(name); !near.empty()) {
        warning += "; did you mean " + near + "?";
    }
    return warning;
}

} // namespace zd
