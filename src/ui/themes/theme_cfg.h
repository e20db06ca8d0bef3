#pragma once

#include <string>
#include <string_view>

namespace zd {

// One value of a theme's "theme.cfg": the text of the line that starts with
// `key` inside "[section]", between the first "=" and a second "=" (if any),
// without surrounding blanks, tabs and line breaks. Section and key are
// matched without regard to letter case, and the key as a line prefix, so
// "Name" also finds "NameX=...". Empty when the section or key is absent.
// Lines end with CR LF; a bare LF is accepted too.
std::string CfgValue(std::string_view text, std::string_view section, std::string_view key);

// The archive entry that holds a theme image: `value` itself when it names a
// ".png" (any letter case), otherwise value + "_" + size + ".png".
std::string ThemeEntryName(std::string_view value, int size);

} // namespace zd
