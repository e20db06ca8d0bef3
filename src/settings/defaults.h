#pragma once

namespace zd {

// Sets every conversion and interface setting to its default. Console mode
// differs only in Transform/Keep Aspect Ratio (0 instead of 1).
void SetDefaults(bool consoleMode);

// The window system reports the desktop size here, so that the default
// window is centred; without it the window's left and top edges are 100.
void SetDesktopSize(int width, int height);

// Applies `setting`'s default to its field.
struct SettingDescriptor;
void ApplyDefault(const SettingDescriptor& setting, bool consoleMode);

} // namespace zd
