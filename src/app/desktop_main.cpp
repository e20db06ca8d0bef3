#include "app/program_start.h"
#include "ui/open_window.h"
#include "ui/window_handoff.h"

// The desktop program: the windows. The console program hands every start
// that opens one to it, with the same arguments; it links nothing of the
// console front end.
int main(int argc, char** argv) {
    const zd::ProgramStart started;
    zd::InstanceLock lock;
    if (zd::TakeInstanceLock(lock, zd::LockMode::Exclusive) == zd::LockStatus::HeldByOther) {
        // A second desktop start ends quietly; files it names go to the
        // window that is open.
        return zd::HandToOpenWindow(argc, argv);
    }
    return zd::OpenWindow(argc, argv);
}
