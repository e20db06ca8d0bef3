#pragma once

#include "settings/settings.h"

#include <string>

namespace zd {

// The desktop's per-user settings file: config.ini in Marvost/ziridudadu
// below $XDG_CONFIG_HOME (an absolute path), else below ~/.config. Creates
// the folders that are missing and returns the path; the caller keeps it in
// InterfaceSettings::settingsFilePath.
std::string SettingsFilePath();

// Fills `records` from the file at records.interface.settingsFilePath, every
// key absent from it with its fallback, or with the desktop defaults when the
// file cannot be read; then brings settings written by older layouts up to
// date.
void LoadSettings(Settings& records);

// Writes `records` to their settings file, replacing it atomically. False
// when it could not be written; the file that stood there is then left as it
// was.
bool SaveSettings(const Settings& records);

struct ResetOutcome {
    // Compared with the values before the reset; the window reloads its theme
    // or icon size when these are set.
    bool themeChanged = false;
    bool iconSizeChanged = false;
    bool saved = false;
};

// The confirmed "Defaults" command of the preferences: every setting of both
// records back to the desktop defaults (history, language and window
// placement included), then the file is saved.
ResetOutcome ResetToDefaults(Settings& records);

} // namespace zd
