#pragma once

#include <string>
#include <string_view>

namespace zd {

// Small text helpers shared by every layer. Letter case is folded for ASCII
// only: option names, keys and extensions are ASCII.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Drops blanks (spaces only) at both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace zd
