/*
 * Checks LoadSettings and SaveSettings against a config.ini in a fresh temporary folder: saved
 * defaults against a golden file, a full save and load round trip, migration from older CFG
 * versions, fallbacks, letter case, 8-bit fields, gammas, trimming, failed saves, ResetToDefaults
 * and where SettingsFilePath puts the file. The fixture points interfaceSettings.settingsFilePath
 * at that folder and marks the desktop size unknown; that size is global, so any test that sets it
 * leaves it to TearDown to reset.
 */
#include "settings/setting_ranges.h"
#include "settings/settings_file.h"

#include "platform/local_time.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "settings/settings_table.h"
#include "support/scoped_environment.h"
#include "support/settings_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/resource.h>

namespace zd {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so CR LF endings and the BOM are compared exactly.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Replaces the whole file with the given bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A setting with an empty format belongs to every edition; otherwise Input settings are checked
// against the product's input formats and all others against its output formats.
bool IsOffered(const SettingDescriptor& setting) {
    if (*setting.format == '\0') {
        return true;
    }
    auto formats =
        std::string_view(setting.group) == "Input" ? ProductInputFormats() : ProductOutputFormats();
    return std::find(formats.begin(), formats.end(), setting.format) != formats.end();
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings_file_test_XXXXXX").string();
        // mkdtemp fills in the XXXXXX, so each test gets its own folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "config.ini";
        // Every load and save in a test goes through this path unless the test repoints it.
        interfaceSettings.settingsFilePath = path_.string();
        // An unknown desktop size makes the defaults place the window at 100, 100.
        SetDesktopSize(0, 0);
    }
    void TearDown() override {
        SetDesktopSize(0, 0);
        std::error_code ignored;
        // Errors are ignored so that a failing test does not also fail its cleanup.
        fs::remove_all(folder_, ignored);
    }

    // Loads `body` as the settings file.
    void load(const std::string& body) {
        WriteFile(path_, body);
        // LoadSettings reads from interfaceSettings.settingsFilePath, which SetUp pointed at
        // path_.
        LoadSettings(records);
    }

    fs::path folder_;
    fs::path path_;
    Settings records;
    // These references bind to records, so records must stay declared before them.
    ConversionSettings& settings = records.conversion;
    InterfaceSettings& interfaceSettings = records.interface;
};

TEST_F(SettingsFileTest, SavedDefaultsMatchTheGoldenFile) {
    SetDefaults(records, false);
    // Fixed timestamps and position make the output independent of the clock and the desktop.
    interfaceSettings.updateDate = 1700000000;
    settings.advanced.customTimestamp = 1600000000;
    interfaceSettings.x = 123;
    interfaceSettings.y = 45;
    ASSERT_TRUE(SaveSettings(records));
    EXPECT_EQ(ReadFile(path_), ReadFile(fs::path(ZD_TEST_DATA) / "settings/defaults.ini"));
}

TEST_F(SettingsFileTest, MissingFileGivesDesktopDefaultsAndCreatesNothing) {
    // Values set first must all be replaced, showing that a missing file resets everything to
    // desktop defaults, keepAspectRatio 1 included, while the path is kept.
    settings.advanced.filenameMask = "%filename%";
    settings.input.rawLoadAs = 1;
    interfaceSettings.language = "de";
    settings.transform.keepAspectRatio = 0;
    LoadSettings(records);
    EXPECT_EQ(settings.cfg, 17);
    EXPECT_EQ(settings.advanced.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(settings.input.rawLoadAs, 0);
    EXPECT_EQ(settings.transform.keepAspectRatio, 1);
    EXPECT_EQ(interfaceSettings.language, "en");
    EXPECT_EQ(interfaceSettings.settingsFilePath, path_.string());
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFileTest, EverySettingRoundTrips) {
    // A value unlike any default for every field, blanks at the end of the
    // texts that are not trimmed when read.
    int index = 0;
    for (const SettingDescriptor& setting : SettingsTable()) {
        ++index;
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    *field = "v" + std::to_string(index) + " \u00e9\tx" +
                             (setting.trimOnLoad ? "" : "  ");
                } else if constexpr (std::is_same_v<T, float>) {
                    *field = 2.25f;
                } else if constexpr (std::is_same_v<T, int8_t>) {
                    *field = static_cast<int8_t>(20 + index % 100);
                } else {
                    *field = index % 2 ? -(1000 + index) : 1000 + index;
                }
            },
            FieldIn(setting, records));
    }
    ASSERT_TRUE(SaveSettings(records));

    // Settings of formats this edition does not offer are not written and
    // come back as defaults; the version is always written as 17.
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (!IsOffered(setting)) {
            ApplyDefault(setting, records, false);
        }
    }
    settings.cfg = 17;
    // Numbers beyond a setting's range come back as the nearest allowed.
    ClampToRanges(settings);
    // The dump of these adjusted records is what the load must reproduce.
    std::string expected = test::DumpSettings(records);

    // Resetting first means a value the load failed to set shows as a default, not as the value
    // still in memory.
    SetDefaults(records, false);
    LoadSettings(records);
    EXPECT_EQ(test::DumpSettings(records), expected);
}

TEST_F(SettingsFileTest, MigratesOlderLayouts) {
    struct Case {
        const char* cfgLine;
        const char* mask;
        int32_t rawLoadAs;
        const char* expectedMask;
        int32_t expectedRawLoadAs;
    };
    // Traced: with no CFG line or with CFG 10, a mask without %ext% gets .%ext% appended; with CFG
    // 0, 10 or 13 a nonzero RAW Load As rises by 2 (1 to 3, 2 to 4, 3 to 5) while 0 stays; CFG 14
    // keeps both.
    const Case cases[] = {
        {"", "%filename%", 1, "%filename%.%ext%", 3},
        {"CFG = 10\r\n", "%filename%_small.%ext%", 2, "%filename%_small.%ext%", 4},
        {"CFG = 10\r\n", "%filename%", 0, "%filename%.%ext%", 0},
        {"CFG = 10\r\n", "%EXT%", 3, "%EXT%.%ext%", 5}, // "%ext%" is matched with its case
        {"CFG = 13\r\n", "%filename%", 1, "%filename%", 3},
        {"CFG = 14\r\n", "%filename%", 1, "%filename%", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cfgLine) + c.mask);
        load(std::string("[General]\r\n") + c.cfgLine +
             "; \r\n[Input]\r\nRAW Load As = " + std::to_string(c.rawLoadAs) +
             "\r\n; \r\n[Advanced]\r\nFilename Mask = " + c.mask + "\r\n; \r\n");
        EXPECT_EQ(settings.advanced.filenameMask, c.expectedMask);
        EXPECT_EQ(settings.input.rawLoadAs, c.expectedRawLoadAs);
    }
    // The loader leaves the version it read; the next save writes 17.
    EXPECT_EQ(settings.cfg, 14);
    ASSERT_TRUE(SaveSettings(records));
    // The version line is written as the first key of [General].
    EXPECT_NE(ReadFile(path_).find("[General]\r\nCFG = 17\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, AbsentKeysTakeTheirFallbacks) {
    SetDesktopSize(1920, 1080); // a file that lacks the position is not centred
    load("\xEF\xBB\xBF\r\n[General]\r\nLanguage = de\r\n; \r\n");
    EXPECT_EQ(interfaceSettings.language, "de");
    // An absent CFG reads as 0 rather than the default 17.
    EXPECT_EQ(settings.cfg, 0);
    EXPECT_EQ(interfaceSettings.x, 100);
    EXPECT_EQ(interfaceSettings.y, 100);
    // Size and timestamps fall back to what SetDefaults would give, the timestamps to now.
    EXPECT_EQ(interfaceSettings.width, 510);
    EXPECT_EQ(interfaceSettings.height, 330);
    EXPECT_NEAR(interfaceSettings.updateDate, LocalNowSeconds(), 5);
    EXPECT_NEAR(settings.advanced.customTimestamp, LocalNowSeconds(), 5);
    // Keys of other groups are absent too and take their defaults: gif in, jpg out, quality 95.
    EXPECT_EQ(settings.input.format, "gif");
    EXPECT_EQ(settings.output.format, "jpg");
    EXPECT_EQ(settings.output.jpgQuality, 95);
    EXPECT_EQ(settings.transform.keepAspectRatio, 1);
    EXPECT_EQ(settings.advanced.filenameMask, "%filename%.%ext%");
}

TEST_F(SettingsFileTest, GroupsAndKeysInAnyLetterCase) {
    // Group and key names are matched ignoring letter case.
    load("[GENERAL]\ncfg = 17\nLANGUAGE = fr\n[output]\njpg quality = 42\n"
         "[Watermark]\nfont SIZE = 30\n");
    EXPECT_EQ(interfaceSettings.language, "fr");
    EXPECT_EQ(settings.output.jpgQuality, 42);
    EXPECT_EQ(settings.watermark.fontSize, 30);
}

TEST_F(SettingsFileTest, SettingsOfFormatsNotOfferedAreReadButNotWritten) {
    load("[General]\r\nCFG = 17\r\n[Output]\r\nPNG BPP = 24\r\nJPG Quality = 80\r\n"
         "[Input]\r\nTIFF Frame Loading = 3\r\n");
    // Both fields hold what was read, though this edition offers neither format.
    EXPECT_EQ(settings.output.pngBpp, 24);
    EXPECT_EQ(settings.input.tiffFrameLoading, 3);
    ASSERT_TRUE(SaveSettings(records));
    std::string saved = ReadFile(path_);
    // On save the unoffered keys vanish while the offered JPG Quality line is written.
    EXPECT_EQ(saved.find("PNG BPP"), std::string::npos);
    EXPECT_EQ(saved.find("TIFF"), std::string::npos);
    EXPECT_NE(saved.find("\r\nJPG Quality = 80\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, WindowGroupIsEmptyWhenPositionIsNotSaved) {
    SetDefaults(records, false);
    interfaceSettings.saveWindowPosition = 0;
    interfaceSettings.isMaximized = 1;
    interfaceSettings.x = 7;
    interfaceSettings.width = 800;
    ASSERT_TRUE(SaveSettings(records));
    // With the position not saved, the [Window] group is written with no keys between its
    // separators.
    EXPECT_NE(
        ReadFile(path_).find("Save Window Position = 0\r\n; \r\n[Window]\r\n; \r\n[Interface]"),
        std::string::npos);

    SetDesktopSize(1920, 1080);
    LoadSettings(records);
    EXPECT_EQ(interfaceSettings.saveWindowPosition, 0);
    // Loading an empty [Window] gives the fallbacks: not maximized, 100, 100 and 510 by 330, not
    // centred despite the 1920 by 1080 desktop, and not the 7 and 800 held before.
    EXPECT_EQ(interfaceSettings.isMaximized, 0);
    EXPECT_EQ(interfaceSettings.x, 100);
    EXPECT_EQ(interfaceSettings.y, 100);
    EXPECT_EQ(interfaceSettings.width, 510);
    EXPECT_EQ(interfaceSettings.height, 330);
}

TEST_F(SettingsFileTest, EightBitFieldsKeepTheLowEightBits) {
    load("[General]\nCFG = 17\n"
         "[Output]\nJPG Quality = 300\nPNG Interlaced = 256\n"
         "[Transform]\nImage Resize Algorithm = -129\n"
         "[Watermark]\nText Position = 264\n"
         "[Advanced]\nOut Folders Number = 300\n");
    EXPECT_EQ(settings.output.jpgQuality, 300); // a 32-bit field is not cut
    // Only the low 8 bits are kept: 256 gives 0, -129 gives 127, 264 gives 8 and 300 gives 44.
    EXPECT_EQ(settings.output.pngInterlaced, 0);
    EXPECT_EQ(settings.transform.imageResizeAlgorithm, 127);
    EXPECT_EQ(settings.watermark.textPlacement.position, 8);
    EXPECT_EQ(settings.advanced.outFoldersNumber, 44);
}

TEST_F(SettingsFileTest, GammaValues) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* stored;
        float value;
        const char* written;
    };
    // A word such as fast reads as 0 and is then written as 0.000000; infinities keep their signed
    // spelled-out form both ways.
    const Case cases[] = {
        {"2.5", 2.5f, "2.500000"},        {"1.000000", 1.0f, "1.000000"},
        {"0.01", 0.01f, "0.010000"},      {"+Infinity", inf, "+Infinity"},
        {"-Infinity", -inf, "-Infinity"}, {"fast", 0.0f, "0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        load(std::string("[General]\nCFG = 17\n[Adjustment]\nImage Gamma = ") + c.stored + "\n");
        EXPECT_EQ(settings.adjustment.imageGamma, c.value);
        ASSERT_TRUE(SaveSettings(records));
        EXPECT_NE(ReadFile(path_).find(std::string("\r\nImage Gamma = ") + c.written + "\r\n"),
                  std::string::npos);
    }
    // NaN is loaded on its own since EXPECT_EQ can never match it.
    load("[General]\nCFG = 17\n[Adjustment]\nImage Gamma = NaN\n");
    EXPECT_TRUE(std::isnan(settings.adjustment.imageGamma));
}

TEST_F(SettingsFileTest, ListedTextsAreTrimmedOthersKeepTheirBlanks) {
    load("[General]\nCFG = 17\nLanguage = en  \n"
         "[Transform]\nImage Rotation Back Color = FF0000   \n"
         "[Watermark]\nFont = Liberation Sans  \nText = \t  Hello world  \n"
         "[Advanced]\nFilename Mask = %filename%.%ext%  \n"
         "[File]\nRecent Files = a  \n");
    // Language and Recent Files keep their trailing blanks; the colour, font, watermark text and
    // mask are trimmed on both ends, the tab included.
    EXPECT_EQ(interfaceSettings.language, "en  ");
    EXPECT_EQ(settings.transform.imageRotationBackColor, "FF0000");
    EXPECT_EQ(settings.watermark.font, "Liberation Sans");
    EXPECT_EQ(settings.watermark.text, "Hello world");
    EXPECT_EQ(settings.advanced.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(interfaceSettings.recentFiles, "a  ");
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "[General]\r\nLanguage = old\r\n";
    WriteFile(path_, old);
    SetDefaults(records, false);
    interfaceSettings.settingsFilePath = path_.string();

    // A full disk, simulated by a file size limit (root ignores permissions).
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Ignoring SIGXFSZ turns the signal sent for a write past the limit into a failed write
    // instead of ending the process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = SaveSettings(records);
    // Limit and handler are restored right after the save, so the checks below and later tests
    // write normally.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path_), old);
    // config.ini is the folder's single entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    // A folder that does not exist is not created by saving.
    interfaceSettings.settingsFilePath = (folder_ / "missing" / "config.ini").string();
    EXPECT_FALSE(SaveSettings(records));
    EXPECT_FALSE(fs::exists(folder_ / "missing"));

    // A folder standing where the file should be is left alone.
    fs::create_directory(folder_ / "taken.ini");
    interfaceSettings.settingsFilePath = (folder_ / "taken.ini").string();
    EXPECT_FALSE(SaveSettings(records));
    EXPECT_TRUE(fs::is_directory(folder_ / "taken.ini"));
    // config.ini and taken.ini are the only entries, so nothing was written beside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(SettingsFileTest, ResetToDefaultsSavesAndReportsThemeAndIconSize) {
    SetDefaults(records, false);
    interfaceSettings.language = "de";
    interfaceSettings.recentOutFolders = "/a\t/b";
    interfaceSettings.uiTheme = "flat";
    interfaceSettings.uiSize = 4;
    // Reset writes the defaults to the same path and compares theme and icon size with the values
    // held before.
    ResetOutcome outcome = ResetToDefaults(records);
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.themeChanged);
    EXPECT_TRUE(outcome.iconSizeChanged);
    EXPECT_EQ(interfaceSettings.settingsFilePath, path_.string());
    std::string saved = ReadFile(path_);
    EXPECT_NE(saved.find("\r\nLanguage = en\r\n"), std::string::npos);
    // Recent lists are cleared by the reset, not kept.
    EXPECT_NE(saved.find("\r\nRecent Out Folders = \r\n"), std::string::npos);

    // Values already at their defaults report no theme or icon size change.
    outcome = ResetToDefaults(records);
    EXPECT_FALSE(outcome.themeChanged);
    EXPECT_FALSE(outcome.iconSizeChanged);
}

TEST_F(SettingsFileTest, SettingsFilePathFollowsXdgAndCreatesTheFolders) {
    test::ScopedEnvironment home("HOME", (folder_ / "home").string());
    {
        // An absolute XDG_CONFIG_HOME is used as the base of the two program folders.
        test::ScopedEnvironment config("XDG_CONFIG_HOME", (folder_ / "config").string());
        fs::path expected = folder_ / "config/Marvost/ziridudadu/config.ini";
        EXPECT_EQ(SettingsFilePath(), expected.string());
        EXPECT_TRUE(fs::is_directory(expected.parent_path()));
        // The folders are created but the file itself is not.
        EXPECT_FALSE(fs::exists(expected));
    }
    // Empty and relative values are ignored and HOME/.config is used instead.
    for (const char* ignored : {"", "relative/config"}) {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", ignored);
        fs::path expected = folder_ / "home/.config/Marvost/ziridudadu/config.ini";
        EXPECT_EQ(SettingsFilePath(), expected.string()) << '"' << ignored << '"';
        EXPECT_TRUE(fs::is_directory(expected.parent_path()));
    }
}

} // namespace
} // namespace zd
