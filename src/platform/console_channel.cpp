/*
 * Writes console lines and the terminal title to standard output and diagnostics to standard
 * error. Reads keys without blocking by putting standard input in non-canonical, no-echo mode. The
 * terminal settings saved for that are shared at file scope, and leaveRawMode restores them when
 * called through waitForKey or close.
 */
#include "platform/console_channel.h"

#include "platform/program_path.h"
#include "platform/text.h"

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zd {

namespace {
// The settings as enterRawMode found them, restored by leaveRawMode. There is one copy for the
// process.
termios savedTerminal;
} // namespace

void ConsoleChannel::open() {}

void ConsoleChannel::setTitle(std::string_view title) {
    if (isatty(STDOUT_FILENO)) {
        std::printf("\033]0;%.*s\007", static_cast<int>(title.size()), title.data());
        std::fflush(stdout);
    }
}

void ConsoleChannel::printLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintDiagnostic(std::string_view text) {
    // One write, so lines from several threads do not mix.
    const std::string line = ProgramBaseName() + ": " + EscapeControls(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void ConsoleChannel::enterRawMode() {
    if (rawMode_ || !isatty(STDIN_FILENO)) {
        return;
    }
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
        return;
    }
    termios raw = savedTerminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With VMIN and VTIME at zero, read returns at once with whatever is buffered.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
        rawMode_ = true;
    }
}

void ConsoleChannel::leaveRawMode() {
    if (rawMode_) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        rawMode_ = false;
    }
}

std::string ConsoleChannel::readKey() {
    if (inputClosed_ || !isatty(STDIN_FILENO)) {
        return {};
    }
    enterRawMode();
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) {
        return {};
    }
    char buffer[16];
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    // A read of zero bytes or an error marks input closed, so every later readKey and waitForKey
    // returns at once.
    if (got <= 0) {
        inputClosed_ = true;
        return {};
    }
    return std::string(buffer, static_cast<size_t>(got));
}

void ConsoleChannel::waitForKey() {
    while (!inputClosed_ && isatty(STDIN_FILENO)) {
        if (!readKey().empty()) {
            break;
        }
        // Checks every 20 ms, because readKey itself never waits.
        usleep(20000);
    }
    leaveRawMode();
}

void ConsoleChannel::close() {
    leaveRawMode();
}

} // namespace zd
