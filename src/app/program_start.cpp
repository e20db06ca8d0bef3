#include "app/program_start.h"

#include "platform/console_channel.h"
#include "settings/identity.h"
#include "settings/image_format.h"
#include "strings/string_table.h"

#include <FreeImage.h>

#include <csignal>

#include <malloc.h>

namespace zd {

namespace {

// Each worker allocates about the same few megabytes for every frame (the
// canvas, the decoder's window, the encoded bytes). The allocator's default
// hands the free end of a worker's heap back to the system as soon as it
// passes a bound that grows with the largest block freed, so the next frame
// faults every page in again: side by side, 20 times the page faults of one
// worker, and a quarter more processor time. Fixed bounds keep up to 4 MiB
// a heap for the next frame; blocks larger than that still come from, and
// go back to, the system directly.
void KeepWorkingMemory() {
    constexpr int kKept = 4 << 20;
    mallopt(M_MMAP_THRESHOLD, kKept);
    mallopt(M_TRIM_THRESHOLD, kKept);
}

} // namespace

ProgramStart::ProgramStart() {
    KeepWorkingMemory();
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
