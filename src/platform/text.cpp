#include "platform/text.h"

namespace zd {

namespace {
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimSet(std::string_view text, std::string_view set) {
    auto first = text.find_first_not_of(set);
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}
} // namespace

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upper(c);
    }
    return out;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lower(c);
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trimBlanks(std::string_view text) {
    return trimSet(text, " ");
}

std::string_view trimBlanksAndTabs(std::string_view text) {
    return trimSet(text, " \t");
}

} // namespace zd
