#pragma once

#include <string>
#include <string_view>

namespace zd {

// Small text helpers shared by every layer. Letter case is folded for ASCII
// only: option names, keys and extensions are ASCII.
std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Drops blanks (spaces only) at both ends.
std::string_view trimBlanks(std::string_view text);
// Drops blanks and tabs at both ends.
std::string_view trimBlanksAndTabs(std::string_view text);

} // namespace zd
