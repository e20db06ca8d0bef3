/*
 * Gives the buttons, in list order, each a free letter or digit through WithMnemonic, so earlier
 * buttons win contested letters. The plain text becomes the accessible name unless one is already
 * set.
 */
#include "ui/common/button_mnemonics.h"

#include "ui/common/ui_text.h"

#include <QPushButton>

namespace zd {

void GiveButtonsMnemonics(const QList<QPushButton*>& buttons) {
    QString taken;
    for (QPushButton* button : buttons) {
        const QString text = button->text();
        if (button->accessibleName().isEmpty()) {
            button->setAccessibleName(text);
        }
        button->setText(WithMnemonic(text, taken));
    }
}

} // namespace zd
