#pragma once

#include <string>
#include <vector>

namespace zd {

// The usage text of "-h", with the program name filled in.
std::vector<std::string> UsageLines(const std::string& programName);

} // namespace zd
