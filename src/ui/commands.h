#pragma once

#include <span>

namespace zd {

// Command numbers shared by menu items, toolbar buttons and shortcuts.
enum class Command {
    New = 0,
    Exit = 3,
    AddChooser = 4,
    SelectInputFiles = 5,
    SelectInputFolder = 6,
    SelectOutputFolder = 7,
    OutputFormatOptions = 8,
    ImportList = 9,
    ExportList = 10,
    Copy = 11,
    Delete = 12,
    SelectAll = 13,
    Convert = 14,
    FindConverter = 16,
    Preferences = 17,
    Manual = 18,
    SendFeedback = 21,
    VisitHomepage = 22,
    CheckUpdates = 23,
    About = 24,
};

// One row of the menu bar; a row without a key is a separator.
struct MenuItem {
    const char* menu;     // Menu section key of the menu's title
    const char* key;      // Menu section key of the item's text
    const char* shortcut; // shown after a TAB, empty for none
    const char* image;    // image key
    Command command;
};

std::span<const MenuItem> MenuTable();

// One button of the main toolbar; a row without an image is a separator.
struct ToolbarItem {
    const char* image;
    const char* key; // Menu section key of the tooltip
    Command command;
};

std::span<const ToolbarItem> ToolbarTable();

} // namespace zd
