#pragma once

#include <string>

namespace zd {

// The HTML user manual that Help > User Manual opens.
std::string ManualPath();

} // namespace zd
