#pragma once

namespace zd {

// The whole life of the process; returns its exit status.
int RunProgram(int argc, char** argv);

} // namespace zd
