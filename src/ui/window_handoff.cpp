/*
 * Carries the file names of a second desktop start to the window that is already open, over a
 * local stream socket. The start side builds a greeting line, one encoded file URL per line and an
 * empty end line. It connects with retries under one deadline, writes, and waits for the exact
 * short answer. The window side accepts only peers of the same user and gathers each connection's
 * bytes in a buffer of its own. It checks the limits as bytes arrive, parses the complete message,
 * and answers before emitting the paths.
 */
#include "ui/window_handoff.h"

#include "platform/argument_words.h"
#include "platform/console_channel.h"
#include "platform/instance_lock.h"
#include "platform/path_words.h"
#include "settings/identity.h"
#include "ui/common/ui_text.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zd {

namespace {

constexpr char kGreeting[] = "ziridudadu-handoff 1";
constexpr char kAnswer[] = "ok\n";
// A path of PATH_MAX bytes, every byte percent-encoded, fits a line.
constexpr qsizetype kMaxLine = 16 * 1024;
// Far more than a command line can carry.
constexpr qsizetype kMaxMessage = 8 * 1024 * 1024;
// A peer that connects and does not finish its message in this time is
// dropped, so that it cannot hold a connection open.
constexpr int kServerPatienceMs = 5000;

// Only whether stat succeeds; on failure errno keeps stat's reason for the diagnostic in
// NamedInputs.
bool PathIsThere(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The paths of a complete message (ending in the empty line); nothing when
// any part of it is malformed.
std::optional<QStringList> ParseMessage(const QByteArray& message) {
    QList<QByteArray> lines = message.split('\n');
    // "a\n\n" splits into "a", "", "": the last two are the end line.
    if (lines.size() < 3 || lines.takeLast() != "" || lines.takeLast() != "" ||
        lines.takeFirst() != kGreeting) {
        return std::nullopt;
    }
    QStringList paths;
    for (const QByteArray& line : lines) {
        // A fresh decoder for each line, so an invalid byte is judged within its own line only.
        auto decode = QStringDecoder(QStringDecoder::Utf8);
        const QString text = decode(line);
        // An empty line here is a second empty line before the end, refused like bad UTF-8 or an
        // over-long line.
        if (decode.hasError() || line.isEmpty() || line.size() > kMaxLine) {
            return std::nullopt;
        }
        // Parsed strictly; the tests after it accept only local file URLs with no host, no query
        // and no fragment.
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty() ||
            !url.query().isNull() || !url.fragment().isNull()) {
            return std::nullopt;
        }
        const QString path = url.toLocalFile();
        // The decoded path must be absolute and free of NUL, which a percent-encoded byte could
        // produce.
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) {
            return std::nullopt;
        }
        paths << path;
    }
    return paths;
}

bool PeerIsThisUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    // A failed credentials query counts the same as a peer of another user.
    return ::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                        &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0, so once the deadline has passed poll returns at once as a timeout.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string ErrorText(int error) {
    return std::strerror(error);
}

} // namespace

std::string HandoffSocketPath() {
    return RuntimeFilePath(TitleText(), ".handoff");
}

QStringList NamedInputs(const std::vector<std::string>& arguments) {
    QStringList named;
    for (const std::string& argument : arguments) {
        if (argument.starts_with('-')) {
            continue;
        }
        const std::string path = ResolvePath(argument);
        if (PathIsThere(path)) {
            named << ToQString(path);
        } else {
            // The file manager shows nothing of it: the reason is all the
            // user gets when a name goes nowhere.
            PrintDiagnostic("cannot open " + argument + ": " + ErrorText(errno));
        }
    }
    return named;
}

WindowHandoff::WindowHandoff(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // Set before listen, so the socket file is made with access for the user only.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &WindowHandoff::acceptConnections);
}

WindowHandoff::~WindowHandoff() = default;

bool WindowHandoff::listen() {
    const QString path = ToQString(HandoffSocketPath());
    // Removes a socket file left behind by a window that has ended, which would otherwise keep
    // listen from succeeding.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        problem_ =
            "cannot listen on " + ToStdString(path) + ": " + ToStdString(server_->errorString());
        return false;
    }
    return true;
}

void WindowHandoff::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        // Each connection gets its own buffer, kept alive by the lambda as long as the readyRead
        // connection to this socket exists.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, received] { readFrom(socket, *received); });
        // The socket is the timer's context, so the timer does nothing once the socket is deleted;
        // a peer still connected after kServerPatienceMs is cut off.
        QTimer::singleShot(kServerPatienceMs, socket, [socket] { socket->abort(); });
    }
}

void WindowHandoff::readFrom(QLocalSocket* socket, QByteArray& received) {
    // Bytes that arrive on a socket that is no longer connected, after an abort for instance, are
    // ignored.
    if (socket->state() != QLocalSocket::ConnectedState) {
        return;
    }
    // Only the new bytes (and the one before them) can hold the end.
    const qsizetype from = received.isEmpty() ? 0 : received.size() - 1;
    received += socket->readAll();
    // Example: the buffer ends "...x\n" and a lone "\n" arrives; from is the index of that earlier
    // newline, so the end split over two reads is still found.
    const qsizetype end = received.indexOf("\n\n", from);
    // Everything after the last newline is the unfinished line, and its length is limited while it
    // grows.
    const qsizetype lineStart = received.lastIndexOf('\n') + 1;
    if (received.size() > kMaxMessage || received.size() - lineStart > kMaxLine ||
        (end >= 0 && end + 2 != received.size())) {
        socket->abort();
        return;
    }
    if (end < 0) {
        return; // more to come
    }
    const std::optional<QStringList> paths = ParseMessage(received);
    if (!paths) {
        socket->abort();
        return;
    }
    // The answer goes out before the signal; a message naming no paths is answered but emits
    // nothing.
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    if (!paths->isEmpty()) {
        emit pathsReceived(*paths);
    }
}

QByteArray HandoffMessage(const QStringList& paths) {
    QByteArray message = QByteArray(kGreeting) + '\n';
    for (const QString& path : paths) {
        message += QUrl::fromLocalFile(path).toEncoded() + '\n';
    }
    return message + '\n';
}

HandoffResult SendHandoffMessage(const QByteArray& message, int patienceMs) {
    // Checked against the same limit the window uses, so an oversized message fails before any
    // connection.
    if (message.size() > kMaxMessage) {
        return {false, "too many names to hand over at once"};
    }
    const std::string path = HandoffSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL copied below, hence >=.
    if (path.size() >= sizeof(address.sun_path)) {
        return {false, "the socket path " + path + " is too long"};
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(patienceMs);
    std::unique_ptr<Descriptor> socket;
    for (;;) {
        // Each attempt gets a fresh non-blocking socket; assigning it closes the socket of the
        // failed attempt.
        socket = std::make_unique<Descriptor>(
            ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket->get() < 0) {
            return {false, "cannot make a socket: " + ErrorText(errno)};
        }
        if (::connect(socket->get(), reinterpret_cast<const sockaddr*>(&address),
                      sizeof(address)) == 0) {
            break;
        }
        const int error = errno;
        // A window that has just taken the lock may not listen yet.
        const bool notYet = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
        // Retries every 100 ms while at least 100 ms remain; with the default 3000 ms that is
        // roughly thirty attempts.
        if (!notYet || MillisecondsLeft(deadline) < 100) {
            return {false, "cannot connect to " + path + ": " + ErrorText(error)};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    const char* next = message.constData();
    const char* const end = next + message.size();
    while (next < end) {
        pollfd ready{socket->get(), POLLOUT, 0};
        // One deadline covers connecting, writing and reading together; a poll timeout or error
        // ends the send.
        if (::poll(&ready, 1, MillisecondsLeft(deadline)) <= 0) {
            return {false, "the window did not take the message in time"};
        }
        const ssize_t written =
            ::send(socket->get(), next, static_cast<size_t>(end - next), MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return {false, "cannot send to " + path + ": " + ErrorText(errno)};
        }
        next += written > 0 ? written : 0;
    }

    std::string answer;
    // Reads until a newline or 16 bytes; anything but exactly the expected answer counts as a
    // refusal.
    while (answer.find('\n') == std::string::npos && answer.size() < 16) {
        pollfd ready{socket->get(), POLLIN, 0};
        if (::poll(&ready, 1, MillisecondsLeft(deadline)) <= 0) {
            return {false, "no answer from the window in time"};
        }
        char buffer[16];
        const ssize_t got = ::recv(socket->get(), buffer, sizeof(buffer), 0);
        // An orderly close or a reset ends the reading, so a window that aborted the connection
        // leaves a non-matching answer.
        if (got == 0 || (got < 0 && errno == ECONNRESET)) {
            break;
        }
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            return {false, "cannot read the answer from " + path + ": " + ErrorText(errno)};
        }
        answer.append(buffer, got > 0 ? static_cast<size_t>(got) : 0);
    }
    if (answer != kAnswer) {
        return {false, "the window refused the message"};
    }
    return {true, {}};
}

HandoffResult SendToOpenWindow(const QStringList& paths, int patienceMs) {
    return SendHandoffMessage(HandoffMessage(paths), patienceMs);
}

int HandToOpenWindow(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (WindowStartOf(arguments).kind != WindowStart::Desktop) {
        return 0;
    }
    const QStringList named = NamedInputs(arguments);
    if (named.isEmpty()) {
        return 0;
    }
    const HandoffResult result = SendToOpenWindow(named);
    if (!result.delivered) {
        PrintDiagnostic("cannot hand the files to the open window: " + result.reason);
        return 1;
    }
    return 0;
}

} // namespace zd
