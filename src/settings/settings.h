#pragma once

#include "settings/conversion_settings.h"
#include "settings/interface_settings.h"

namespace zd {

// Everything the settings file holds. The desktop owns one for its whole
// life and the preferences edit a copy of it; a console run owns one built
// from the defaults and its options. Nothing reads a process-wide instance.
struct Settings {
    ConversionSettings conversion;
    InterfaceSettings interface;
};

} // namespace zd
