#pragma once

#include "settings/interface_settings.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace zd {

// Every picture of the window is addressed by a key within one of three sets:
// the large buttons ("Convert" 64 px, "InFiles" and "InFolder" 48 px), the
// menu icons (16 px) and the toolbar icons (at the toolbar size).
enum class ImageSet { Buttons, MenuIcons, ToolbarIcons };

const std::vector<QString>& ButtonKeys();
// The keys of both icon sets.
const std::vector<QString>& IconKeys();

// The nominal edge in pixels of a set's pictures; the toolbar's follows
// Interface/UI Size.
int ButtonSize(const QString& key);
inline constexpr int kMenuIconSize = 16;
// Interface/UI Size: 0 16, 1 24, 2 32, 3 48, 4 64 pixels; any other value 16.
int ToolbarIconSize(int uiSize);

// A built-in picture rendered from its vector source at `edge` pixels; the
// buttons have drawings of their own, other sets share the icon of the key.
// Null for an unknown key.
QImage BuiltinImage(ImageSet set, const QString& key, int edge);
// The same picture at every size a menu, toolbar or button may ask for, so
// that it stays sharp on a high-DPI screen.
QIcon BuiltinIcon(ImageSet set, const QString& key);
// The picture of Converter > Preview, which themes do not draw: built in
// only, at every size, like BuiltinIcon.
QIcon PreviewIcon();
// The About box's picture strip, 360 x 40 device-independent pixels.
QPixmap AboutPicture(qreal devicePixelRatio = 1.0);

// The pictures the window shows: the built-in ones until a theme replaces
// some of them. Needs a QGuiApplication.
class ThemeImages {
public:
    ThemeImages();

    // A null icon for a key the set does not have.
    QIcon image(ImageSet set, const QString& key) const;
    QIcon button(const QString& key) const { return image(ImageSet::Buttons, key); }
    QIcon menuIcon(const QString& key) const { return image(ImageSet::MenuIcons, key); }
    QIcon toolbarIcon(const QString& key) const { return image(ImageSet::ToolbarIcons, key); }

    void setImage(ImageSet set, const QString& key, const QIcon& icon);

private:
    std::array<std::map<QString, QIcon>, 3> sets_;
};

// An installed theme: its archive's file name without ".zip" and the display
// name from its theme.cfg.
struct ThemeEntry {
    std::string fileName;
    std::string displayName;
};
using ThemeTable = std::vector<ThemeEntry>;

// The folder of the installed theme archives, with a trailing "/".
std::string ThemeFolder();

// The themes in `folder` ("*.zip"), ordered by file name. An archive without
// a readable display name is not a theme and is left out. Empty when the
// folder does not exist.
ThemeTable ScanThemes(const std::string& folder = ThemeFolder());

// The display name of `folder` + fileName + ".zip", or empty when the archive
// or its theme.cfg cannot be read.
std::string ThemeName(const std::string& fileName, const std::string& folder = ThemeFolder());

// Which sets LoadTheme replaces.
struct ThemeSets {
    bool buttons = false;
    bool menuIcons = false;
    bool toolbarIcons = false;
};
inline constexpr ThemeSets kAllThemeSets{true, true, true};
inline constexpr ThemeSets kToolbarIconsOnly{false, false, true};

// Replaces the chosen sets' pictures with those of the theme
// settings.uiTheme, toolbar icons at ToolbarIconSize(settings.uiSize).
// When that theme is not installed, the last theme of `themes` takes its
// place and its name is stored in settings.uiTheme. A key keeps its current
// picture when the archive cannot be read, names no entry for it, or the
// entry is missing or not a PNG of a sane size. An entry "x.png" may come
// with "x@2x.png", twice the size, for high-DPI screens.
// Returns the number of pictures replaced.
int LoadTheme(ThemeImages& images, InterfaceSettings& settings, const ThemeTable& themes,
              ThemeSets sets, const std::string& folder = ThemeFolder());

} // namespace zd
