/*
 * Implements DesktopSeam with Qt's message boxes, file choosers and clipboard. For opening an
 * address it first checks that the desktop can handle it: xdg-open must exist, and for web and
 * mail addresses a handler for the scheme must be registered. OpenUrlOrSay works over any seam: it
 * calls openUrl and, when that fails, shows a warning that names the address. SystemSeam returns
 * one function-local static QtSeam, built on the first call.
 */
#include "ui/common/desktop_seam.h"

#include "ui/common/ui_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <map>

namespace zd {

namespace {

// Whether the desktop has a program for `url`: xdg-open hands web and mail
// addresses to the default handler of their scheme and starts nothing (while
// Qt reports success) when there is none.
bool HasOpenerFor(const QUrl& url) {
    // Without xdg-open every address is refused, so QDesktopServices is never tried.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        return false;
    }
    // Schemes other than http, https and mailto, such as file, go straight to xdg-open without a
    // handler check.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto")) {
        return true;
    }
    // A set BROWSER variable counts as a browser for web addresses but not as a mail program.
    if (scheme != QLatin1String("mailto") && !qEnvironmentVariableIsEmpty("BROWSER")) {
        return true;
    }
    // xdg-mime prints the desktop entry of the scheme's default handler, for example for
    // x-scheme-handler/https, and prints nothing when there is none.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    // Without xdg-mime, leave the decision to xdg-open.
    if (!query.waitForFinished(2000)) {
        // waitForFinished fails both when xdg-mime is missing (FailedToStart, answered true) and
        // on a 2-second timeout or crash (answered false).
        return query.error() == QProcess::FailedToStart;
    }
    // Whitespace alone counts as no handler.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

class QtSeam final : public DesktopSeam {
public:
    using DesktopSeam::showMessage;
    void showMessage(QWidget* parent, Kind kind, const QString& title, const QString& text,
                     const QString& informative) override {
        // All four Kind values are listed, so at() finds each one.
        static const std::map<Kind, QMessageBox::Icon> kIcons = {
            {Kind::Warning, QMessageBox::Warning},
            {Kind::Error, QMessageBox::Critical},
            {Kind::Information, QMessageBox::Information},
            {Kind::Question, QMessageBox::Question}};
        QMessageBox box(kIcons.at(kind), title, text, QMessageBox::Ok, parent);
        box.setInformativeText(informative);
        box.exec();
    }

    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override {
        // No is the default button, so Enter answers No to a warning.
        return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    }

    bool askQuestion(QWidget* parent, const QString& title, const QString& text) override {
        // Yes is the default here, as befits an offer.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }

    bool openUrl(const QUrl& url) override {
        // Short-circuits: QDesktopServices is called only when HasOpenerFor agrees.
        return HasOpenerFor(url) && QDesktopServices::openUrl(url);
    }

    void setClipboardText(const QString& text) override {
        QApplication::clipboard()->setText(text);
    }

    QStringList chooseOpenFiles(QWidget* parent, const QString& title, const QString& start,
                                const QString& filter) override {
        return QFileDialog::getOpenFileNames(parent, title, start, filter);
    }

    QString chooseOpenFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, start, filter);
    }

    QString chooseSaveFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter) override {
        // No overwrite prompt, as the interface promises; the caller asks about an existing file.
        return QFileDialog::getSaveFileName(parent, title, start, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }

    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
};

} // namespace

bool OpenUrlOrSay(DesktopSeam& seam, QWidget* parent, const QUrl& url) {
    if (seam.openUrl(url)) {
        return true;
    }
    // The scheme is compared case-insensitively, so MAILTO counts as mail too.
    const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    // A mail warning shows the path, the address without its scheme; other URLs show file URLs as
    // local paths.
    const QString shown = mail ? url.path() : url.toString(QUrl::PreferLocalFile);
    // The table text carries a %s1% placeholder, which is replaced by the shown address.
    seam.showMessage(parent, DesktopSeam::Kind::Warning, UiText("Msg", "Warning"),
                     UiText("Msg", mail ? "No mail program" : "No browser")
                         .replace(QStringLiteral("%s1%"), shown));
    return false;
}

DesktopSeam& SystemSeam() {
    // Constructed once, on the first call, with thread-safe static initialisation; it lives until
    // the program exits.
    static QtSeam seam;
    return seam;
}

} // namespace zd
