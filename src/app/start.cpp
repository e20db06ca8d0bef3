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

#include <FreeImage.h>

#include <csignal>

#include <string>
#include <vector>

namespace zd {

int RunProgram(int argc, char** argv, WindowOpener openWindow) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // A reader that goes away (ziridudadu ... | head) must not end a run in
    // the middle of writing a file; the lines it misses are lost, nothing else.
    std::signal(SIGPIPE, SIG_IGN);
    FreeImage_Initialise(FALSE);
    // The tables both modes read, built once before anything else runs.
    BuildFormatTables();
    BuildStringTable();
    const Start start = ReadStart(arguments);
    const bool console = start.kind != Start::Window;
    InstanceLock lock;
    const LockStatus locked =
        lock.acquire(TitleText(), console ? LockMode::Shared : LockMode::Exclusive);
    if (locked == LockStatus::Unavailable) {
        // Without a lock file nobody can tell whether another copy runs, and
        // a refusal would make the program unusable wherever the runtime
        // folder is missing or not ours (su, cron, containers). Going on
        // costs little: a console run shares no state with other copies, and
        // settings files are replaced whole, never torn.
        PrintDiagnostic(lock.problem());
    }
    int status = kExitSuccess;
    if (locked == LockStatus::HeldByOther) {
        // A second desktop start ends quietly; a console call says why it
        // did nothing.
        status = console ? RefuseSecondInstance() : kExitSuccess;
    } else if (console) {
        status = RunConsoleStart(start);
    } else {
        status = openWindow(argc, argv);
    }
    FreeImage_DeInitialise();
    return status;
}

} // namespace zd
