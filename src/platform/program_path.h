#pragma once

#include <string>

namespace zd {

// The folder of the running program file, with a trailing "/".
std::string ProgramFolder();
// The program file's own name without folder and extension ("ziridudadu").
std::string ProgramBaseName();

} // namespace zd
