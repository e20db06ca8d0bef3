/*
 * Builds the manual's path by appending its file name to the program data folder.
 */
#include "ui/manual_path.h"

#include "platform/program_path.h"

namespace zd {

std::string ManualPath() {
    return ProgramDataFolder() + "manual.html";
}

} // namespace zd
