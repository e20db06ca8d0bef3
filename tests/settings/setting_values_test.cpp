#include "settings/setting_values.h"
#include "settings/settings_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <variant>

namespace zd {
namespace {

std::string Upper(const char* word) {
    std::string upper(word);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// Every coded setting's list must name each code once, by one word and one
// label at most, and hold the setting's default: a list where two values
// share a code or a word would have the console, the echo and the
// drop-down disagree about what is stored.
TEST(SettingValues, EachCodedSettingDeclaresDistinctValuesThatHoldItsDefault) {
    Settings records;
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (setting.words == WordList::None) {
            continue;
        }
        SCOPED_TRACE(std::string(setting.group) + "/" + setting.key);
        const auto values = ValuesOf(setting.words);
        ASSERT_FALSE(values.empty());
        std::set<int32_t> codes;
        std::set<std::string> words;
        bool holdsDefault = false;
        const FieldPointer field = FieldIn(setting, records);
        for (const CodedValue& value : values) {
            EXPECT_TRUE(codes.insert(value.code).second) << "code " << value.code << " twice";
            if (value.word) {
                EXPECT_TRUE(words.insert(Upper(value.word)).second) << value.word << " twice";
                EXPECT_EQ(Upper(value.word), value.word) << "words are declared upper case";
            }
            // An 8-bit field cannot hold a larger code.
            if (std::holds_alternative<int8_t*>(field)) {
                EXPECT_TRUE(value.code >= INT8_MIN && value.code <= INT8_MAX) << value.code;
            }
            holdsDefault = holdsDefault || value.code == setting.number;
        }
        EXPECT_TRUE(holdsDefault) << "default " << setting.number;
        // A setting with a console option needs a word for every value.
        if (setting.option && setting.option->kind == ValueKind::Word) {
            EXPECT_EQ(words.size(), values.size());
        }
    }
}

// The console's list of a format's compression holds every word of that
// format with the format's own number: a word shared by two formats must
// mean the same number in both.
TEST(SettingValues, ConsoleListsHoldEveryWordWithItsCode) {
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (setting.words == WordList::None) {
            continue;
        }
        SCOPED_TRACE(std::string(setting.group) + "/" + setting.key);
        const auto console = ValuesOf(ConsoleList(setting.words));
        for (const CodedValue& value : ValuesOf(setting.words)) {
            if (!value.word) {
                continue;
            }
            int found = 0;
            for (const CodedValue& entry : console) {
                if (std::string(entry.word) == value.word) {
                    ++found;
                    EXPECT_EQ(entry.code, value.code) << value.word;
                }
            }
            EXPECT_EQ(found, 1) << value.word;
        }
    }
    EXPECT_EQ(ConsoleList(WordList::Position), WordList::Position);
    EXPECT_EQ(ConsoleList(WordList::TiffCompression), WordList::Compression);
}

} // namespace
} // namespace zd
