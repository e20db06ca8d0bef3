/*
 * Tests Font::load. A parameterised suite checks which requested families load and the face each
 * resolves to, including metric-compatible aliases and a family written in mixed case with a
 * doubled space. A family that fontconfig matches only through its generic fallback is refused
 * rather than replaced. A second test checks that the bold, italic and size settings reach the
 * Pango font description, that the underline and strikeout flags are kept in the request, and that
 * sizes below 1 are refused.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zd {
namespace {

struct FamilyCase {
    std::string family;
    std::optional<std::string> face; // nothing: the font does not load
};

// Each parameter is one FamilyCase, run as its own test.
class FontFamilyTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FontFamilyTest, LoadsOnlyInstalledFamiliesAndTheirMetricAliases) {
    const FamilyCase& c = GetParam();
    const std::optional<Font> font = Font::load({c.family, 14});
    ASSERT_EQ(font.has_value(), c.face.has_value()) << c.family;
    if (font) {
        EXPECT_EQ(font->face(), *c.face);
        // The request keeps the family exactly as it was asked for, so "liberation  SANS" is not
        // normalised there, although the face is.
        EXPECT_EQ(font->request().family, c.family);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FontFamilyTest,
                         ::testing::Values(FamilyCase{"Arial", "Liberation Sans"},
                                           FamilyCase{"Times New Roman", "Liberation Serif"},
                                           FamilyCase{"Courier New", "Liberation Mono"},
                                           FamilyCase{"liberation  SANS", "Liberation Sans"},
                                           FamilyCase{"DejaVu Sans", "DejaVu Sans"},
                                           // Known to fontconfig only through the generic fallback.
                                           FamilyCase{"Tahoma", std::nullopt},
                                           FamilyCase{"NoSuchFontFamily", std::nullopt},
                                           FamilyCase{"", std::nullopt}));

TEST(FontTest, StylesAreKeptAndSizeMustBePositive) {
    const std::optional<Font> font = Font::load({"Arial", 20, true, true, true, false});
    ASSERT_TRUE(font);
    const PangoFontDescription* description = font->description();
    EXPECT_EQ(pango_font_description_get_weight(description), PANGO_WEIGHT_BOLD);
    EXPECT_EQ(pango_font_description_get_style(description), PANGO_STYLE_ITALIC);
    // Pango stores sizes in PANGO_SCALE units per point, so 20 points is 20 × PANGO_SCALE.
    EXPECT_EQ(pango_font_description_get_size(description), 20 * PANGO_SCALE);
    EXPECT_TRUE(font->request().underline);
    EXPECT_FALSE(font->request().strikeout);

    EXPECT_FALSE(Font::load({"Arial", 0}));
    EXPECT_FALSE(Font::load({"Arial", -12}));
}

} // namespace
} // namespace zd
