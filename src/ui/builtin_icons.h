#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zd {

// The pictures the window shows until a theme replaces them, drawn here at
// any size so that they stay sharp: the buttons "Convert" (64 px), "InFiles"
// and "InFolder" (48 px), and the icons "New", "Add", "InFiles", "InFolder",
// "OutFolder", "OutFormat", "FavFolder", "ImportFiles", "ExportFiles", "Exit",
// "Copy", "Delete", "SelectAll", "Convert", "Error", "Preferences",
// "CustomConverter", "Help", "Email", "Web", "Updates", "About".
// An unknown key gives a transparent picture.
QPixmap BuiltinImage(const QString& key, int size);

// The same picture at every size a menu, a toolbar or a button asks for.
QIcon BuiltinIcon(const QString& key);

// Toolbar icon edge from Interface/UI Size: 0 16, 1 24, 2 32, 3 48, 4 64
// pixels; anything else 16.
int ToolbarIconSize(int uiSize);

} // namespace zd
