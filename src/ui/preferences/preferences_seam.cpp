/*
 * Backs PreferencesSeam with Qt's modal colour and font dialogs, turning a cancelled dialog into
 * an empty optional. SystemPreferencesSeam returns one function-local static instance, which every
 * caller shares.
 */
#include "ui/preferences/preferences_seam.h"

#include <QColorDialog>
#include <QFontDialog>

namespace zd {

namespace {

class QtPreferencesSeam final : public PreferencesSeam {
public:
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override {
        QColor picked = QColorDialog::getColor(initial, parent);
        if (!picked.isValid()) {
            return std::nullopt;
        }
        return picked;
    }

    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override {
        bool ok = false;
        QFont picked = QFontDialog::getFont(&ok, initial, parent);
        // getFont reports a cancel through ok, not through the font it returns.
        if (!ok) {
            return std::nullopt;
        }
        return picked;
    }
};

} // namespace

PreferencesSeam& SystemPreferencesSeam() {
    static QtPreferencesSeam seam;
    return seam;
}

} // namespace zd
