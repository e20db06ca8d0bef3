#pragma once

#include <string>
#include <string_view>

namespace zd {

// Console output and key input of the console mode. Lines go to standard
// output as UTF-8 ending in LF, flushed one by one so that a pipe reader sees
// each status line when it happens.
class ConsoleChannel {
public:
    void open();
    // Sets the terminal title, only when standard output is a terminal.
    void setTitle(std::string_view title);
    void printLine(std::string_view text);
    // The text of a key pressed since the last call, or empty text; never blocks.
    std::string readKey();
    // Waits for a key; returns at once when standard input is not a terminal
    // or has been closed, so that scripts never hang on --pause.
    void waitForKey();
    void close();

private:
    bool rawMode_ = false;
    bool inputClosed_ = false;
    void enterRawMode();
    void leaveRawMode();
};

// A line on standard error, after the program's name ("ziridudadu: ..."):
// reasons and warnings that the fixed text of standard output leaves out.
void PrintDiagnostic(std::string_view text);

} // namespace zd
