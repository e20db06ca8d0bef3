#pragma once

#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

namespace zd {

// Everything the desktop hands to the world outside the process: message
// boxes, choosers, the clipboard and the desktop's opener. The windows call
// only this, so that tests answer the questions and record what would leave.
class DesktopSeam {
public:
    enum class Kind { Warning, Error, Information, Question };

    virtual ~DesktopSeam() = default;

    // `informative` is what the program adds to a table's text, such as why
    // something failed: it stands under the text in a line of its own and
    // never changes it. Empty for none.
    virtual void showMessage(QWidget* parent, Kind kind, const QString& title, const QString& text,
                             const QString& informative) = 0;
    void showMessage(QWidget* parent, Kind kind, const QString& title, const QString& text) {
        showMessage(parent, kind, title, text, QString());
    }
    // A yes/no question with the warning icon; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same with the question icon, for offers rather than warnings.
    virtual bool askQuestion(QWidget* parent, const QString& title, const QString& text) {
        return askYesNo(parent, title, text);
    }
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void setClipboardText(const QString& text) = 0;

    // Choosers return empty when cancelled. `filter` is in Qt's
    // "Label (patterns);;..." form; the first choice is selected.
    virtual QStringList chooseOpenFiles(QWidget* parent, const QString& title, const QString& start,
                                        const QString& filter) = 0;
    virtual QString chooseOpenFile(QWidget* parent, const QString& title, const QString& start,
                                   const QString& filter) = 0;
    // Asks nothing about an existing file: the caller does.
    virtual QString chooseSaveFile(QWidget* parent, const QString& title, const QString& start,
                                   const QString& filter) = 0;
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
};

// Opens `url` through the seam; when nothing can open it, says so in a
// warning (no web browser, no mail program) and returns false.
bool OpenUrlOrSay(DesktopSeam& seam, QWidget* parent, const QUrl& url);

// The real one: Qt's message boxes, choosers, clipboard and QDesktopServices.
DesktopSeam& SystemSeam();

} // namespace zd
