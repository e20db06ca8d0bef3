#pragma once

#include <string>
#include <string_view>

namespace zd {

// The upper-cased option name of an argument: "-i" gives "-I",
// "--jpg-quality=95" gives "--JPG-QUALITY"; empty for a non-option.
std::string OptionName(std::string_view argument);
// The value of an argument: the text after the first "=" of a long option,
// otherwise the whole (trimmed) argument; letter case is kept.
std::string OptionValue(std::string_view argument);

} // namespace zd
