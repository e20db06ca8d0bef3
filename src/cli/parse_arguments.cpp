#include "cli/parse_arguments.h"

#include "cli/cli_profile.h"
#include "platform/argument_words.h"
#include "platform/text.h"
#include "settings/defaults.h"

#include <utility>

namespace zd {

namespace {

std::string_view StripQuotes(std::string_view value) {
    if (value.starts_with('"')) {
        value.remove_prefix(1);
    }
    if (value.ends_with('"')) {
        value.remove_suffix(1);
    }
    return value;
}

// A path or text with blanks may arrive split over several arguments when
// its quotes were passed through: a value that opens a quote takes in the
// following arguments, one blank between each, up to the one that closes
// it or the last argument. `index` moves past what was taken in. A quote
// that nothing closes has swallowed the rest of the line, options
// included: `warnings` says so and names what it took.
std::string JoinQuoted(const std::string& optionName, const std::vector<std::string>& arguments,
                       size_t& index, std::string value, std::vector<std::string>& warnings) {
    bool closed = value.size() >= 2 && value.ends_with('"');
    if (value.starts_with('"') && !closed) {
        std::string taken;
        while (index + 1 < arguments.size()) {
            ++index;
            value += ' ';
            value += arguments[index];
            taken += taken.empty() ? "" : " ";
            taken += arguments[index];
            if (arguments[index].ends_with('"')) {
                closed = true;
                break;
            }
        }
        if (!closed) {
            std::string warning = "the value of " + ToLowerAscii(optionName) +
                                  " opens a quote that no argument closes";
            if (!taken.empty()) {
                warning += "; it took in: " + taken;
            }
            warnings.push_back(std::move(warning));
        }
    }
    return std::string(StripQuotes(value));
}

// The value of the option at `index`: -i, -o and -c take the next argument,
// every long form the text after its "=". False when it is missing or looks
// like another option. `index` moves past what was taken in.
bool TakeValue(const CliOption& option, const std::vector<std::string>& arguments, size_t& index,
               std::string& value, std::vector<std::string>& warnings) {
    const std::string optionName = OptionName(arguments[index]);
    if (!optionName.starts_with("--")) {
        if (++index < arguments.size()) {
            // The whole argument: "-o --x=y" must not read "y" as the folder.
            value = TrimBlanks(arguments[index]);
        }
    } else {
        value = OptionValue(arguments[index]);
    }
    // Options with a short form refuse anything that looks like an option;
    // the others accept a single "-" so that negative numbers pass.
    std::string_view optionMark = option.shortName.empty() ? "--" : "-";
    if (value.empty() || value.starts_with(optionMark)) {
        return false;
    }
    if (option.joinsQuotes) {
        value = JoinQuoted(optionName, arguments, index, value, warnings);
    } else if (option.job == JobOption::Conversion) {
        value = std::string(StripQuotes(value));
    }
    return true;
}

// The words that choose an action when they come first; later they are
// passed over in silence.
bool IsActionWord(const std::string& name) {
    for (const char* word : {"-V", "--VERSION", "-H", "-?", "--HELP", "-U", "-T"}) {
        if (name == word) {
            return true;
        }
    }
    return false;
}

void ApplyArgument(const CliOption& option, const std::vector<std::string>& arguments,
                   size_t& index, RunState& state, ConversionSettings& settings,
                   ParsedArguments& result) {
    switch (option.job) {
    case JobOption::Debug:
        result.debug = true;
        return;
    case JobOption::Quiet:
        result.quiet = true;
        return;
    case JobOption::Pause:
        result.pause = true;
        return;
    case JobOption::Input:
    case JobOption::FilesFrom:
        // Even a refused input makes this a console call.
        result.consoleMode = true;
        break;
    default:
        break;
    }
    if (option.kind == ValueKind::Switch) {
        ApplyOptionValue(option, {}, settings, result);
        return;
    }

    std::string value;
    if (!TakeValue(option, arguments, index, value, result.warnings)) {
        result.errorText = kIncorrectParameters;
        return;
    }

    switch (option.job) {
    case JobOption::Input:
    case JobOption::Output:
    case JobOption::Conversion:
        // A value of nothing but quotes is as missing as no value at all.
        if (value.empty()) {
            result.errorText = kIncorrectParameters;
        } else if (option.job == JobOption::Input) {
            state.baseFolder = value;
        } else if (option.job == JobOption::Output) {
            state.outputFolder = value;
        } else {
            state.conversionType = value;
        }
        break;
    case JobOption::Profile:
        if (!ApplyCliProfile(value, settings, result)) {
            result.errorText = kInvalidProfile;
        }
        break;
    case JobOption::FilesFrom:
        if (value.empty()) {
            result.errorText = kIncorrectParameters;
        } else {
            result.script.filesFrom = value;
        }
        break;
    default:
        ApplyOptionValue(option, value, settings, result);
        break;
    }
}

} // namespace

ConsoleRequest ReadConsoleRequest(const std::vector<std::string>& arguments) {
    ConsoleRequest request;
    request.settings = DefaultSettings(true).conversion;
    request.parsed = ParseArguments(arguments, request.run, request.settings);
    return request;
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments, RunState& state,
                               ConversionSettings& settings) {
    ParsedArguments result;
    for (size_t index = 0; index < arguments.size() && result.errorText.empty(); ++index) {
        const std::string name = OptionName(arguments[index]);
        if (const CliOption* option = FindCommandLineOption(name)) {
            ApplyArgument(*option, arguments, index, state, settings, result);
        } else if (!name.empty() && !IsActionWord(name)) {
            result.warnings.push_back(UnknownOption(name));
        }
    }
    return result;
}

} // namespace zd
