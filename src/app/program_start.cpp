#include "app/program_start.h"

#include "platform/console_channel.h"
#include "settings/identity.h"
#include "settings/image_format.h"
#include "strings/string_table.h"

#include <FreeImage.h>

#include <csignal>

namespace zd {

ProgramStart::ProgramStart() {
    // The lines a reader that went away misses are lost, nothing else: a run
    // must not end in the middle of writing a file.
    std::signal(SIGPIPE, SIG_IGN);
    FreeImage_Initialise(FALSE);
    BuildFormatTables();
    BuildStringTable();
}

ProgramStart::~ProgramStart() {
    FreeImage_DeInitialise();
}

LockStatus TakeInstanceLock(InstanceLock& lock, LockMode mode) {
    const LockStatus status = lock.acquire(TitleText(), mode);
    if (status == LockStatus::Unavailable) {
        // Without a lock file nobody can tell whether another copy runs, and
        // a refusal would make the program unusable wherever the runtime
        // folder is missing or not ours (su, cron, containers). Going on
        // costs little: a console run shares no state with other copies, and
        // settings files are replaced whole, never torn.
        PrintDiagnostic(lock.problem());
    }
    return status;
}

} // namespace zd
