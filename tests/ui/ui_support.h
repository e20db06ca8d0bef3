#pragma once

// What the window tests share: one QApplication, a seam that answers for the
// user and records what would leave the process, and waiting on the event
// loop.

#include "support/temp_dir.h"
#include "ui/common/desktop_seam.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Readable failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zd::test {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        // Qt wants a private runtime folder; the settings stay in the test's.
        static const TempDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        new QApplication(argc, argv);
    }
}

// The child of `parent` with the object name `name`; a test failure when
// there is none.
template <class Widget> Widget* Find(QWidget* parent, const char* name) {
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The main window a start opened, once it shows; null before.
inline MainWindow* FindMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Runs the event loop until `done` holds or `timeoutMs` passed.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

// Runs `action` on the next turn of whichever event loop is running then,
// such as a modal window's.
inline void Soon(std::function<void()> action, int delayMs = 0) {
    QTimer::singleShot(delayMs, qApp, std::move(action));
}

class RecordingSeam : public DesktopSeam {
public:
    struct Message {
        Kind kind;
        QString title;
        QString text;
        QString informative = {};
    };
    struct Chooser {
        QString title;
        QString start;
        QString filter;
    };

    std::vector<Message> messages;
    std::vector<Message> questions;
    std::deque<bool> answers; // taken in order; No when none is left
    std::function<void()> whileAsking;
    std::vector<QUrl> opened;
    std::vector<QString> clipboard;
    std::vector<Chooser> choosers;
    QStringList filesToChoose;
    QString fileToChoose;
    QString folderToChoose;

    using DesktopSeam::showMessage;
    void showMessage(QWidget*, Kind kind, const QString& title, const QString& text,
                     const QString& informative) override {
        messages.push_back({kind, title, text, informative});
    }
    bool askYesNo(QWidget*, const QString& title, const QString& text) override {
        return answer(Kind::Warning, title, text);
    }
    bool askQuestion(QWidget*, const QString& title, const QString& text) override {
        return answer(Kind::Question, title, text);
    }
    bool answer(Kind kind, const QString& title, const QString& text) {
        questions.push_back({kind, title, text});
        if (whileAsking) {
            whileAsking();
        }
        if (answers.empty()) {
            return false;
        }
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool canOpen = true; // false: the desktop has no program for any address
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return canOpen;
    }
    void setClipboardText(const QString& text) override { clipboard.push_back(text); }
    QStringList chooseOpenFiles(QWidget*, const QString& title, const QString& start,
                                const QString& filter) override {
        choosers.push_back({title, start, filter});
        return filesToChoose;
    }
    QString chooseOpenFile(QWidget*, const QString& title, const QString& start,
                           const QString& filter) override {
        choosers.push_back({title, start, filter});
        return fileToChoose;
    }
    QString chooseSaveFile(QWidget*, const QString& title, const QString& start,
                           const QString& filter) override {
        choosers.push_back({title, start, filter});
        return fileToChoose;
    }
    QString chooseFolder(QWidget*, const QString& title, const QString& start) override {
        choosers.push_back({title, start, {}});
        return folderToChoose;
    }
};

} // namespace zd::test
