#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd {

// Small text helpers shared by every layer. Letter case is folded for ASCII
// only: option names, keys and extensions are ASCII.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The fewest single-character insertions, deletions and substitutions that
// turn `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b);
// The candidate nearest to a mistyped `text`: at most a third of its length
// (and at least two characters) away; empty when none is that near.
std::string ClosestOf(std::string_view text, const std::vector<std::string_view>& candidates);

// Drops blanks (spaces only) at both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace zd
