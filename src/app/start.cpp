#include "app/start.h"

#include "app/program_start.h"
#include "app/select_mode.h"

#include <string>
#include <vector>

namespace zd {

int RunProgram(int argc, char** argv, WindowOpener openWindow) {
    const ProgramStart started;
    const Start start = ReadStart(std::vector<std::string>(argv + 1, argv + argc));
    if (start.kind == Start::Window) {
        // The window's program takes the lock itself: it opens the window,
        // or hands the files this start names to the window that is open.
        return openWindow(argc, argv);
    }
    InstanceLock lock;
    if (TakeInstanceLock(lock, LockMode::Shared) == LockStatus::HeldByOther) {
        // A console call says why it did nothing.
        return RefuseSecondInstance();
    }
    return RunConsoleStart(start);
}

} // namespace zd
