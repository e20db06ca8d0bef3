#pragma once

#include <QSize>

class QWidget;

namespace zd {

// Windows with fixed sizes keep the sizes they were given at the usual font
// and grow only where a larger font needs more room for a control's text.

// `usual`, or what the control needs for its text, whichever is larger:
// labels (plain and rich text), check boxes, and buttons, whose text gets
// some room on either side and whose height follows the font.
QSize FittedSize(const QWidget* control, QSize usual);
// The same for a caption that stands left of its control: a few pixels more,
// so that the two never touch.
QSize FittedCaptionSize(const QWidget* caption, QSize usual);

} // namespace zd
