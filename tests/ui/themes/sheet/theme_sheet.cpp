// Renders every picture of the built-in set and of each installed theme, at
// every size the window uses, into one PNG for a person to look at:
//   QT_QPA_PLATFORM=offscreen theme_sheet sheet.png [gfx-folder]

#include "ui/themes/theme_images.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

using namespace zd;

// kCell is the column width for each icon key, and kLabel the left margin kept for row labels.
// bySize[s] is loaded with UI size s and drawn at kSizes[s].
constexpr int kCell = 72;
constexpr int kLabel = 110;
constexpr int kSizes[] = {16, 24, 32, 48, 64};

struct Block {
    QString title;
    std::vector<ThemeImages> bySize; // one per toolbar size
};

// Resets the device pixel ratio, so a 2.0 pixmap is drawn at its full pixel size, twice as large,
// and not scaled back down.
QImage DevicePixels(const QPixmap& pixmap) {
    QImage image = pixmap.toImage();
    image.setDevicePixelRatio(1.0);
    return image;
}

// Adds 24 for the title, each toolbar size plus 8, and 16 + 64 + 8 for the menu and button rows.
// That is 24 + 224 + 88 = 336.
int BlockHeight() {
    int height = 24;
    for (int size : kSizes) {
        height += size + 8;
    }
    return height + 16 + 64 + 8; // the menu row and the buttons row
}

void DrawBlock(QPainter& p, const Block& block, int top) {
    p.setPen(Qt::black);
    p.drawText(8, top + 16, block.title);
    int y = top + 24;
    const auto& keys = IconKeys();
    // Draws the label, then each key's icon at edge in that key's column, skipping null icons, and
    // moves y down by edge + 8.
    auto row = [&](const QString& label, int edge, auto iconOf) {
        p.setPen(Qt::darkGray);
        p.drawText(8, y + edge / 2 + 5, label);
        for (size_t i = 0; i < keys.size(); ++i) {
            const QIcon icon = iconOf(keys[i]);
            if (!icon.isNull()) {
                p.drawPixmap(kLabel + static_cast<int>(i) * kCell, y,
                             icon.pixmap(QSize(edge, edge), 1.0));
            }
        }
        y += edge + 8;
    };
    // Menu icons come from the first entry only; the menu row does not change with toolbar size.
    row("menu 16", 16, [&](const QString& key) { return block.bySize[0].menuIcon(key); });
    for (size_t s = 0; s < std::size(kSizes); ++s) {
        row(QString("toolbar %1").arg(kSizes[s]), kSizes[s],
            [&](const QString& key) { return block.bySize[s].toolbarIcon(key); });
    }
    p.setPen(Qt::darkGray);
    p.drawText(8, y + 36, "buttons");
    int x = kLabel;
    for (const QString& key : ButtonKeys()) {
        const int edge = ButtonSize(key);
        p.drawPixmap(x, y, block.bySize[0].button(key).pixmap(QSize(edge, edge), 1.0));
        x += edge + 16;
    }
    // The same buttons as a 2x screen would get them, pixel for pixel.
    for (const QString& key : ButtonKeys()) {
        const int edge = ButtonSize(key);
        p.drawImage(x, y, DevicePixels(block.bySize[0].button(key).pixmap(QSize(edge, edge), 2.0)));
        x += 2 * edge + 16;
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: theme_sheet OUT.png [GFX-FOLDER]\n");
        return 1;
    }
    // A folder given on the command line gets a trailing slash before it is scanned.
    const std::string folder = argc > 2 ? std::string(argv[2]) + "/" : ThemeFolder();
    const ThemeTable themes = ScanThemes(folder);

    std::vector<Block> blocks;
    // The built-in block holds five default ThemeImages, one for each toolbar row.
    blocks.push_back({"built-in", {}});
    for (int s = 0; s < 5; ++s) {
        blocks.back().bySize.emplace_back();
    }
    for (const ThemeEntry& theme : themes) {
        blocks.push_back(
            {QString::fromStdString(theme.displayName + " (" + theme.fileName + ")"), {}});
        for (int uiSize = 0; uiSize < 5; ++uiSize) {
            InterfaceSettings settings;
            settings.uiTheme = theme.fileName;
            settings.uiSize = uiSize;
            blocks.back().bySize.emplace_back();
            // Each theme is loaded five times, once per UI size, so each block shows the toolbar
            // icons that size selects.
            LoadTheme(blocks.back().bySize.back(), settings, themes, kAllThemeSets, folder);
        }
    }

    const int width = kLabel + static_cast<int>(IconKeys().size()) * kCell;
    // Each block gets 130 pixels beyond BlockHeight, and 100 more is left at the bottom for the
    // about row.
    const int height = static_cast<int>(blocks.size()) * (BlockHeight() + 130) + 100;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    p.setPen(Qt::darkGray);
    for (size_t i = 0; i < IconKeys().size(); ++i) {
        p.drawText(kLabel + static_cast<int>(i) * kCell, 14, IconKeys()[i]);
    }
    int top = 20;
    for (const Block& block : blocks) {
        DrawBlock(p, block, top);
        top += BlockHeight() + 130;
    }
    p.drawText(8, top + 16, "about");
    p.drawPixmap(kLabel, top, AboutPicture(1.0));
    p.drawImage(kLabel + 380, top, DevicePixels(AboutPicture(2.0)));
    p.end();
    // The exit code is 1 when saving the PNG fails.
    return sheet.save(argv[1]) ? 0 : 1;
}
