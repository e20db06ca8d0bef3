#pragma once

// A temporary output file as a killed run leaves it: written by a process
// that ends before it puts the file in place.

#include "platform/atomic_file.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zd::test {

// True when a child process wrote a temporary for `path` and ended.
inline bool LeaveStaleTemporary(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(WriteTemporaryFor(path, "half").path.empty() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace zd::test
