/*
 * Replaces this process with the desktop program beside it, same arguments; execv returns only
 * when that fails, hence the diagnostic and refusal status.
 */
#include "app/desktop_handoff.h"

#include "cli/exit_status.h"
#include "platform/console_channel.h"
#include "platform/program_path.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zd {

int HandOverToDesktop(int, char** argv) {
    const std::string path = ProgramFolder() + kDesktopProgramName;
    execv(path.c_str(), argv);
    PrintDiagnostic("cannot start the desktop program " + path + ": " + std::strerror(errno));
    return kExitRefused;
}

} // namespace zd
