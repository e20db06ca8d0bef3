#include "app/start.h"

#include "app/identity.h"
#include "app/select_mode.h"
#include "app/usage.h"
#include "cli/exit_status.h"
#include "platform/console_channel.h"
#include "platform/instance_lock.h"
#include "platform/program_path.h"
#include "settings/image_format.h"
#include "strings/string_table.h"
#include "ui/desktop.h"

#include <FreeImage.h>

#include <csignal>

#include <string>
#include <vector>

namespace zd {

namespace {

int RefuseSecondInstance() {
    ConsoleChannel console;
    console.open();
    console.setTitle(TitleText());
    console.printLine("Error: Another instance of " + TitleText() + " is already running");
    console.close();
    return kExitRefused;
}

} // namespace

int RunProgram(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // A reader that goes away (ziridudadu ... | head) must not end a run in
    // the middle of writing a file; the lines it misses are lost, nothing else.
    std::signal(SIGPIPE, SIG_IGN);
    FreeImage_Initialise(FALSE);
    InstanceLock lock;
    int status = kExitSuccess;
    if (!lock.acquire(TitleText())) {
        // A second desktop start ends quietly; a console call says why it
        // did nothing.
        status = IsConsoleStart(arguments) ? RefuseSecondInstance() : kExitSuccess;
    } else if (auto consoleStatus = SelectMode(arguments)) {
        status = *consoleStatus;
    } else {
        status = RunDesktop(argc, argv);
    }
    FreeImage_DeInitialise();
    return status;
}

} // namespace zd
