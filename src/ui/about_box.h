#pragma once

#include <QDialog>

namespace zd {

class DesktopSeam;

// Help > About: the picture strip, the title line, the rights notice, the
// maker's site and support mail as links, and OK. Modal, centred on the
// window that opens it.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(QWidget* parent, DesktopSeam& seam);
};

} // namespace zd
