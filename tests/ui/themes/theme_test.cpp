/*
 * Tests theme handling: reading theme.cfg values, naming archive entries, mapping UI size codes to
 * toolbar edges, the built-in pictures, and loading zip themes into ThemeImages. Archives are
 * built in memory with libarchive from name and byte pairs and written into a temporary gfx/
 * folder. Each test therefore fixes exactly which entries and PNG sizes exist. LoadTheme's result
 * is compared with the number of pictures the theme should replace. cacheKey comparisons show
 * which pictures were left untouched. A last test loads the installed themes at every UI size.
 */
#include "ui/themes/theme_archive.h"
#include "ui/themes/theme_cfg.h"
#include "ui/themes/theme_images.h"

#include "support/temp_dir.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <random>
#include <utility>
#include <vector>

namespace zd {
namespace {

using test::TempDir;

// Pixmaps and icons need the application object; one lives for the whole run.
bool NeedGui() {
    // Statics make one QGuiApplication for the whole process. argc and argv are static as well
    // because the application keeps referring to them. Later calls reuse the same object.
    static int argc = 1;
    static char name[] = "test_themes";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app != nullptr;
}

// Encodes the image as PNG bytes in memory, ready to become an archive entry.
std::string Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string SolidPng(int edge, QColor colour) {
    QImage image(edge, edge, QImage::Format_ARGB32);
    image.fill(colour);
    return Png(image);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// A zip archive holding `entries` in order, as a theme author would make it.
std::string ZipBytes(const Entries& entries) {
    // A 16 MiB output buffer; archive_write_open_memory sets used to the number of bytes written
    // into it.
    std::vector<char> out(16u << 20);
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), out.size(), &used);
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size is set before the header is written, since the header records it.
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a, entry);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    // Only the used bytes of the buffer form the archive.
    return std::string(out.data(), used);
}

std::string Cfg(const std::string& name, const std::string& buttons, const std::string& icons) {
    // Uses CRLF line ends; the buttons and icons text must bring its own.
    return "[Theme]\r\nName=" + name + "\r\n[Buttons]\r\n" + buttons + "[Icons]\r\n" + icons;
}

QColor ColourOf(const QIcon& icon, int edge) {
    // Reads the centre pixel of the icon drawn at edge x edge on a 1.0 scale, which is enough to
    // tell the solid test colours apart.
    return icon.pixmap(QSize(edge, edge), 1.0).toImage().pixelColor(edge / 2, edge / 2);
}

QList<QSize> SizesOf(const QIcon& icon) {
    return icon.availableSizes();
}

TEST(CfgValue, ReadsOneValueOfOneSection) {
    const std::string text = "[Theme]\r\nName=Hand-drawn\r\n"
                             "[Buttons]\r\nConvert=big.png\r\n"
                             "[Icons]\r\nNameX=prefix\r\nXCopy=wrong\r\nCopy =  \t copy \t \r\n"
                             "Delete=del=extra\r\nHelp\r\nWeb=\r\nLast=end";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Theme", "Name", "Hand-drawn"},
        {"THEME", "name", "Hand-drawn"},   // letter case of section and key
        {"Icons", "Name", "prefix"},       // a key is a line prefix
        {"Icons", "Copy", "copy"},         // blanks and tabs trimmed; "XCopy" is no match
        {"Icons", "Delete", "del"},        // up to a second "="
        {"Icons", "Help", ""},             // no "=" on the line
        {"Icons", "Web", ""},              // empty value
        {"Icons", "Last", "end"},          // last line without a line break
        {"Buttons", "Copy", ""},           // only inside its own section
        {"Buttons", "Convert", "big.png"}, //
        {"Theme", "Convert", ""},          // not in a later section either
        {"Missing", "Name", ""},           // no such section
        {"Icons", "", ""},                 // no key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CfgValue(text, c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    // A theme.cfg saved with bare line feeds reads the same.
    EXPECT_EQ(CfgValue("[Theme]\nName=Plain\n[Icons]\nCopy=c\n", "theme", "name"), "Plain");
    EXPECT_EQ(CfgValue("[Theme]\nName=Plain\n[Icons]\nCopy=c\n", "Icons", "Copy"), "c");
}

// A value gets an underscore, the size and .png appended unless it already ends in .png, compared
// without regard to letter case. A path in the value is kept as given.
TEST(ThemeEntryName, AddsTheSizeUnlessTheValueNamesAPng) {
    EXPECT_EQ(ThemeEntryName("copy", 16), "copy_16.png");
    EXPECT_EQ(ThemeEntryName("copy", 48), "copy_48.png");
    EXPECT_EQ(ThemeEntryName("copy.PNG", 48), "copy.PNG");
    EXPECT_EQ(ThemeEntryName("icons/copy.png", 16), "icons/copy.png");
}

TEST(ToolbarIconSize, FollowsTheUiSizeCode) {
    // Codes 0 to 4 give 16, 24, 32, 48 and 64; -1 and 5 fall back to 16.
    const std::pair<int, int> cases[] = {{-1, 16}, {0, 16}, {1, 24}, {2, 32},
                                         {3, 48},  {4, 64}, {5, 16}};
    for (auto [code, edge] : cases) {
        EXPECT_EQ(ToolbarIconSize(code), edge) << code;
    }
}

TEST(BuiltinImages, EveryKeyIsDrawnAndTheAboutPictureFitsItsStrip) {
    NeedGui();
    // Counts an image as drawn if any pixel is not fully transparent.
    auto drawn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const QString& key : IconKeys()) {
        EXPECT_TRUE(drawn(BuiltinImage(ImageSet::MenuIcons, key, 16))) << key.toStdString();
    }
    for (const QString& key : ButtonKeys()) {
        const int edge = ButtonSize(key);
        EXPECT_TRUE(drawn(BuiltinImage(ImageSet::Buttons, key, edge))) << key.toStdString();
    }
    EXPECT_TRUE(BuiltinImage(ImageSet::Buttons, "Copy", 16).isNull());

    ThemeImages images;
    // Convert at 64 logical pixels on a 2.0 scale comes out as 128 x 128 device pixels.
    EXPECT_EQ(images.button("Convert").pixmap(QSize(64, 64), 2.0).size(), QSize(128, 128));
    EXPECT_EQ(images.menuIcon("Copy").pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    EXPECT_TRUE(images.menuIcon("Nothing").isNull());

    const QPixmap about = AboutPicture(2.0);
    // At 2.0 the about picture is 720 x 80 device pixels, that is, 360 x 40 logical.
    EXPECT_EQ(about.size(), QSize(720, 80));
    EXPECT_EQ(about.deviceIndependentSize(), QSizeF(360, 40));
    EXPECT_TRUE(drawn(about.toImage()));
}

// A program folder with a gfx/ folder of theme archives.
class LoadThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.uiTheme = "mine";
        // UI size 3 selects a toolbar edge of 48, so toolbar icons take the _48 entries.
        settings.uiSize = 3;
    }
    std::string gfx() const { return dir / "gfx/"; }
    void theme(const std::string& name, const Entries& entries) {
        dir.write("gfx/" + name + ".zip", ZipBytes(entries));
    }
    int load(ThemeSets sets = kAllThemeSets) {
        return LoadTheme(images, settings, ScanThemes(gfx()), sets, gfx());
    }

    // gui is declared first so it is initialised before images, because members initialise in
    // declaration order and the pictures need the application.
    bool gui = NeedGui(); // before the images
    TempDir dir;
    ThemeImages images;
    InterfaceSettings settings;
};

TEST_F(LoadThemeTest, EachSetTakesTheEntryOfItsSize) {
    // Six pictures are expected to change: Copy and Delete in both toolbar and menu, plus the
    // Convert and InFiles buttons. Help has no help_16 or help_48 entry.
    theme("mine", {{"theme.cfg", Cfg("Mine", "Convert=big.png\r\nInFiles=in\r\n",
                                     "Copy=copy\r\nDelete=delete.PNG\r\nHelp=help\r\n")},
                   {"copy_16.png", SolidPng(16, Qt::red)},
                   {"copy_48.png", SolidPng(48, Qt::green)},
                   {"delete.PNG", SolidPng(20, Qt::blue)},
                   {"big.png", SolidPng(64, Qt::yellow)},
                   {"in_16.png", SolidPng(48, Qt::cyan)}});
    // Cache keys are taken before loading, to show afterwards which pictures were left alone.
    const qint64 help = images.menuIcon("Help").cacheKey();
    const qint64 exit = images.toolbarIcon("Exit").cacheKey();
    const qint64 inFolder = images.button("InFolder").cacheKey();

    EXPECT_EQ(load(), 6);
    EXPECT_EQ(settings.uiTheme, "mine");
    EXPECT_EQ(SizesOf(images.toolbarIcon("Copy")), QList<QSize>{QSize(48, 48)});
    EXPECT_EQ(ColourOf(images.toolbarIcon("Copy"), 48), QColor(Qt::green));
    EXPECT_EQ(SizesOf(images.menuIcon("Copy")), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(ColourOf(images.menuIcon("Copy"), 16), QColor(Qt::red));
    // A value naming a ".png" is that entry at every size.
    EXPECT_EQ(ColourOf(images.toolbarIcon("Delete"), 20), QColor(Qt::blue));
    EXPECT_EQ(ColourOf(images.menuIcon("Delete"), 20), QColor(Qt::blue));
    // Buttons name their entries with the size 16.
    EXPECT_EQ(ColourOf(images.button("Convert"), 64), QColor(Qt::yellow));
    // in_16.png holds a 48-pixel picture; the button still takes it because buttons always use the
    // _16 name.
    EXPECT_EQ(ColourOf(images.button("InFiles"), 48), QColor(Qt::cyan));
    // No entry, or no value: the picture stays.
    EXPECT_EQ(images.menuIcon("Help").cacheKey(), help);
    EXPECT_EQ(images.toolbarIcon("Exit").cacheKey(), exit);
    EXPECT_EQ(images.button("InFolder").cacheKey(), inFolder);
}

TEST_F(LoadThemeTest, AToolbarSizeChangeReloadsTheToolbarOnly) {
    theme("mine", {{"theme.cfg", Cfg("Mine", "Convert=big.png\r\n", "Copy=copy\r\n")},
                   {"copy_16.png", SolidPng(16, Qt::red)},
                   {"copy_24.png", SolidPng(24, Qt::green)},
                   {"big.png", SolidPng(64, Qt::yellow)}});
    const qint64 menu = images.menuIcon("Copy").cacheKey();
    const qint64 button = images.button("Convert").cacheKey();
    settings.uiSize = 1;
    // UI size 1 selects 24, so copy_24 is used, and only the toolbar set is counted: 1.
    EXPECT_EQ(load(kToolbarIconsOnly), 1);
    EXPECT_EQ(ColourOf(images.toolbarIcon("Copy"), 24), QColor(Qt::green));
    EXPECT_EQ(images.menuIcon("Copy").cacheKey(), menu);
    EXPECT_EQ(images.button("Convert").cacheKey(), button);

    // A size the theme lacks leaves the toolbar as it was.
    const qint64 toolbar = images.toolbarIcon("Copy").cacheKey();
    settings.uiSize = 4;
    // UI size 4 selects 64, and there is no copy_64.png, so nothing loads.
    EXPECT_EQ(load(kToolbarIconsOnly), 0);
    EXPECT_EQ(images.toolbarIcon("Copy").cacheKey(), toolbar);
}

TEST_F(LoadThemeTest, ADoubleSizeEntryJoinsItsPictureForHighDpi) {
    theme("mine", {{"theme.cfg", Cfg("Mine", "", "Copy=copy\r\nDelete=delete\r\n")},
                   {"copy_16.png", SolidPng(16, Qt::red)},
                   {"copy_16@2x.png", SolidPng(32, Qt::green)},
                   {"delete_16.png", SolidPng(16, Qt::red)},
                   {"delete_16@2x.png", SolidPng(24, Qt::green)}}); // not twice: ignored
    // Only the second flag is set; the menu icons checked below take the theme's entries.
    load(ThemeSets{false, true, false});
    // The 32-pixel @2x entry joins as the second size; the 24-pixel delete @2x is not twice 16, so
    // Delete keeps one size.
    EXPECT_EQ(SizesOf(images.menuIcon("Copy")), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(images.menuIcon("Copy").pixmap(QSize(16, 16), 2.0).toImage().pixelColor(8, 8),
              QColor(Qt::green));
    EXPECT_EQ(SizesOf(images.menuIcon("Delete")), QList<QSize>{QSize(16, 16)});
}

TEST_F(LoadThemeTest, AMissingThemeGivesWayToAnInstalledOneWhoseNameIsStored) {
    theme("alpha", {{"theme.cfg", Cfg("Alpha", "", "Copy=copy\r\n")},
                    {"copy_16.png", SolidPng(16, Qt::red)}});
    theme("beta", {{"theme.cfg", Cfg("Beta", "", "Copy=copy\r\n")},
                   {"copy_16.png", SolidPng(16, Qt::green)}});
    dir.write("gfx/broken.zip", "not a zip");     // no display name: not a theme
    dir.write("gfx/notes.txt", "not an archive"); // not "*.zip"
    const ThemeTable themes = ScanThemes(gfx());
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].fileName, "alpha");
    EXPECT_EQ(themes[0].displayName, "Alpha");
    EXPECT_EQ(themes[1].fileName, "beta");
    EXPECT_EQ(themes[1].displayName, "Beta");

    // A name that is not installed, a path leading out of gfx/, and an empty name each fall back
    // to beta here. That name is also written back into the settings.
    for (const char* stored : {"deleted", "../gfx/alpha", ""}) {
        settings.uiTheme = stored;
        EXPECT_EQ(LoadTheme(images, settings, themes, kAllThemeSets, gfx()), 1) << stored;
        EXPECT_EQ(settings.uiTheme, "beta") << stored;
        EXPECT_EQ(ColourOf(images.menuIcon("Copy"), 16), QColor(Qt::green)) << stored;
    }
}

TEST_F(LoadThemeTest, WithoutAGfxFolderTheBuiltInImagesStay) {
    settings.uiTheme = "handdrawn";
    const qint64 copy = images.menuIcon("Copy").cacheKey();
    const qint64 convert = images.button("Convert").cacheKey();
    EXPECT_TRUE(ScanThemes(gfx()).empty());
    // With no gfx folder there is nothing to load. The stored name stays as it was, and so do the
    // built-in pictures.
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(settings.uiTheme, "handdrawn");
    EXPECT_EQ(images.menuIcon("Copy").cacheKey(), copy);
    EXPECT_EQ(images.button("Convert").cacheKey(), convert);
}

// Noise does not compress: the archive holds the PNG's bytes nearly as they are.
std::string NoisePng(int edge) {
    QImage image(edge, edge, QImage::Format_ARGB32);
    // A fixed seed makes the noise the same on every run; OR-ing 0xff000000 makes each pixel fully
    // opaque.
    std::mt19937 random(7);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            image.setPixel(x, y, random() | 0xff000000u);
        }
    }
    return Png(image);
}

TEST_F(LoadThemeTest, AnUntrustedArchiveNeverReplacesAPictureWithJunk) {
    const std::string cfg = Cfg("Bad", "", "Copy=copy\r\nDelete=../delete\r\n");
    const std::string good = ZipBytes({{"theme.cfg", cfg}, {"copy_16.png", NoisePng(16)}});
    // Cut at 2000 bytes, which falls inside the data of the 64 x 64 noise PNG because that data
    // barely compresses.
    const std::string truncated =
        ZipBytes({{"theme.cfg", cfg}, {"copy_16.png", NoisePng(64)}}).substr(0, 2000);
    struct Case {
        const char* what;
        std::string archive;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"not a zip", std::string(3000, 'x')},
        {"zip cut short in an entry", truncated},
        {"first half of a zip", good.substr(0, good.size() / 2)},
        {"entry that is not a PNG", ZipBytes({{"theme.cfg", cfg}, {"copy_16.png", "text"}})},
        {"PNG far too large",
         ZipBytes({{"theme.cfg", cfg}, {"copy_16.png", SolidPng(600, Qt::red)}})},
        {"entry above the size bound",
         ZipBytes({{"theme.cfg", cfg}, {"copy_16.png", std::string(kMaxZipEntryBytes + 1, 'p')}})},
        {"path with ..",
         ZipBytes({{"theme.cfg", cfg}, {"../delete_16.png", SolidPng(16, Qt::red)}})},
        {"a folder named like the entry", ZipBytes({{"theme.cfg", cfg}, {"copy_16.png/", ""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("gfx/mine.zip", c.archive);
        // A fresh ThemeImages for each case, so one case's result cannot carry into the next.
        ThemeImages fresh;
        const qint64 copy = fresh.menuIcon("Copy").cacheKey();
        const qint64 remove = fresh.menuIcon("Delete").cacheKey();
        settings.uiTheme = "mine";
        // Every case must load nothing and leave Copy and Delete as built in, including Delete,
        // whose value points outside the archive's top level.
        EXPECT_EQ(LoadTheme(fresh, settings, {}, kAllThemeSets, gfx()), 0);
        EXPECT_EQ(fresh.menuIcon("Copy").cacheKey(), copy);
        EXPECT_EQ(fresh.menuIcon("Delete").cacheKey(), remove);
    }
    dir.write("gfx/mine.zip", good.substr(0, 100));
    // An archive cut to 100 bytes yields no display name.
    EXPECT_EQ(ThemeName("mine", gfx()), "");
}

// The archives built from gfx/ and installed beside the program.
TEST(InstalledThemes, EveryKeyLoadsAtEverySize) {
    NeedGui();
    // ZD_THEME_FOLDER is set at build time to where the theme archives are installed.
    const ThemeTable themes = ScanThemes(ZD_THEME_FOLDER);
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].fileName, "handdrawn");
    EXPECT_EQ(themes[0].displayName, "Hand-drawn");
    EXPECT_EQ(themes[1].fileName, "tango");
    EXPECT_EQ(themes[1].displayName, "Tango");
    const QList<QSize> menu{QSize(16, 16), QSize(32, 32)};
    for (const ThemeEntry& entry : themes) {
        for (int uiSize = 0; uiSize <= 4; ++uiSize) {
            SCOPED_TRACE(entry.fileName + " at UI size " + std::to_string(uiSize));
            InterfaceSettings settings;
            settings.uiTheme = entry.fileName;
            settings.uiSize = uiSize;
            ThemeImages images;
            // Each button counts once and each icon key twice, once for the toolbar and once for
            // the menu.
            const int keys = static_cast<int>(ButtonKeys().size() + 2 * IconKeys().size());
            EXPECT_EQ(LoadTheme(images, settings, themes, kAllThemeSets, ZD_THEME_FOLDER), keys);
            const int edge = ToolbarIconSize(uiSize);
            // Each toolbar icon carries its edge and twice that edge for 2x screens; menu icons
            // carry 16 and 32.
            const QList<QSize> toolbar{QSize(edge, edge), QSize(2 * edge, 2 * edge)};
            for (const QString& key : IconKeys()) {
                EXPECT_EQ(SizesOf(images.toolbarIcon(key)), toolbar) << key.toStdString();
                EXPECT_EQ(SizesOf(images.menuIcon(key)), menu) << key.toStdString();
            }
            for (const QString& key : ButtonKeys()) {
                const int size = ButtonSize(key);
                EXPECT_EQ(SizesOf(images.button(key)),
                          (QList<QSize>{QSize(size, size), QSize(2 * size, 2 * size)}))
                    << key.toStdString();
            }
        }
    }
}

} // namespace
} // namespace zd
