#pragma once

#include <string>

namespace zd {

// The desktop's per-user settings file: config.ini in Marvost/ziridudadu
// below $XDG_CONFIG_HOME (an absolute path), else below ~/.config. Creates
// the folders that are missing, stores the path in
// interfaceSettings.settingsFilePath and returns it.
std::string SettingsFilePath();

// Fills the conversion and interface settings from the file at
// interfaceSettings.settingsFilePath, every key absent from it with its
// fallback, or with the desktop defaults when the file cannot be read; then
// brings settings written by older layouts up to date.
void LoadSettings();

// Writes the settings file, replacing it atomically. False when it could not
// be written; the file that stood there is then left as it was.
bool SaveSettings();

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
ResetOutcome ResetToDefaults();

} // namespace zd
