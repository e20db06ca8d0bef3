#pragma once

namespace zd {

// The desktop start and end: settings file, string table, main window and
// event loop; on the way out the window placement is recorded, the output
// folder history cleared when it is not to be kept, and the settings file
// saved. Files and folders named among the arguments are added to the list
// as a drop adds them. The caller holds the single-instance lock. Returns
// the exit status.
int RunDesktop(int argc, char** argv);

} // namespace zd
