#include "ui/themes/theme_cfg.h"

#include "platform/text.h"

namespace zd {

namespace {
constexpr std::string_view kSpaces = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}
} // namespace

std::string CfgValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::string lower = ToLowerAscii(text);
    // Appended rather than inserted in front of a temporary, which g++ 12
    // at -O3 takes for an overlapping copy (-Wrestrict).
    const size_t s = lower.find(std::string("[").append(ToLowerAscii(section)).append("]"));
    if (s == std::string::npos || key.empty()) {
        return {};
    }
    size_t e = lower.find('[', s + 1);
    if (e == std::string::npos) {
        e = lower.size();
    }
    // A key starts a line: it follows a line feed (of CR LF or a bare LF).
    const size_t k = lower.find(std::string("\n").append(ToLowerAscii(key)), s);
    if (k == std::string::npos || k >= e) {
        return {};
    }
    size_t lineEnd = lower.find('\n', k + 1);
    if (lineEnd == std::string::npos) {
        lineEnd = lower.size();
    }
    const std::string_view line = text.substr(k + 1, lineEnd - k - 1);
    const size_t firstEquals = line.find('=');
    if (firstEquals == std::string_view::npos) {
        return {};
    }
    std::string_view value = line.substr(firstEquals + 1);
    value = value.substr(0, value.find('='));
    return std::string(Trim(value));
}

std::string ThemeEntryName(std::string_view value, int size) {
    if (ToLowerAscii(value).find(".png") != std::string::npos) {
        return std::string(value);
    }
    return std::string(value) + "_" + std::to_string(size) + ".png";
}

} // namespace zd
