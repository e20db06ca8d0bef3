#pragma once

#include <string>

namespace zd {

// A bash completion script for the program, made from the option table:
// every long and short option, the words a word option takes, and file names
// for the options that take a path. zsh runs it through bashcompinit.
std::string BashCompletion();

} // namespace zd
