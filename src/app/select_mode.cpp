/*
 * Decides from the arguments whether a start is a version query, help, a console conversion or
 * none of these, and carries out the console kinds. ReadStart classifies; RunConsoleStart acts on
 * its result, with OpenConsole opening the console around each action; RefuseSecondInstance
 * reports another running copy. Only starts whose window-start kind is Desktop can become a
 * console kind.
 */
#include "app/select_mode.h"

#include "app/usage.h"
#include "cli/console_run.h"
#include "cli/exit_status.h"
#include "cli/parse_arguments.h"
#include "platform/argument_words.h"
#include "platform/console_channel.h"
#include "platform/program_path.h"
#include "settings/identity.h"

namespace zd {

namespace {

// The console as every console action uses it: opened with the program's
// title, closed when the action ends.
class OpenConsole {
public:
    OpenConsole() {
        channel_.open();
        channel_.setTitle(TitleText());
    }
    ~OpenConsole() { channel_.close(); }
    OpenConsole(const OpenConsole&) = delete;
    OpenConsole& operator=(const OpenConsole&) = delete;
    ConsoleChannel& channel() { return channel_; }

private:
    ConsoleChannel channel_;
};

// The console is open only while these lines print, and the result is always success.
int PrintLines(const std::vector<std::string>& lines) {
    OpenConsole console;
    for (const std::string& line : lines) {
        console.channel().printLine(line);
    }
    return kExitSuccess;
}

bool IsVersionWord(const std::string& action) {
    return action == "-V" || action == "--VERSION";
}

bool IsHelpWord(const std::string& action) {
    return action == "-H" || action == "-?" || action == "--HELP";
}

} // namespace

Start ReadStart(const std::vector<std::string>& arguments) {
    Start start;
    if (arguments.empty()) {
        return start;
    }
    const std::string action = OptionName(arguments[0]);
    // Any other window-start kind returns the default Start before version or help words are
    // looked at.
    if (WindowStartOf(arguments).kind != WindowStart::Desktop) {
        return start;
    }
    // Version and help are matched only on the first argument, after OptionName.
    if (IsVersionWord(action)) {
        start.kind = Start::Version;
        return start;
    }
    if (IsHelpWord(action)) {
        start.kind = Start::Help;
        return start;
    }
    start.request = ReadConsoleRequest(arguments);
    const ParsedArguments& parsed = start.request.parsed;
    // A parse error also makes a console start, so RunConsoleStart can print it.
    if (!parsed.errorText.empty() || parsed.consoleMode) {
        start.kind = Start::Console;
    }
    return start;
}

int RefuseSecondInstance() {
    OpenConsole console;
    console.channel().printLine("Error: Another instance of " + TitleText() +
                                " is already running");
    return kExitRefused;
}

// Version and help return before the console below is opened; PrintLines opens its own.
int RunConsoleStart(const Start& start) {
    if (start.kind == Start::Version) {
        return PrintLines({VersionText(kVersionNumber)});
    }
    if (start.kind == Start::Help) {
        return PrintLines(UsageLines(ProgramBaseName()));
    }
    const ParsedArguments& parsed = start.request.parsed;
    OpenConsole console;
    // Stays refused when the arguments had an error; only a conversion run replaces it.
    int status = kExitRefused;
    if (!parsed.errorText.empty()) {
        console.channel().printLine("Error: " + parsed.errorText);
    } else {
        if (!parsed.quiet) {
            for (const std::string& line : BannerLines()) {
                console.channel().printLine(line);
            }
        }
        // Warnings are not status: quiet keeps them.
        for (const std::string& warning : parsed.warnings) {
            PrintDiagnostic(warning);
        }
        status = RunConsoleConversion(start.request, console.channel());
    }
    // Pause waits for a key even after an error, but the prompt is printed only when there was
    // none.
    if (parsed.pause) {
        if (parsed.errorText.empty()) {
            console.channel().printLine("Press any key to exit.");
        }
        console.channel().waitForKey();
    }
    return status;
}

} // namespace zd
