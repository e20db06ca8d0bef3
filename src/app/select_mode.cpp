#include "app/select_mode.h"

#include "app/identity.h"
#include "app/usage.h"
#include "cli/argument_words.h"
#include "cli/exit_status.h"
#include "platform/console_channel.h"
#include "platform/program_path.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "strings/string_table.h"

namespace zd {

namespace {

int printVersion() {
    ConsoleChannel console;
    console.open();
    console.setTitle(titleText());
    console.printLine(versionText(kVersionNumber));
    console.close();
    return kExitSuccess;
}

int printUsage() {
    ConsoleChannel console;
    console.open();
    console.setTitle(titleText());
    for (const std::string& line : usageLines(programBaseName())) {
        console.printLine(line);
    }
    console.close();
    return kExitSuccess;
}

} // namespace

std::optional<int> selectMode(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    BuildFormatTables();
    BuildAcceptedInputExtensions();
    SetDefaults(true);
    BuildStringTable();

    const std::string action = optionName(arguments[0]);
    if (action == "-U" || action == "-T") {
        // The uninstall prompt and the screenshot mode open windows; they
        // come with the desktop interface.
        return kExitSuccess;
    }
    if (action == "-V" || action == "--VERSION") {
        return printVersion();
    }
    if (action == "-H" || action == "-?" || action == "--HELP") {
        return printUsage();
    }
    // Until the command-line options are parsed, every other start shows how
    // to use the program.
    return printUsage();
}

} // namespace zd
