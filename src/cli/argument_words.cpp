/*
 * Splits a command-line argument into an upper-cased option name and its value, trimming blanks in
 * both.
 */
#include "cli/argument_words.h"

#include "platform/text.h"

namespace zd {

std::string OptionName(std::string_view argument) {
    std::string_view text = TrimBlanks(argument);
    if (text.empty() || text[0] != '-') {
        return {};
    }
    // A short option keeps its whole text, so "-i5" gives "-I5"; only a long option stops at its
    // first "=".
    if (text.starts_with("--")) {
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

} // namespace zd
