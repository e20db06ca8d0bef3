/*
 * Splits command-line arguments into an upper-cased option name and a value whose letter case is
 * kept. Chooses the start window from the first argument alone.
 */
#include "platform/argument_words.h"

#include "platform/text.h"

namespace zd {

std::string OptionName(std::string_view argument) {
    std::string_view text = TrimBlanks(argument);
    if (text.empty() || text[0] != '-') {
        return {};
    }
    if (text.starts_with("--")) {
        // Only long options are cut at "=". A short option keeps its whole text, so "-i95" is
        // named "-I95".
        text = text.substr(0, text.find('='));
    }
    return ToUpperAscii(text);
}

std::string OptionValue(std::string_view argument) {
    std::string_view text = TrimBlanks(argument);
    if (text.starts_with("--")) {
        if (auto equals = text.find('=', 2); equals != std::string_view::npos) {
            return std::string(text.substr(equals + 1));
        }
    }
    return std::string(text);
}

WindowStart WindowStartOf(const std::vector<std::string>& arguments) {
    const std::string action = arguments.empty() ? std::string() : OptionName(arguments[0]);
    if (action == "-U") {
        return {WindowStart::UninstallPrompt, {}};
    }
    if (action == "-T") {
        // "-T" with no second argument gives an empty folder.
        return {WindowStart::Screenshot,
                arguments.size() > 1 ? OptionValue(arguments[1]) : std::string()};
    }
    return {};
}

} // namespace zd
