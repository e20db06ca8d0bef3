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

// Whether `text` is well-formed UTF-8 (no overlong forms or surrogates).
bool IsValidUtf8(std::string_view text);

// `text` safe to show on a terminal as one line: control characters (C0,
// DEL and C1) become "\n", "\r", "\t", "\xNN" or "\u00NN", and bytes
// that are not UTF-8 become "\xNN". A file name can hold any of them, and
// raw they could move the cursor, recolour the screen or forge a line.
std::string EscapeControls(std::string_view text);

} // namespace zd
