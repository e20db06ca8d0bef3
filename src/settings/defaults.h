#pragma once

#include "settings/settings.h"

namespace zd {

// Sets every conversion and interface setting of `records` to its default.
// Console mode differs only in Transform/Keep Aspect Ratio (0 instead of 1).
void SetDefaults(Settings& records, bool consoleMode);

// A fresh record with every default.
Settings DefaultSettings(bool consoleMode);

// The window system reports the desktop size here, so that the default
// window is centred; without it the window's left and top edges are 100.
void SetDesktopSize(int width, int height);

// Applies `setting`'s default to its field in `records`.
struct SettingDescriptor;
void ApplyDefault(const SettingDescriptor& setting, Settings& records, bool consoleMode);

} // namespace zd
