#include "app/select_mode.h"

#include "app/identity.h"
#include "app/usage.h"
#include "cli/argument_words.h"
#include "cli/console_run.h"
#include "cli/exit_status.h"
#include "cli/parse_arguments.h"
#include "engine/run_state.h"
#include "inputs/input_list.h"
#include "platform/console_channel.h"
#include "platform/program_path.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "strings/string_table.h"

namespace zd {

namespace {

int PrintVersion() {
    ConsoleChannel console;
    console.open();
    console.setTitle(TitleText());
    console.printLine(VersionText(kVersionNumber));
    console.close();
    return kExitSuccess;
}

int PrintUsage() {
    ConsoleChannel console;
    console.open();
    console.setTitle(TitleText());
    for (const std::string& line : UsageLines(ProgramBaseName())) {
        console.printLine(line);
    }
    console.close();
    return kExitSuccess;
}

} // namespace

bool IsConsoleStart(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    const std::string action = OptionName(arguments[0]);
    if (action == "-V" || action == "--VERSION" || action == "-H" || action == "-?" ||
        action == "--HELP") {
        return true;
    }
    RunState scratch;
    ParsedArguments parsed = ParseArguments(arguments, scratch);
    return !parsed.errorText.empty() || parsed.consoleMode;
}

std::optional<int> SelectMode(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    BuildFormatTables();
    runState.programFolder = ProgramFolder();
    ResetRunState(runState);
    inputList.clear();
    SetDefaults(true);
    BuildStringTable();

    const std::string action = OptionName(arguments[0]);
    if (action == "-U" || action == "-T") {
        // The uninstall prompt and the screenshot mode open windows; they
        // come with the desktop interface.
        return kExitSuccess;
    }
    if (action == "-V" || action == "--VERSION") {
        return PrintVersion();
    }
    if (action == "-H" || action == "-?" || action == "--HELP") {
        return PrintUsage();
    }
    ParsedArguments parsed = ParseArguments(arguments, runState);
    if (!parsed.errorText.empty()) {
        ConsoleChannel console;
        console.open();
        console.setTitle(TitleText());
        console.printLine("Error: " + parsed.errorText);
        if (parsed.pause) {
            console.waitForKey();
        }
        console.close();
        return kExitRefused;
    }
    if (!parsed.consoleMode) {
        return std::nullopt;
    }
    ConsoleChannel console;
    console.open();
    console.setTitle(TitleText());
    if (!parsed.quiet) {
        for (const std::string& line : BannerLines()) {
            console.printLine(line);
        }
    }
    const int status = RunConsoleConversion(runState, parsed.quiet, console, parsed.threads);
    if (parsed.pause) {
        console.printLine("Press any key to exit.");
        console.waitForKey();
    }
    console.close();
    return status;
}

} // namespace zd
