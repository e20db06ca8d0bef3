#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace zd {

// A start of the desktop program while a window is open names files and
// folders (the file manager's "open with" runs one start per request); the
// window holds the instance lock, so instead of opening a second window the
// start hands them to the open one, which adds them as a drop adds them.
//
// The exchange runs over a local socket beside the lock file, named after the
// same title: ".handoff" in $XDG_RUNTIME_DIR, else in the user's private
// folder in the temp folder (RuntimeFilePath). Only the user may open the socket (Qt's
// UserAccessOption), and the window also checks that the peer runs as the
// same user. The start writes,
// as UTF-8 lines ending in "\n":
//     ziridudadu-handoff 1
//     file:///home/ann/a.gif          one line per file or folder
//     file:///home/ann/My%20Pictures  (encoded file URLs, as a drop carries)
//     <empty line>                    the end
// and the window answers "ok\n" once it has taken the paths. Anything else
// (no greeting, a line that is no absolute file URL, a line or message over
// the limits, bytes after the end) ends the connection without an answer and
// without a path added.

// The socket's path for the title of this version.
std::string HandoffSocketPath();

// The files and folders a desktop start names, as the window adds them: every
// argument that is no option and names something that exists, resolved
// against the working folder. A name that is not there is said on standard
// error.
QStringList NamedInputs(const std::vector<std::string>& arguments);

// The window's side: listens on the socket and says which paths arrived.
class WindowHandoff : public QObject {
    Q_OBJECT

public:
    explicit WindowHandoff(QObject* parent = nullptr);
    ~WindowHandoff() override;

    // Starts listening, replacing a socket file a window that ended left
    // behind (the caller holds the instance lock, so no window listens on
    // it). False when it cannot; problem() says why.
    bool listen();
    const std::string& problem() const { return problem_; }

signals:
    void pathsReceived(const QStringList& paths);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket, QByteArray& received);

    QLocalServer* server_;
    std::string problem_;
};

struct HandoffResult {
    bool delivered = false;
    std::string reason; // why not, when not delivered
};

// How long a start waits for the window: to connect (the window may still be
// starting and not listen yet) and for its answer, together.
inline constexpr int kHandoffPatienceMs = 3000;

// The start's side: hands `paths` (absolute) to the window and waits for its
// answer. Blocks; needs no Qt application.
HandoffResult SendToOpenWindow(const QStringList& paths, int patienceMs = kHandoffPatienceMs);
// The bytes SendToOpenWindow sends, and the sending itself.
QByteArray HandoffMessage(const QStringList& paths);
HandoffResult SendHandoffMessage(const QByteArray& message, int patienceMs = kHandoffPatienceMs);

// A desktop start that found the lock held: a plain start that names inputs
// hands them to the open window; any other start (options, nothing named)
// ends quietly with status 0. A name that is not there, and a window out of
// reach, are said on standard error; files that did not reach the window
// give exit status 1.
int HandToOpenWindow(int argc, char** argv);

} // namespace zd
