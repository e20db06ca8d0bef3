#pragma once

#include <string>

namespace zd {

// The folder of the running program file, with a trailing "/".
std::string ProgramFolder();
// The program file's own name without folder and extension ("ziridudadu").
std::string ProgramBaseName();

// The folder of the program's data (the manual, theme archives in gfx/), with
// a trailing "/". A build tree keeps it beside the binary, so the program's
// own folder is taken when manual.html or gfx/ is there; otherwise it is
// ../share/ziridudadu/ from the binary's folder, where an installation puts it.
std::string ProgramDataFolder();
// The same for a binary in `binaryFolder` (with or without a trailing "/").
std::string ProgramDataFolder(const std::string& binaryFolder);

} // namespace zd
