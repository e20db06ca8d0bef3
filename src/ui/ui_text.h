#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zd {

// A string-table text for the screen: CR LF in a table text is a line break.
QString UiText(std::string_view section, std::string_view key);

// UTF-8 paths in, Qt strings out, and back.
QString ToQString(const std::string& text);
std::string ToStdString(const QString& text);

// "Label|patterns|Label|patterns|" as the file-open filters are built, in
// the "Label (patterns);;..." form the Qt choosers take. "*.*" becomes "*",
// which is what "every file" means here; a label that already shows its
// patterns in brackets is kept as it is.
QString ChooserFilter(const std::string& pipeFilter);

} // namespace zd
