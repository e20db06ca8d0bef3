#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The upper-cased option name of an argument: "-i" gives "-I",
// "--jpg-quality=95" gives "--JPG-QUALITY"; empty for a non-option.
std::string OptionName(std::string_view argument);
// The value of an argument: the text after the first "=" of a long option,
// otherwise the whole (trimmed) argument; letter case is kept.
std::string OptionValue(std::string_view argument);

// The window a start opens when it is no console action: the uninstall
// prompt ("-U"), the screenshot mode ("-T FOLDER", `folder` its value) or the
// desktop. Both words count only as the first argument.
struct WindowStart {
    enum Kind { Desktop, UninstallPrompt, Screenshot } kind = Desktop;
    std::string folder;
};
WindowStart WindowStartOf(const std::vector<std::string>& arguments);

} // namespace zd
