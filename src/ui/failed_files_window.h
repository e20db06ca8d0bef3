#pragma once

#include "engine/conversion_observer.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace zd {

class DesktopSeam;

// The files a run could not convert, each with its reason, in a table that
// scrolls: a run with thousands of failures still gives a window that fits
// the screen. Copy puts "path<TAB>reason" lines on the clipboard.
class FailedFilesWindow : public QDialog {
    Q_OBJECT

public:
    FailedFilesWindow(QWidget* parent, DesktopSeam& seam, const std::vector<FileOutcome>& failures);

    // The lines Copy puts on the clipboard.
    QString copyText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToScreen();
    void fitColumns();

    DesktopSeam& seam_;
    QTableWidget* table_;
    int pathWidth_ = 0;   // what the longest path needs
    int reasonWidth_ = 0; // what the longest reason needs
};

} // namespace zd
