#include "app/start.h"

#include "app/program_start.h"
#include "app/select_mode.h"
#include "cli/exit_status.h"

#include <string>
#include <vector>

namespace zd {

int RunProgram(int argc, char** argv, WindowOpener openWindow) {
    const ProgramStart started;
    const Start start = ReadStart(std::vector<std::string>(argv + 1, argv + argc));
    const bool console = start.kind != Start::Window;
    InstanceLock lock;
    const LockStatus locked =
        TakeInstanceLock(lock, console ? LockMode::Shared : LockMode::Exclusive);
    if (locked == LockStatus::HeldByOther) {
        // A second desktop start ends quietly; a console call says why it
        // did nothing.
        return console ? RefuseSecondInstance() : kExitSuccess;
    }
    return console ? RunConsoleStart(start) : openWindow(argc, argv);
}

} // namespace zd
