#pragma once

#include <QList>

class QPushButton;

namespace zd {

// Gives each of a window's buttons an Alt letter of its own, in the order
// given. The accessible name stays the plain text, so screen readers and
// whatever finds a button by its name see no "&".
void GiveButtonsMnemonics(const QList<QPushButton*>& buttons);

} // namespace zd
