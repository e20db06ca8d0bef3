/*
 * Supplies the window's pictures and replaces them from theme archives. Built-in pictures are SVG
 * resources rendered into QIcons at several fixed edges. ThemeImages keeps one key-to-icon map per
 * ImageSet, fills the maps with the built-ins on construction and lets setImage overwrite single
 * keys. ScanThemes lists the zip archives in a folder whose theme.cfg gives a display name.
 * LoadTheme resolves the configured theme, maps each key through theme.cfg to a PNG entry name,
 * and reads all those entries and their "@2x" companions in one pass. It then decodes them under a
 * size cap and hands the results to setImage.
 */
#include "ui/themes/theme_images.h"

#include "platform/program_path.h"
#include "platform/text.h"
#include "settings/setting_codes.h"
#include "ui/themes/theme_archive.h"
#include "ui/themes/theme_cfg.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <filesystem>
#include <set>

namespace zd {

namespace {
// Theme pictures larger than this are refused before they are decoded.
constexpr int kMaxThemeImageEdge = 512;
// The built-in icons are rendered at these edges; Qt picks or scales down the
// nearest for any size and device pixel ratio a widget asks for.
constexpr int kBuiltinEdges[] = {16, 20, 24, 32, 40, 48, 64, 96, 128};

// The enum order gives Buttons 0, MenuIcons 1 and ToolbarIcons 2, the three slots of sets_.
size_t SetIndex(ImageSet set) {
    return static_cast<size_t>(set);
}

QString SourceOf(ImageSet set, const QString& key) {
    // "InFiles" becomes "infiles.svg". A button prefers ":/builtin/button_infiles.svg" when that
    // resource exists and otherwise falls back to the shared icon drawing.
    const QString name = key.toLower() + ".svg";
    if (set == ImageSet::Buttons) {
        QString button = ":/builtin/button_" + name;
        if (QFile::exists(button)) {
            return button;
        }
    }
    return ":/builtin/" + name;
}

bool IsKeyOf(ImageSet set, const QString& key) {
    // The menu and toolbar sets share IconKeys.
    const auto& keys = set == ImageSet::Buttons ? ButtonKeys() : IconKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

QImage Render(const QString& source, QSize size) {
    QSvgRenderer renderer(source);
    // A missing or unparsable resource yields a null image.
    if (!renderer.isValid()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's memory is uninitialised, so it is cleared to transparency before the drawing
    // goes on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // render stretches the drawing over the whole image.
    renderer.render(&painter);
    return image;
}

// A theme picture, or a null image when the bytes are not a PNG of a sane size.
QImage DecodePng(const std::string& bytes) {
    // fromRawData does not copy, so `bytes` must outlive the buffer and reader, which both end
    // with this call.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // size() reads only the header, so a 600 x 600 picture is refused before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxThemeImageEdge ||
        size.height() > kMaxThemeImageEdge) {
        return {};
    }
    QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// "copy_16.png" -> "copy_16@2x.png", the name Qt gives double-size artwork.
std::string DoubleSizeEntryName(const std::string& entry) {
    const size_t dot = ToLowerAscii(entry).rfind(".png");
    if (dot == std::string::npos) {
        return {};
    }
    return entry.substr(0, dot) + "@2x" + entry.substr(dot);
}

// A theme name comes from the settings file: it names an archive inside the
// theme folder, never a path.
bool IsPlainName(const std::string& name) {
    // A name containing '/' or consisting only of "." or ".." is refused, so `folder` + name +
    // ".zip" is a file directly inside the folder.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

bool IsUsableEntryName(const std::string& entry) {
    // Refuses names that are empty, start with '/' or contain "..".
    return !entry.empty() && entry.front() != '/' && entry.find("..") == std::string::npos;
}

// One picture LoadTheme asks for: its set, its key and the archive entry that should hold it.
struct Wanted {
    ImageSet set;
    QString key;
    std::string entry;
};
} // namespace

const std::vector<QString>& ButtonKeys() {
    static const std::vector<QString> keys = {"Convert", "InFiles", "InFolder"};
    return keys;
}

const std::vector<QString>& IconKeys() {
    static const std::vector<QString> keys = {"New",
                                              "Add",
                                              "InFiles",
                                              "InFolder",
                                              "OutFolder",
                                              "OutFormat",
                                              "FavFolder",
                                              "ImportFiles",
                                              "ExportFiles",
                                              "Exit",
                                              "Copy",
                                              "Delete",
                                              "SelectAll",
                                              "Convert",
                                              "Error",
                                              "Preferences",
                                              "CustomConverter",
                                              "Help",
                                              "Email",
                                              "Web",
                                              "Updates",
                                              "About"};
    return keys;
}

int ButtonSize(const QString& key) {
    // 64 for "Convert" and 48 for every other key, known or not.
    return key == "Convert" ? 64 : 48;
}

// kLargeIcons gives 32, and any value not listed gives 16.
int ToolbarIconSize(int uiSize) {
    switch (uiSize) {
    case kMediumIcons:
        return 24;
    case kLargeIcons:
        return 32;
    case kExtraLargeIcons:
        return 48;
    case kHugeIcons:
        return 64;
    default:
        return 16;
    }
}

QImage BuiltinImage(ImageSet set, const QString& key, int edge) {
    // An unknown key returns a null image without touching any resource.
    if (!IsKeyOf(set, key)) {
        return {};
    }
    return Render(SourceOf(set, key), QSize(edge, edge));
}

QIcon BuiltinIcon(ImageSet set, const QString& key) {
    QIcon icon;
    if (!IsKeyOf(set, key)) {
        return icon;
    }
    const QString source = SourceOf(set, key);
    // Nine pixmaps, from 16 to 128 pixels.
    for (int edge : kBuiltinEdges) {
        icon.addPixmap(QPixmap::fromImage(Render(source, QSize(edge, edge))));
    }
    return icon;
}

QIcon PreviewIcon() {
    QIcon icon;
    for (int edge : kBuiltinEdges) {
        icon.addPixmap(QPixmap::fromImage(Render(":/builtin/preview.svg", QSize(edge, edge))));
    }
    return icon;
}

QPixmap AboutPicture(qreal devicePixelRatio) {
    // A ratio of 1.5 renders 540 x 60 device pixels. Setting the ratio makes the pixmap lay out as
    // 360 x 40.
    const QSize size(qRound(360 * devicePixelRatio), qRound(40 * devicePixelRatio));
    QPixmap pixmap = QPixmap::fromImage(Render(":/builtin/about_picture.svg", size));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

ThemeImages::ThemeImages() {
    // Buttons get their own drawings where those exist.
    for (const QString& key : ButtonKeys()) {
        sets_[SetIndex(ImageSet::Buttons)][key] = BuiltinIcon(ImageSet::Buttons, key);
    }
    for (const QString& key : IconKeys()) {
        // Rendered once and stored in both icon maps.
        const QIcon icon = BuiltinIcon(ImageSet::MenuIcons, key);
        sets_[SetIndex(ImageSet::MenuIcons)][key] = icon;
        sets_[SetIndex(ImageSet::ToolbarIcons)][key] = icon;
    }
}

QIcon ThemeImages::image(ImageSet set, const QString& key) const {
    const auto& images = sets_[SetIndex(set)];
    const auto found = images.find(key);
    // An unknown key gives a null icon.
    return found == images.end() ? QIcon() : found->second;
}

void ThemeImages::setImage(ImageSet set, const QString& key, const QIcon& icon) {
    // Replaces the key's icon or adds the key; the key is not checked against ButtonKeys or
    // IconKeys.
    sets_[SetIndex(set)][key] = icon;
}

std::string ThemeFolder() {
    return ProgramDataFolder() + "gfx/";
}

std::string ThemeName(const std::string& fileName, const std::string& folder) {
    // Only theme.cfg is requested, so no picture is read.
    const auto entries = ReadZipEntries(folder + fileName + ".zip", {"theme.cfg"});
    if (!entries || entries->count("theme.cfg") == 0) {
        return {};
    }
    // Matched as a line prefix inside [Theme], as CfgValue describes.
    return CfgValue(entries->at("theme.cfg"), "Theme", "Name");
}

ThemeTable ScanThemes(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Iteration stops at the first error, so a missing folder yields an empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string file = it->path().filename().string();
        // ".zip" is matched in any letter case: "Blue.ZIP" gives "Blue". The length test skips a
        // file named just ".zip".
        if (file.size() > 4 && EqualsIgnoreCase(file.substr(file.size() - 4), ".zip") &&
            it->is_regular_file(error)) {
            names.push_back(file.substr(0, file.size() - 4));
        }
    }
    // Sorted by byte order, so themes.back() in LoadTheme is the last name in that order.
    std::sort(names.begin(), names.end());
    ThemeTable themes;
    for (const std::string& name : names) {
        std::string displayName = ThemeName(name, folder);
        // An archive without a display name is left out.
        if (!displayName.empty()) {
            themes.push_back({name, std::move(displayName)});
        }
    }
    return themes;
}

int LoadTheme(ThemeImages& images, InterfaceSettings& settings, const ThemeTable& themes,
              ThemeSets sets, const std::string& folder) {
    std::error_code error;
    // The last scanned theme replaces an unusable or missing name. With no themes, the name stays
    // as it is and the tests below decide.
    if ((!IsPlainName(settings.uiTheme) ||
         !std::filesystem::exists(folder + settings.uiTheme + ".zip", error)) &&
        !themes.empty()) {
        settings.uiTheme = themes.back().fileName;
    }
    // Still unusable after the fallback: nothing is loaded and 0 is returned.
    if (!IsPlainName(settings.uiTheme)) {
        return 0;
    }
    const std::string path = folder + settings.uiTheme + ".zip";
    const auto cfgEntries = ReadZipEntries(path, {"theme.cfg"});
    if (!cfgEntries || cfgEntries->count("theme.cfg") == 0) {
        // A missing archive also ends here, with every key keeping its picture.
        return 0;
    }
    const std::string& cfg = cfgEntries->at("theme.cfg");

    std::vector<Wanted> wanted;
    const auto want = [&](ImageSet set, const std::vector<QString>& keys, const char* section,
                          int size) {
        for (const QString& key : keys) {
            const std::string value = CfgValue(cfg, section, key.toStdString());
            // An empty value leaves the entry empty, which IsUsableEntryName refuses, so that key
            // is not requested.
            const std::string entry = value.empty() ? std::string() : ThemeEntryName(value, size);
            if (IsUsableEntryName(entry)) {
                wanted.push_back({set, key, entry});
            }
        }
    };
    if (sets.buttons) {
        want(ImageSet::Buttons, ButtonKeys(), "Buttons", 16);
    }
    if (sets.menuIcons) {
        // Menu and toolbar icons read the same [Icons] values and differ only in the size suffix:
        // "copy" becomes "copy_16.png" for the menu and "copy_32.png" for the toolbar at
        // kLargeIcons.
        want(ImageSet::MenuIcons, IconKeys(), "Icons", kMenuIconSize);
    }
    if (sets.toolbarIcons) {
        want(ImageSet::ToolbarIcons, IconKeys(), "Icons", ToolbarIconSize(settings.uiSize));
    }
    // A set removes duplicate names, so the archive is read once for all pictures.
    std::set<std::string> names;
    for (const Wanted& w : wanted) {
        names.insert(w.entry);
        names.insert(DoubleSizeEntryName(w.entry));
    }
    const auto entries = ReadZipEntries(path, names);
    // An unreadable archive returns 0, and the current pictures stay.
    if (!entries) {
        return 0;
    }

    int replaced = 0;
    for (const Wanted& w : wanted) {
        const auto found = entries->find(w.entry);
        if (found == entries->end()) {
            continue;
        }
        // A missing or undecodable entry leaves the key with its current picture.
        const QImage image = DecodePng(found->second);
        if (image.isNull()) {
            continue;
        }
        QIcon icon(QPixmap::fromImage(image));
        const auto twice = entries->find(DoubleSizeEntryName(w.entry));
        if (twice != entries->end()) {
            const QImage large = DecodePng(twice->second);
            // The "@2x" picture is added only at exactly twice the size, such as 32 x 32 for 16 x
            // 16. Otherwise the icon has one size only.
            if (large.size() == image.size() * 2) {
                icon.addPixmap(QPixmap::fromImage(large));
            }
        }
        images.setImage(w.set, w.key, icon);
        // Each set counts separately, so an entry used by both icon sets counts twice.
        ++replaced;
    }
    return replaced;
}

} // namespace zd
