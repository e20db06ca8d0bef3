/*
 * Holds the menu bar and the main toolbar as two constant tables of rows, kept in the order they
 * are to appear. MenuTable and ToolbarTable hand them out as spans over static storage, so the
 * spans stay valid for the whole program. Each row gives a string-table key for its text or
 * tooltip, an image key, an optional shortcut and the Command it triggers. A null key in a menu
 * row, or a null image in a toolbar row, marks a separator.
 */
#include "ui/commands.h"

#include <array>

namespace zd {

namespace {

// The null key is what marks the separator; Command::New only fills the field.
constexpr MenuItem Separator(const char* menu) {
    return {menu, nullptr, "", "", Command::New};
}

// std::array deduces the element type and the count (25 rows here) from the initialisers, so
// adding a row needs no size change. Rows of one menu stand together: File, Edit, Converter, Help.
constexpr std::array kMenuTable = {
    MenuItem{"File", "New", "Ctrl+N", "New", Command::New},
    Separator("File"),
    MenuItem{"File", "Select Input Files", "", "Add", Command::AddChooser},
    MenuItem{"File", "Select Output Folder", "", "OutFolder", Command::SelectOutputFolder},
    Separator("File"),
    MenuItem{"File", "Import Input Files", "", "ImportFiles", Command::ImportList},
    MenuItem{"File", "Export Input Files", "", "ExportFiles", Command::ExportList},
    Separator("File"),
    MenuItem{"File", "Exit", "Alt+X", "Exit", Command::Exit},
    MenuItem{"Edit", "Copy", "Ctrl+C", "Copy", Command::Copy},
    MenuItem{"Edit", "Delete", "Ctrl+Del", "Delete", Command::Delete},
    Separator("Edit"),
    MenuItem{"Edit", "Select All", "Ctrl+A", "SelectAll", Command::SelectAll},
    MenuItem{"Converter", "Convert", "F5", "Convert", Command::Convert},
    Separator("Converter"),
    MenuItem{"Converter", "Custom Converter", "", "CustomConverter", Command::FindConverter},
    Separator("Converter"),
    MenuItem{"Converter", "Preferences", "", "Preferences", Command::Preferences},
    MenuItem{"Help", "Manual", "F1", "Help", Command::Manual},
    Separator("Help"),
    MenuItem{"Help", "Send Feedback", "", "Email", Command::SendFeedback},
    MenuItem{"Help", "Visit Homepage", "", "Web", Command::VisitHomepage},
    MenuItem{"Help", "Check For New Version", "", "Updates", Command::CheckUpdates},
    Separator("Help"),
    MenuItem{"Help", "About", "", "About", Command::About},
};

// A separator here has a null image and a null tooltip key; its command only fills the field.
constexpr ToolbarItem kToolbarSeparator{nullptr, nullptr, Command::New};

// Twelve rows, three of them separators; tooltip keys reuse the menu item keys, so a button and
// its menu item read the same.
constexpr std::array kToolbarTable = {
    ToolbarItem{"New", "New", Command::New},
    ToolbarItem{"Add", "Select Input Files", Command::AddChooser},
    ToolbarItem{"OutFolder", "Select Output Folder", Command::SelectOutputFolder},
    kToolbarSeparator,
    ToolbarItem{"Preferences", "Preferences", Command::Preferences},
    kToolbarSeparator,
    ToolbarItem{"Convert", "Convert", Command::Convert},
    kToolbarSeparator,
    ToolbarItem{"Help", "Manual", Command::Manual},
    ToolbarItem{"Email", "Send Feedback", Command::SendFeedback},
    ToolbarItem{"Web", "Visit Homepage", Command::VisitHomepage},
    ToolbarItem{"Updates", "Check For New Version", Command::CheckUpdates},
};

} // namespace

// The array has static storage duration, so the returned span never dangles.
std::span<const MenuItem> MenuTable() {
    return kMenuTable;
}

std::span<const ToolbarItem> ToolbarTable() {
    return kToolbarTable;
}

} // namespace zd
