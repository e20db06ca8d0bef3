/*
 * Checks the console option table against the conversion settings it writes and against the
 * lookups and value readers that use it. Each row is walked to confirm that its fixed values and
 * its target resolve, through FieldIn, to a field of a fitting kind in a fresh ConversionSettings,
 * and that names and profile keys do not clash. Command-line and profile lookups are tried
 * separately on the same names. Value words are sent through WordToCode and CodeToWord both ways.
 * The integer and decimal readers are driven through partial parses, clamping and a changed
 * process locale.
 */
#include "cli/option_table.h"

#include "platform/text.h"
#include "settings/image_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <variant>

namespace zd {
namespace {

// A mistyped group or key, or a value kind that does not fit the field it
// writes, would make an option silently do nothing.
TEST(OptionTable, EveryOptionReachesAFieldThatFitsItsValue) {
    // A default ConversionSettings serves only as the object FieldIn resolves setting pointers
    // into; none of its values are read here.
    ConversionSettings settings;
    for (const CliOption& option : OptionTable()) {
        SCOPED_TRACE(option.name);
        for (const FixedValue& fixed : option.fixed) {
            ASSERT_NE(fixed.setting, nullptr);
            // Options write only the conversion settings a console run has.
            ASSERT_TRUE(FieldIn(*fixed.setting, settings));
            // A fixed value may land in any field kind except a text one.
            EXPECT_FALSE(std::holds_alternative<std::string*>(*FieldIn(*fixed.setting, settings)));
        }
        // Rows with a job kind must have no target, and they skip the value-kind checks below.
        if (option.job != JobOption::None) {
            EXPECT_EQ(option.target, nullptr);
            continue;
        }
        // A switch takes no value of its own, so whatever it does comes from its fixed list; an
        // empty list would leave it inert.
        if (option.kind == ValueKind::Switch) {
            EXPECT_EQ(option.target, nullptr);
            EXPECT_FALSE(option.fixed.empty()) << "a switch that stores nothing";
            continue;
        }
        ASSERT_NE(option.target, nullptr);
        ASSERT_TRUE(FieldIn(*option.target, settings));
        const FieldPointer field = *FieldIn(*option.target, settings);
        // Word falls through to default, so a word option must both declare a word list and write
        // a 32-bit or 8-bit integer field, like every other remaining kind.
        switch (option.kind) {
        case ValueKind::Text:
            EXPECT_TRUE(std::holds_alternative<std::string*>(field));
            break;
        case ValueKind::Decimal:
            EXPECT_TRUE(std::holds_alternative<float*>(field));
            break;
        case ValueKind::Word:
            EXPECT_NE(option.words, WordList::None);
            [[fallthrough]];
        default:
            EXPECT_TRUE(std::holds_alternative<int32_t*>(field) ||
                        std::holds_alternative<int8_t*>(field));
        }
    }
}

// Two rows answering to one name would leave the second unreachable.
TEST(OptionTable, NamesAndProfileKeysAreUnique) {
    // Short and long names share one set, so a short form that equals another row's long name also
    // fails; profile keys have their own set because FindProfileOption searches them alone.
    std::set<std::string> commandLine;
    std::set<std::string> profile;
    for (const CliOption& option : OptionTable()) {
        EXPECT_TRUE(commandLine.insert(option.name).second) << option.name;
        if (!option.shortName.empty()) {
            EXPECT_TRUE(commandLine.insert(option.shortName).second) << option.shortName;
        }
        if (!option.profileKey.empty()) {
            EXPECT_TRUE(profile.insert(option.profileKey).second) << option.profileKey;
        }
    }
}

TEST(OptionTable, EachOutputFormatHasABitDepthOption) {
    // The count pins the extension list: adding or dropping a format fails this line before the
    // per-format checks run.
    ASSERT_EQ(OutputExtensions().size(), 23u);
    for (std::string_view ext : OutputExtensions()) {
        // Example: ext "jpg" gives "--jpg-BPP", then "--JPG-BPP" after upper-casing;
        // name.substr(2, 3) is "JPG", so the target key must be "JPG BPP" in group Output.
        std::string name = "--" + std::string(ext) + "-BPP";
        for (char& c : name) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        SCOPED_TRACE(name);
        const CliOption* option = FindCommandLineOption(name);
        ASSERT_NE(option, nullptr);
        ASSERT_NE(option->target, nullptr);
        EXPECT_STREQ(option->target->group, "Output");
        EXPECT_EQ(option->target->key, name.substr(2, ext.size()) + " BPP");
        // The same upper-cased name must also be accepted as a profile key and lead to the very
        // same row.
        EXPECT_EQ(FindProfileOption(name), option);
    }
}

// A null lookup becomes "(none)", so the case table below can compare plain strings.
std::string NameOf(const CliOption* option) {
    return option ? option->name : "(none)";
}

TEST(OptionTable, LookupByNameShortFormAndProfileKey) {
    struct Case {
        const char* name;
        const char* commandLine; // option found on the command line
        const char* profile;     // option found from a profile key
    };
    const Case cases[] = {
        {"-I", "--INPUT", "(none)"},
        {"--INPUT", "--INPUT", "(none)"},
        {"-C", "--CONVERSION", "(none)"},
        {"--PROFILE", "--PROFILE", "(none)"},
        {"--DEBUG", "--DEBUG", "(none)"},
        {"-Q", "--QUIET", "(none)"},
        {"--PAUSE", "--PAUSE", "(none)"},
        {"--THREADS", "--THREADS", "--THREADS"},
        {"--JPG-QUALITY", "--JPG-QUALITY", "--JPG-QUALITY"},
        {"--jpg-quality", "(none)", "--JPG-QUALITY"}, // optionName upper-cases first
        {"--FR-SOLID-OPACITY", "--FR-SOLID-OPACITY", "(none)"},
        {"--WM-SOLID-OPACITY", "(none)", "--FR-SOLID-OPACITY"},
        {"JPG-QUALITY", "(none)", "(none)"},
        {"-JPG-QUALITY", "(none)", "(none)"},
        {"-V", "(none)", "(none)"},
        {"-H", "(none)", "(none)"},
        {"-I=PHOTO.GIF", "(none)", "(none)"},
        {"", "(none)", "(none)"},
    };
    // Command-line lookup is case-sensitive and takes the whole argument as the name, so
    // "--jpg-quality" and "-I=PHOTO.GIF" find nothing there; "-V" and "-H" are in neither table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameOf(FindCommandLineOption(c.name)), c.commandLine);
        EXPECT_EQ(NameOf(FindProfileOption(c.name)), c.profile);
    }
}

// Every value word of every word option reaches its declared code, and the
// echo names a code by that word again (the format compression options
// share one list, whose words keep the first format's number).
TEST(ValueWords, EveryDeclaredWordRoundTripsThroughItsOption) {
    for (const CliOption& option : OptionTable()) {
        if (option.kind != ValueKind::Word) {
            continue;
        }
        SCOPED_TRACE(option.name);
        ASSERT_NE(option.target, nullptr);
        // The option's list must be the console form of its target's list; when the two differ, as
        // with the shared compression list, the echo check below is skipped because the first word
        // with a code may belong to another format.
        EXPECT_EQ(option.words, ConsoleList(option.target->words));
        for (const CodedValue& value : ValuesOf(option.target->words)) {
            ASSERT_NE(value.word, nullptr);
            // Words are lower-cased first, so the round trip also shows that a declared word is
            // accepted in lower case.
            const std::string lower = ToLowerAscii(value.word);
            EXPECT_TRUE(IsKnownWord(lower, option.words)) << lower;
            EXPECT_EQ(WordToCode(lower, option.words), value.code) << lower;
            if (option.words == option.target->words) {
                EXPECT_EQ(CodeToWord(option.words, value.code), lower);
            }
        }
    }
}

TEST(ValueWords, WordToCodeIgnoresCaseAndBlanks) {
    struct Case {
        WordList list;
        const char* word;
        int32_t code;
    };
    // Surrounding blanks and letter case are ignored. An unknown word, "" or the None list gives
    // 0, which is also a real code on some lists, so 0 by itself does not show whether a word was
    // found.
    const Case cases[] = {
        {WordList::Compression, "lzw", 6},
        {WordList::Compression, "  Lzw ", 6},
        {WordList::Compression, "ZIP", 1},   // an EXR word ...
        {WordList::Compression, "zlib9", 3}, // ... and a PNG word share the list
        {WordList::Compression, "CCITTFAX4", 2},
        {WordList::Compression, "packbits", 3},
        {WordList::Compression, "deflate", 4},
        {WordList::Compression, "jpg", 0},
        {WordList::FontStyle, "bold", 1},
        {WordList::FontStyle, "BoldItalic", 3},
        {WordList::FontStyle, "heavy", 0},
        {WordList::FontStyle, "bold italic", 0},
        {WordList::FontEffect, "strikethrought", 2},
        {WordList::FontEffect, "strikethrough", 0},
        {WordList::RawLoad, "48hs", 4},
        {WordList::RawLoad, "48", 5},
        {WordList::RawLoad, "16", 2},
        {WordList::Position, "BottomRight", 8},
        {WordList::Position, "middlecenter", 4},
        {WordList::ResizeAlgorithm, "lanczos", 5},
        {WordList::JpegMode, "progressive", 3},
        {WordList::Timestamp, "custom", 2},
        {WordList::SizeMode, "fixed", 0},
        {WordList::SizeMode, "scaled", 0},
        {WordList::Chroma, "", 0},
        {WordList::None, "anything", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(WordToCode(c.word, c.list), c.code);
    }
}

TEST(ValueWords, CodeToWordGivesTheFirstWordWithThatCode) {
    // CodeToWord returns the first word that has each code, so codes 0 through 8 give exactly
    // these names in order.
    const char* const compression[] = {"none",         "rle", "piz",  "pxr24", "b44",
                                       "adobedeflate", "lzw", "jpeg", "logluv"};
    for (int32_t code = 0; code < 9; ++code) {
        EXPECT_EQ(CodeToWord(WordList::Compression, code), compression[code]) << code;
    }
    struct Case {
        WordList list;
        int32_t code;
        const char* word;
    };
    // A code outside the list, including 9 and -1, gives "", as does SizeMode code 1 and the None
    // list.
    const Case cases[] = {
        {WordList::Compression, 9, ""},
        {WordList::Compression, -1, ""},
        {WordList::FrameSelection, 0, "all"},
        {WordList::FrameKind, 1, "solid"},
        {WordList::WatermarkKind, 2, "image"},
        {WordList::FontEffect, 2, "strikethrought"},
        {WordList::RawLoad, 4, "48hs"},
        {WordList::Timestamp, 0, "current"},
        {WordList::ResizeAlgorithm, 3, "bicubic"},
        {WordList::Chroma, 0, "none"},
        {WordList::SizeMode, 1, ""},
        {WordList::None, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(CodeToWord(c.list, c.code), c.word);
    }
}

TEST(ValueReaders, IntegersInDecimalHexadecimalAndBinary) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Example: "$5F" is hexadecimal, 5*16+15 = 95, and "%1011111" is binary, 64+16+8+4+2+1 = 95.
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number, so "42px" gives 42 and "1.9" gives 1; text with no digits gives 0.
    const Case cases[] = {
        {"95", 95},
        {"$5F", 95},
        {"$5f", 95},
        {"%1011111", 95},
        {"-50", -50},
        {"+7", 7},
        {"-$10", -16},
        {" \t 42", 42},
        {"42px", 42},
        {"%102", 2}, // binary stops at the first digit that is not 0 or 1
        {"$G", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"$", 0},
        {"1.9", 1},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        // Beyond 32 bits the value is clamped, not wrapped into another number.
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"$FFFFFFFF", 2147483647},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadIntegerValue(c.text), c.value);
    }
}

TEST(ValueReaders, DecimalsReadTheLeadingNumberOnly) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        float value;
    };
    // Only the leading number counts: a comma ends it, so "2,5" gives 2, and an exponent with no
    // digits is dropped, so "1e+" gives 1. "inf", "nan" and "0x10" give 0 or stop at the letter.
    // Overflow gives infinity with the sign kept, and underflow gives 0.
    const Case cases[] = {
        {"2.5", 2.5f},   {" \t0.01", 0.01f}, {"-0.25", -0.25f},   {"+1", 1.0f},
        {".5", 0.5f},    {"5.", 5.0f},       {"2,5", 2.0f},       {"1e1", 10.0f},
        {"1e", 1.0f},    {"1e+", 1.0f},      {"abc", 0.0f},       {"", 0.0f},
        {".", 0.0f},     {"-", 0.0f},        {"e5", 0.0f},        {"inf", 0.0f},
        {"nan", 0.0f},   {"0x10", 0.0f},     {"1e99", kInfinity}, {"-1e99", -kInfinity},
        {"1e-99", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadDecimalValue(c.text), c.value);
    }
}

// The desktop runs under the user's locale; a decimal comma there must not
// change how "2.5" reads.
TEST(ValueReaders, DecimalsIgnoreTheProcessLocale) {
    // The locale name is copied into a string before setlocale changes it, because the pointer
    // setlocale returns can be overwritten by the next call.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale installed";
    }
    float value = ReadDecimalValue("2.5");
    // The old locale is restored before the check, so tests that run after this one use the
    // original locale whether or not the check passes.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(value, 2.5f);
}

} // namespace
} // namespace zd
