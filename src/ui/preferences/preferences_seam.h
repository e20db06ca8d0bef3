#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

namespace zd {

// The choosers the preferences window needs beyond the desktop seam: the
// platform's colour and font dialogs. Tests answer them instead of a person.
class PreferencesSeam {
public:
    virtual ~PreferencesSeam() = default;

    // Nothing when the user cancels.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
};

// The real one: QColorDialog and QFontDialog.
PreferencesSeam& SystemPreferencesSeam();

} // namespace zd
