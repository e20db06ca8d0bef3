#include "ui/common/fitted_size.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

namespace zd {

QSize FittedSize(const QWidget* control, QSize usual) {
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        // The style's own hint is taller than the usual 25 pixels; only the
        // text decides here.
        const QFontMetrics metrics(button->font());
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        int width = metrics.horizontalAdvance(text) + 16;
        if (!button->icon().isNull()) {
            width += button->iconSize().width() + 4;
        }
        return usual.expandedTo(QSize(width, metrics.height() + 10));
    }
    return usual.expandedTo(control->sizeHint());
}

QSize FittedCaptionSize(const QWidget* caption, QSize usual) {
    return usual.expandedTo(caption->sizeHint() + QSize(6, 0));
}

} // namespace zd
