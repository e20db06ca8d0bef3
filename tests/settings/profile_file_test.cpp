/*
 * Checks the profile reader, the value converters and the writer. The reader parses text or a file
 * once, then answers lookups only within the group last chosen by selectGroup, comparing names
 * without letter case; an empty group name means the keys before the first header. The converters
 * read leading numbers and saturate, and the last test shows the writer's output read back with
 * its values intact.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>

namespace zd {
namespace {

// A profile exercising the reader's tolerances, with LF and CR LF mixed.
const char* const kSample = "\xEF\xBB\xBF\r\n"
                            "top = before any group\r\n"
                            "[General] trailing words are ignored\r\n"
                            "  Language\t=\t de  \r\n"
                            "; Theme = commented out\r\n"
                            "\t; also a comment\n"
                            "no equals sign here\n"
                            "Empty =\r\n"
                            "Path = a=b\r\n"
                            "language = second occurrence\r\n"
                            "\r\n"
                            "[Output]\n"
                            "JPG Quality = 80\n"
                            "[unclosed\n"
                            "Inside = yes\n"
                            "[general]\n"
                            "Later = from a repeated group\n";

TEST(ProfileFileReader, LooksUpKeysInTheSelectedGroupOnly) {
    struct Case {
        const char* group;
        const char* key;
        std::optional<std::string> value;
    };
    // Traced through the sample: a header's trailing words are ignored, ; starts a comment even
    // after a tab, a line without = is dropped, the first of two Language keys wins, a repeated
    // [general] adds to General and an unclosed bracket still opens a group.
    const Case cases[] = {
        {"", "top", "before any group"},
        {"General", "Language", "de  "}, // blanks before the value dropped, after it kept
        {"GENERAL", "LANGUAGE", "de  "}, // names compare without letter case
        {"General", "Theme", std::nullopt},
        {"General", "; Theme", std::nullopt},
        {"General", "no equals sign here", std::nullopt},
        {"General", "Empty", ""},
        {"General", "Path", "a=b"},
        {"General", "Later", "from a repeated group"},
        {"General", "JPG Quality", std::nullopt}, // belongs to Output
        {"Output", "jpg quality", "80"},
        {"Output", "Language", std::nullopt},
        {"unclosed", "Inside", "yes"},
        {"Missing", "Language", std::nullopt},
        {"Missing", "top", std::nullopt},
    };
    ProfileFile profile;
    profile.parse(kSample);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.key);
        // The selection persists across calls; each case sets it before both lookups.
        profile.selectGroup(c.group);
        const std::string* found = profile.find(c.key);
        ASSERT_EQ(found != nullptr, c.value.has_value());
        if (found) {
            EXPECT_EQ(*found, *c.value);
        }
        // readText gives the fallback only when find gives null; an empty stored value is returned
        // as it is.
        EXPECT_EQ(profile.readText(c.key, "fallback"), c.value.value_or("fallback"));
    }
}

TEST(ProfileFileReader, SelectingAGroupReportsWhetherItExists) {
    ProfileFile profile;
    profile.parse(kSample);
    EXPECT_TRUE(profile.selectGroup("output"));
    // A failed selection clears the previous one, so the JPG Quality in Output is no longer
    // reachable.
    EXPECT_FALSE(profile.selectGroup("Window"));
    EXPECT_EQ(profile.readInteger("JPG Quality", 7), 7); // nothing selected now
}

TEST(ProfileFileReader, KeysInGroupKeepFileOrder) {
    ProfileFile profile;
    profile.parse(kSample);
    // Every entry of both General blocks comes back in file order, the duplicate language
    // included, with no prior selectGroup.
    ProfileFile::Entries expected = {{"Language", "de  "},
                                     {"Empty", ""},
                                     {"Path", "a=b"},
                                     {"language", "second occurrence"},
                                     {"Later", "from a repeated group"}};
    EXPECT_EQ(profile.keysInGroup("general"), expected);
    EXPECT_TRUE(profile.keysInGroup("CLI").empty());
}

TEST(ProfileFileReader, TypedReadsFallBackOnlyWhenTheKeyIsAbsent) {
    ProfileFile profile;
    profile.parse("[A]\nNumber = 12 apples\nWord = twelve\nGamma = 2.5\n");
    profile.selectGroup("A");
    // A present key is always converted: 12 apples reads as 12 and twelve as 0, never the fallback
    // 5.
    EXPECT_EQ(profile.readInteger("Number", 5), 12);
    EXPECT_EQ(profile.readInteger("Word", 5), 0);
    EXPECT_EQ(profile.readInteger("Absent", 5), 5);
    EXPECT_FLOAT_EQ(profile.readFloat("Gamma", 1), 2.5f);
    EXPECT_FLOAT_EQ(profile.readFloat("Absent", 1), 1.0f);
}

TEST(ProfileFileReader, LoadReportsFilesThatCannotBeRead) {
    ProfileFile profile;
    EXPECT_FALSE(profile.load("/nonexistent/folder/config.ini"));
    // Both a missing path and a folder report failure.
    EXPECT_FALSE(profile.load(std::filesystem::temp_directory_path().string())); // a folder

    // The process id keeps parallel test runs from sharing the file.
    std::string path = std::filesystem::temp_directory_path() /
                       ("profile_file_test_" + std::to_string(getpid()) + ".ini");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[G]\r\nK = v\r\n", file);
    std::fclose(file);
    EXPECT_TRUE(profile.load(path));
    profile.selectGroup("G");
    EXPECT_EQ(profile.readText("K", ""), "v");
    std::remove(path.c_str());
}

TEST(ProfileValues, Integers) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* text;
        int32_t value;
    };
    // An optional sign, leading zeros and trailing junk are accepted; 0x1F stops at x and gives 0;
    // values past the 32-bit range saturate, so 2147483648 gives the maximum.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"0x1F", 0},
        {"2147483647", max},
        {"2147483648", max},
        {"99999999999999999999999", max},
        {"-2147483648", min},
        {"-99999999999999999999999", min},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ProfileValues, Floats) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        float value;
    };
    // +Infinity and -Infinity parse as infinite while inf gives 0; a bare e ends the number, so 1e
    // gives 1; 1e999 overflows to infinity and 1e-999 underflows to 0.
    const Case cases[] = {
        {"2.5", 2.5f},  {"1.000000", 1.0f}, {"-0.25", -0.25f},  {"+3", 3.0f},
        {".5", 0.5f},   {"7.", 7.0f},       {"2.5abc", 2.5f},   {"1e2", 100.0f},
        {"1e", 1.0f},   {"abc", 0.0f},      {"", 0.0f},         {"-", 0.0f},
        {"0x10", 0.0f}, {"inf", 0.0f},      {"+Infinity", inf}, {"-Infinity", -inf},
        {"1e999", inf}, {"-1e999", -inf},   {"1e-999", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileFloat(c.text), c.value) << '"' << c.text << '"';
    }
    // NaN never compares equal, so it is checked with isnan rather than in the table.
    EXPECT_TRUE(std::isnan(ProfileFloat("NaN")));
}

TEST(ProfileValues, FloatsIgnoreTheProcessLocale) {
    // The desktop runs in the user's locale, where the decimal mark may be a comma.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // When the German locale is missing the call fails and changes nothing, so skipping here needs
    // no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale installed";
    }
    EXPECT_FLOAT_EQ(ProfileFloat("2.5"), 2.5f);
    // Text is written with a dot and six decimals whatever the locale.
    EXPECT_EQ(ProfileFloatText(2.5f), "2.500000");
    // Restores the saved locale so that later tests parse in the original one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ProfileWriter, WritesBomGroupsSeparatorsAndCrLf) {
    ProfileWriter writer;
    writer.group("First");
    writer.integer("Count", -12);
    writer.text("Empty", "");
    writer.text("Lines", "one\r\ntwo\nthree");
    writer.group("Second");
    writer.group("Numbers");
    writer.number("One", 1.0f);
    writer.number("Gamma", 2.5f);
    writer.number("Negative", -0.125f);
    writer.number("Up", std::numeric_limits<float>::infinity());
    writer.number("Down", -std::numeric_limits<float>::infinity());
    writer.number("Undefined", std::numeric_limits<float>::quiet_NaN());
    // The BOM line opens the text, every group after the first is preceded by a "; " line and
    // finish adds a last one, the empty Second group is still written, each CR and LF inside a
    // value becomes a blank, and floats use six decimals, +Infinity, -Infinity or NaN.
    EXPECT_EQ(writer.finish(), "\xEF\xBB\xBF\r\n"
                               "[First]\r\n"
                               "Count = -12\r\n"
                               "Empty = \r\n"
                               "Lines = one  two three\r\n"
                               "; \r\n"
                               "[Second]\r\n"
                               "; \r\n"
                               "[Numbers]\r\n"
                               "One = 1.000000\r\n"
                               "Gamma = 2.500000\r\n"
                               "Negative = -0.125000\r\n"
                               "Up = +Infinity\r\n"
                               "Down = -Infinity\r\n"
                               "Undefined = NaN\r\n"
                               "; \r\n");
}

TEST(ProfileWriter, WhatItWritesReadsBack) {
    ProfileWriter writer;
    writer.group("G");
    writer.text("Trailing", "value  ");
    writer.text("Tabs", "a\tb");
    writer.number("Big", 123456.75f);
    ProfileFile profile;
    profile.parse(writer.finish());
    profile.selectGroup("G");
    // Trailing blanks and tabs inside a value survive, and 123456.75 written with six decimals
    // reads back exactly.
    EXPECT_EQ(profile.readText("Trailing", ""), "value  ");
    EXPECT_EQ(profile.readText("Tabs", ""), "a\tb");
    EXPECT_FLOAT_EQ(profile.readFloat("Big", 0), 123456.75f);
}

} // namespace
} // namespace zd
