#pragma once

// Texts, colours and file filters as the preferences window shows them.

#include "ui/common/ui_text.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zd::prefs {

// A string-table text of section "Preferences" (or `section`); a CR LF in
// the table is a line break on screen.
QString Text(std::string_view key);
QString Text(std::string_view section, std::string_view key);
// A label text without its trailing colon, for accessible names.
QString Bare(const QString& label);

// Conversions and chooser filters are those of the rest of the window.
using zd::ChooserFilter;
inline QString ToQ(const std::string& text) {
    return ToQString(text);
}
inline std::string ToStd(const QString& text) {
    return ToStdString(text);
}

// A colour setting: exactly six hexadecimal digits RRGGBB (either case).
std::optional<QColor> ParseColour(std::string_view hex);
// Six upper-case hexadecimal digits.
std::string HexOf(const QColor& colour);
// The colour's name from the named-colour table, else "Color #RRGGBB".
QString ColourName(const QColor& colour);

// The entries of a comma-separated list, blanks around each removed and
// empty entries dropped.
std::vector<std::string> SplitList(const std::string& list);

// A one-line text field's value: every TAB, CR and LF removed, then the
// blanks at either end.
std::string CleanedText(const std::string& text);

} // namespace zd::prefs
