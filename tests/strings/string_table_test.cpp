#include "strings/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

namespace zd {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Lookup {
    const char* section;
    const char* key;
    const char* text;
};

TEST(StringTable, ExactTexts) {
    BuildStringTable();
    const Lookup cases[] = {
        // Status lines of the console run.
        {"General", "Preparing", "Preparing..."},
        {"General", "Importing", "Importing..."},
        {"General", "Converting", "Converting..."},
        {"Msg", "Import complete", "Import complete, new files added: %s1%"},
        {"Msg", "Empty input files",
         "No input file(s) found. Please, add valid file(s) and try again!"},
        {"Msg", "Conversion complete", "Conversion complete"},
        {"Msg", "Conversion is not complete", "Conversion stopped"},
        {"Msg", "Files converted", "Files converted: %s1% of %s2%"},
        // Line breaks are CR LF.
        {"Msg", "Invalid output folder",
         "The following output folder is invalid or doesn't exist:\r\n%s1%\r\n\r\nPlease, "
         "correct the output path and try again!"},
        // The text, not the key.
        {"Menu", "Custom Converter", "Find a File Converter..."},
        {"Dialog", "Import Input Files", "Import Input Files From A List"},
        {"Preferences", "Save window position", "Save Window's Coords:"},
        {"Uninstall", "Uninstall Text", "Full Uninstall - Visit Uninstall Center"},
        // Case differs from the stored key, as the preferences window asks for it.
        {"msg", "ask BREAK import", "Do you want to break the import?"},
        {"PREFERENCES", "Check For Updates", "Check for Updates:"},
        {"custom-converter", "title", "Find a File Converter"},
        // Keys that are the start of other keys in the same section.
        {"Preferences", "Txt", "TXT"},
        {"Preferences", "Txt Export", "Export to TXT"},
        {"Preferences", "Csv", "CSV"},
        {"Preferences", "Csv Delimiter", "CSV Delimiter:"},
        {"Preferences", "Image", "Image:"},
        {"Preferences", "Image Width", "Image Width:"},
        {"Preferences", "Watermark", "Watermark"},
        {"Preferences", "Watermark Type", "Watermark:"},
        {"Menu", "Convert", "Convert"},
        {"Menu", "Converter", "Converter"},
        // The key stored twice.
        {"Preferences", "Medium", "Medium"},
        {"Preferences", "Low", "Low"},
        {"Preferences", "Middle-Center", "Middle-Center"},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(T(c.section, c.key), c.text) << c.section << "/" << c.key;
    }
}

TEST(StringTable, MissingSectionOrKeyGivesMarker) {
    const Lookup cases[] = {
        {"Msg", "No such key", ""},
        {"No such section", "Error", ""},
        {"Msg", "", ""},
        {"", "Error", ""},
        {"Msg", "Erro", ""},   // prefix of a key
        {"Msg", "Errors", ""}, // longer than a key
        {"Msg ", "Error", ""},
        {"Preferences", "Medium ", ""},
        {"Preferences", "Error", ""}, // a key of another section
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(T(c.section, c.key), "%NO_STRING_ERROR%") << c.section << "/" << c.key;
    }
}

// The remembered section must follow the section asked for: the same key has
// different texts in different sections, and a failed lookup must not stick.
TEST(StringTable, AlternatingSections) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(T("About", "Title"), "About...");
        EXPECT_EQ(T("Uninstall", "Title"), "Uninstall");
        EXPECT_EQ(T("Nowhere", "Title"), "%NO_STRING_ERROR%");
        EXPECT_EQ(T("Preferences", "Title"), "Preferences...");
        EXPECT_EQ(T("Preferences", "Title"), "Preferences...");
        EXPECT_EQ(T("Custom-Converter", "Title"), "Find a File Converter");
        EXPECT_EQ(T("Dialog", "Help"), "Help");
        EXPECT_EQ(T("Msg", "Help"), "%NO_STRING_ERROR%");
        EXPECT_EQ(T("General", "Convert"), "Convert");
    }
}

TEST(StringTable, EmbeddedDataHasEverySection) {
    std::vector<std::string> sections;
    std::vector<int> counts;
    int medium = 0;
    bool ended = false;
    for (const StringPair& pair : EnglishStringData()) {
        const std::string first = pair.first;
        if (first == "_END_") {
            ended = true;
            break;
        }
        if (first == "_GROUP_") {
            sections.push_back(pair.second);
            counts.push_back(0);
            continue;
        }
        ASSERT_FALSE(counts.empty()) << "key before the first section: " << first;
        ++counts.back();
        if (sections.back() == "Preferences" && first == "Medium") {
            ++medium;
        }
    }
    EXPECT_TRUE(ended);
    // The product's sections, then the texts of the preview window.
    const std::vector<std::string> expected = {
        "Menu",  "General",          "Msg",       "Dialog", "Preferences",
        "About", "Custom-Converter", "Uninstall", "Preview"};
    ASSERT_EQ(sections, expected);
    EXPECT_EQ(counts[4], 214);
    EXPECT_EQ(medium, 2);
}

// Every stored pair is found through the built table, in any letter case.
TEST(StringTable, EveryEmbeddedEntryIsFound) {
    std::string section;
    for (const StringPair& pair : EnglishStringData()) {
        const std::string first = pair.first;
        if (first == "_END_") {
            break;
        }
        if (first == "_GROUP_") {
            section = pair.second;
            continue;
        }
        EXPECT_EQ(T(section, first), pair.second) << section << "/" << first;
        EXPECT_EQ(T(Lower(section), Lower(first)), pair.second) << section << "/" << first;
    }
}

TEST(StringTable, BuildIsRepeatableAndLookupsAreThreadSafe) {
    BuildStringTable();
    BuildStringTable();
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 5000; ++i) {
                const bool about = (i + t) % 2 == 0;
                const std::string text =
                    about ? T("About", "Title") : T("Custom-Converter", "Title");
                if (text != (about ? "About..." : "Find a File Converter")) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// A table built from test data, for what the English table does not show.
TEST(StringTable, BuildsFromOtherData) {
    const StringPair data[] = {
        {"Orphan", "a key before the first section is ignored"},
        {"_group_", "First"},            // the group word in any case
        {"\xC3\xA9t\xC3\xA9", "summer"}, // first byte above 127
        {"\xC3\x96l", "oil"},            // same first byte
        {"Mixed", "one\x01two"},         // text holding the sort separator
        {"B", "bee"},
        {"_GROUP_", "Empty"},
        {"_GROUP_", "Second"},
        {"B", "second bee"},
        {"_END_", ""},
        {"After", "the end"},
    };
    const StringTable table(data);
    const Lookup cases[] = {
        {"first", "\xC3\xA9t\xC3\xA9", "summer"},
        {"FIRST", "\xC3\x96l", "oil"},
        {"First", "mixed", "one\x01two"},
        {"First", "b", "bee"},
        {"Second", "B", "second bee"},
        {"First", "Orphan", "%NO_STRING_ERROR%"},
        {"Empty", "B", "%NO_STRING_ERROR%"},
        {"Second", "After", "%NO_STRING_ERROR%"},
        {"", "Orphan", "%NO_STRING_ERROR%"},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(table.lookup(c.section, c.key), c.text) << c.section << "/" << c.key;
    }
}

struct SubstituteCase {
    const char* text;
    const char* s1;
    const char* s2;
    const char* s3;
    const char* s4;
    const char* expected;
};

TEST(Substitute, FillsMarkers) {
    const SubstituteCase cases[] = {
        {"Files converted: %s1% of %s2%", "3", "10", "", "", "Files converted: 3 of 10"},
        {"Files converted: %s1% of %s2%", "3", "", "", "", "Files converted: 3 of %s2%"},
        {"Files converted: %s1% of %s2%", "", "", "", "", "Files converted: %s1% of %s2%"},
        {"%S1% and %s1%", "x", "", "", "", "x and x"},
        {"%s4%%s3%%s2%%s1%", "a", "b", "c", "d", "dcba"},
        {"(%s1%/%s2%)", "7", "9", "", "", "(7/9)"},
        {"", "x", "y", "z", "w", ""},
        {"no markers", "x", "y", "", "", "no markers"},
        {"%s5% %s% %1% s1", "x", "", "", "", "%s5% %s% %1% s1"},
        {"%%s1%%", "x", "", "", "", "%x%"},
        // Values are inserted as they are, never searched for markers again.
        {"%s1% of %s2%", "%s2%", "10", "", "", "%s2% of 10"},
        {"open %s1%!", "%S1%%s1%", "", "", "", "open %S1%%s1%!"},
    };
    for (const SubstituteCase& c : cases) {
        EXPECT_EQ(Substitute(c.text, c.s1, c.s2, c.s3, c.s4), c.expected) << c.text;
    }
}

TEST(Substitute, DefaultArgumentsLeaveMarkers) {
    EXPECT_EQ(Substitute("Import complete, new files added: %s1%", "12"),
              "Import complete, new files added: 12");
    EXPECT_EQ(Substitute(T("Msg", "Files converted"), "3", "10"), "Files converted: 3 of 10");
    EXPECT_EQ(Substitute("%s1%-%s2%"), "%s1%-%s2%");
}

} // namespace
} // namespace zd
