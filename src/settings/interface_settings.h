#pragma once

#include <cstdint>
#include <string>

namespace zd {

// The preferences that are not about conversion; they live in the same
// settings file.
struct InterfaceSettings {
    std::string settingsFilePath; // not stored in the file
    std::string language;
    int32_t updateRange = 0; // UpdateRange
    int32_t updateDate = 0;  // seconds since 1970, local wall-clock time
    int8_t saveWindowPosition = 0;
    int8_t isMaximized = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string uiTheme;
    int32_t uiSize = 0;           // IconSize: 16, 24, 32, 48 or 64 pixels
    std::string recentOutFolders; // TAB-separated, most recent first
    std::string recentFiles;
    // The folder the last file or folder chooser ended in, where the next one
    // opens when the command has no start of its own.
    std::string lastFolder;
    int8_t cleanRecentFiles = 0;
};

} // namespace zd
