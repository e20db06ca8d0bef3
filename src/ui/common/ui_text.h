#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zd {

// A string-table text for the screen: CR LF in a table text is a line break.
QString UiText(std::string_view section, std::string_view key);

// `text` with an "&" before the first letter that is not in `taken` yet, so
// that Alt and the letter reach it; the letter is added to `taken`. A text
// with no free letter is returned as it is. What follows a tab (a shortcut)
// is never marked.
QString WithMnemonic(const QString& text, QString& taken);

// UTF-8 paths in, Qt strings out, and back.
QString ToQString(const std::string& text);
std::string ToStdString(const QString& text);

// "Label|patterns|Label|patterns|" as the file-open filters are built, in
// the "Label (patterns);;..." form the Qt choosers take. "*.*" becomes "*",
// which is what "every file" means here; a label that already shows its
// patterns in brackets is kept as it is.
QString ChooserFilter(const std::string& pipeFilter);

} // namespace zd
