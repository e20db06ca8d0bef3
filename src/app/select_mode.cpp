#include "app/select_mode.h"

#include "app/identity.h"
#include "app/usage.h"
#include "cli/argument_words.h"
#include "cli/console_run.h"
#include "cli/exit_status.h"
#include "cli/parse_arguments.h"
#include "engine/run_state.h"
#include "platform/console_channel.h"
#include "platform/program_path.h"
#include "settings/defaults.h"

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

bool IsConsoleStart(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    const std::string action = OptionName(arguments[0]);
    if (IsVersionWord(action) || IsHelpWord(action)) {
        return true;
    }
    RunState scratch;
    Settings settings = DefaultSettings(true);
    ParsedArguments parsed = ParseArguments(arguments, scratch, settings.conversion);
    return !parsed.errorText.empty() || parsed.consoleMode;
}

WindowStart WindowStartOf(const std::vector<std::string>& arguments) {
    const std::string action = arguments.empty() ? std::string() : OptionName(arguments[0]);
    if (action == "-U") {
        return {WindowStart::UninstallPrompt, {}};
    }
    if (action == "-T") {
        return {WindowStart::Screenshot,
                arguments.size() > 1 ? OptionValue(arguments[1]) : std::string()};
    }
    return {};
}

int RefuseSecondInstance() {
    OpenConsole console;
    console.channel().printLine("Error: Another instance of " + TitleText() +
                                " is already running");
    return kExitRefused;
}

std::optional<int> SelectMode(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    const std::string action = OptionName(arguments[0]);
    if (WindowStartOf(arguments).kind != WindowStart::Desktop) {
        return std::nullopt;
    }
    if (IsVersionWord(action)) {
        return PrintLines({VersionText(kVersionNumber)});
    }
    if (IsHelpWord(action)) {
        return PrintLines(UsageLines(ProgramBaseName()));
    }
    Settings settings = DefaultSettings(true);
    RunState run;
    run.programFolder = ProgramFolder();
    ParsedArguments parsed = ParseArguments(arguments, run, settings.conversion);
    if (!parsed.errorText.empty()) {
        OpenConsole console;
        console.channel().printLine("Error: " + parsed.errorText);
        if (parsed.pause) {
            console.channel().waitForKey();
        }
        return kExitRefused;
    }
    if (!parsed.consoleMode) {
        return std::nullopt;
    }
    OpenConsole console;
    if (!parsed.quiet) {
        for (const std::string& line : BannerLines()) {
            console.channel().printLine(line);
        }
    }
    // Warnings are not status: quiet keeps them.
    for (const std::string& warning : parsed.warnings) {
        PrintDiagnostic(warning);
    }
    const int status = RunConsoleConversion(run, settings.conversion, parsed, console.channel());
    if (parsed.pause) {
        console.channel().printLine("Press any key to exit.");
        console.channel().waitForKey();
    }
    return status;
}

} // namespace zd
