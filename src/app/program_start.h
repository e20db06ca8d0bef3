#pragma once

#include "platform/instance_lock.h"

namespace zd {

// What every start of either program does first, undone when it ends: the
// allocator keeps freed working memory for the next frame, a reader that
// goes away (ziridudadu ... | head) does not end the process, the image
// library is set up, and the tables both modes read are built.
class ProgramStart {
public:
    ProgramStart();
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;
};

// Takes the single-instance lock named after the title: shared by console
// runs, which may run side by side, exclusive for a window. A lock that
// cannot be had at all is said on standard error, and the start goes on.
LockStatus TakeInstanceLock(InstanceLock& lock, LockMode mode);

} // namespace zd
