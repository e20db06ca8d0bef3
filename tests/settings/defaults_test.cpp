/*
 * Checks SetDefaults: the listed starting values, that the console flavour differs from the
 * desktop one only in keepAspectRatio, and that the window is centred only when SetDesktopSize
 * gave a known desktop at least as wide as the window.
 */
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/interface_settings.h"
#include "settings/settings_table.h"

#include "platform/local_time.h"
#include "support/settings_text.h"

#include <gtest/gtest.h>

namespace zd {
namespace {

TEST(SetDefaults, ConsoleDiffersOnlyInKeepAspectRatio) {
    Settings records;
    ConversionSettings& settings = records.conversion;
    InterfaceSettings& interfaceSettings = records.interface;
    SetDefaults(records, false);
    EXPECT_EQ(settings.transform.keepAspectRatio, 1);
    // Both timestamps take the current time on each call, so they are zeroed before dumping or two
    // calls a second apart would never match.
    settings.advanced.customTimestamp = 0;
    interfaceSettings.updateDate = 0;
    std::string desktop = test::DumpSettings(records);

    SetDefaults(records, true);
    EXPECT_EQ(settings.transform.keepAspectRatio, 0);
    // Putting the desktop value back leaves any remaining difference in the dump to some other
    // field.
    settings.transform.keepAspectRatio = 1;
    settings.advanced.customTimestamp = 0;
    interfaceSettings.updateDate = 0;
    EXPECT_EQ(test::DumpSettings(records), desktop);
}

TEST(SetDefaults, AssignsListedValues) {
    Settings records;
    ConversionSettings& settings = records.conversion;
    InterfaceSettings& interfaceSettings = records.interface;
    // Junk set first shows that SetDefaults overwrites a field rather than filling only empty
    // ones.
    settings.advanced.filenameMask = "junk";
    SetDefaults(records, false);
    EXPECT_EQ(settings.cfg, 17);
    EXPECT_EQ(settings.input.format, "gif");
    EXPECT_EQ(settings.output.format, "jpg");
    EXPECT_EQ(settings.output.jpgQuality, 95);
    EXPECT_EQ(settings.input.rawToneMapping, 2);
    EXPECT_EQ(settings.transform.imageResizeAlgorithm, 3);
    EXPECT_FLOAT_EQ(settings.adjustment.imageGamma, 1.0f);
    EXPECT_EQ(settings.frame.solidOpacity, 255);
    EXPECT_EQ(settings.watermark.text, "\u00a9 2010-2026 Marvost");
    EXPECT_EQ(settings.watermark.font, "Arial");
    EXPECT_EQ(settings.watermark.fontColor, "FFFFFF");
    EXPECT_EQ(settings.watermark.backOpacity, 1);
    EXPECT_EQ(settings.watermark.textPlacement.position, 8);
    EXPECT_EQ(settings.advanced.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(settings.advanced.keepSubfolders, 1);
    EXPECT_EQ(settings.advanced.outFoldersNumber, 5);
    EXPECT_EQ(interfaceSettings.language, "en");
    EXPECT_EQ(interfaceSettings.uiTheme, "handdrawn");
    EXPECT_EQ(interfaceSettings.width, 510);
    EXPECT_EQ(interfaceSettings.height, 330);
    EXPECT_NEAR(settings.advanced.customTimestamp, LocalNowSeconds(), 5);
    EXPECT_NEAR(interfaceSettings.updateDate, LocalNowSeconds(), 5);
}

TEST(SetDefaults, CentresWindowWhenDesktopSizeIsKnown) {
    Settings records;
    InterfaceSettings& interfaceSettings = records.interface;
    SetDesktopSize(0, 0);
    SetDefaults(records, false);
    // A 0 by 0 desktop counts as unknown and gives the fixed position 100, 100.
    EXPECT_EQ(interfaceSettings.x, 100);
    EXPECT_EQ(interfaceSettings.y, 100);
    SetDesktopSize(1920, 1080);
    SetDefaults(records, false);
    // With 1920 by 1080 the 510 by 330 window lands at x 705, y 375.
    EXPECT_EQ(interfaceSettings.x, (1920 - 510) / 2);
    EXPECT_EQ(interfaceSettings.y, (1080 - 330) / 2);
    SetDesktopSize(400, 1080); // narrower than the window
    SetDefaults(records, false);
    // 400 is less than the 510 window width, so centring would give -55 and x falls back to 100.
    EXPECT_EQ(interfaceSettings.x, 100);
    // The desktop size is shared state, so it is reset for the tests that follow.
    SetDesktopSize(0, 0);
}

} // namespace
} // namespace zd
