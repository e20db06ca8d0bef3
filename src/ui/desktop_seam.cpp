/*
 * Gives the program its single DesktopSeam, which turns each request for a message, a yes/no
 * question, a file or folder chooser, a web address or the clipboard into the matching Qt call.
 * SystemSeam builds the object on its first call and hands the same one to every later caller.
 */
#include "ui/desktop_seam.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace zd {

namespace {

class QtSeam final : public DesktopSeam {
public:
    void showMessage(QWidget* parent, Kind kind, const QString& title,
                     const QString& text) override {
        switch (kind) {
        case Kind::Warning:
            QMessageBox::warning(parent, title, text);
            break;
        case Kind::Error:
            QMessageBox::critical(parent, title, text);
            break;
        case Kind::Information:
            QMessageBox::information(parent, title, text);
            break;
        // A question that only informs: it has a single Ok button, and nothing comes back from it.
        case Kind::Question: {
            QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok, parent);
            box.exec();
            break;
        }
        }
    }

    // Shown as a warning, with No as the default button, so Enter answers no; any answer other
    // than Yes returns false.
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override {
        return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    }

    // Unlike askYesNo, Yes is the default button here, so Enter answers yes.
    bool askQuestion(QWidget* parent, const QString& title, const QString& text) override {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    void setClipboardText(const QString& text) override {
        QApplication::clipboard()->setText(text);
    }

    QStringList chooseOpenFiles(QWidget* parent, const QString& title, const QString& start,
                                const QString& filter) override {
        // Cancel gives an empty list, and callers test for that.
        return QFileDialog::getOpenFileNames(parent, title, start, filter);
    }

    QString chooseOpenFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, start, filter);
    }

    QString chooseSaveFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter) override {
        // The chooser does not ask before overwriting: exportList asks itself when the chosen file
        // already holds data.
        return QFileDialog::getSaveFileName(parent, title, start, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }

    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
};

} // namespace

DesktopSeam& SystemSeam() {
    static QtSeam seam;
    return seam;
}

} // namespace zd
