// docs/ziridudadu.md is the one source of the man page and the HTML manual.
// It must describe every option the program reads, with the words each
// accepts, and name no option that the program does not know.

#include "cli/option_table.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace zd {
namespace {

// The actions that the first argument may name; the option table holds the
// options only.
const std::set<std::string> kActionWords = {"-H", "-?", "--HELP", "-V", "--VERSION", "-T", "-U"};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Every "-x" and "--long-name" that stands as a word of `text`: a dash after
// a letter or digit (a hyphenated word, a date) or before a digit (a
// negative number) starts none.
std::vector<std::string> OptionsNamedIn(const std::string& text) {
    std::vector<std::string> names;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '-' || (i > 0 && IsNameChar(text[i - 1]))) {
            continue;
        }
        const bool twoDashes = text[i + 1] == '-';
        const size_t start = i + (twoDashes ? 2 : 1);
        if (start >= text.size() ||
            !(std::isalpha(static_cast<unsigned char>(text[start])) || text[start] == '?')) {
            continue;
        }
        size_t end = start + 1;
        while (end < text.size() && IsNameChar(text[end])) {
            ++end;
        }
        if (!twoDashes && end != start + 1) {
            continue; // "-abc": not a short option
        }
        names.push_back(text.substr(i, end - i));
        i = end - 1;
    }
    return names;
}

// One option entry: the line naming the options (it starts with "`-") and
// the description below it, up to the next entry or heading.
struct Entry {
    std::string term;
    std::string text; // term and description
};

std::vector<Entry> EntriesOf(const std::string& manual) {
    std::vector<Entry> entries;
    size_t at = 0;
    bool inEntry = false;
    while (at < manual.size()) {
        size_t end = manual.find('\n', at);
        end = end == std::string::npos ? manual.size() : end;
        const std::string line = manual.substr(at, end - at);
        if (line.rfind("`-", 0) == 0) {
            entries.push_back({line, line});
            inEntry = true;
        } else if (line.rfind("#", 0) == 0) {
            inEntry = false;
        } else if (inEntry) {
            entries.back().text += "\n" + line;
        }
        at = end + 1;
    }
    return entries;
}

bool Names(const std::string& term, const std::string& option) {
    for (const std::string& named : OptionsNamedIn(term)) {
        if (ToUpperAscii(named) == option) {
            return true;
        }
    }
    return false;
}

class Manual : public ::testing::Test {
protected:
    std::string manual = test::ReadFile(ZD_MANUAL_SOURCE);
};

TEST_F(Manual, DescribesEveryOptionWithTheWordsItAccepts) {
    ASSERT_FALSE(manual.empty());
    const std::vector<Entry> entries = EntriesOf(manual);
    for (const CliOption& option : OptionTable()) {
        SCOPED_TRACE(option.name);
        const Entry* entry = nullptr;
        for (const Entry& candidate : entries) {
            if (Names(candidate.term, option.name)) {
                entry = &candidate;
                break;
            }
        }
        ASSERT_NE(entry, nullptr) << "no entry names the option";
        if (!option.shortName.empty()) {
            EXPECT_TRUE(Names(entry->term, option.shortName)) << "short form not beside it";
        }
        for (const CodedValue& word : ValuesOf(option.words)) {
            EXPECT_NE(entry->text.find("`" + ToLowerAscii(word.word) + "`"), std::string::npos)
                << "value word " << word.word;
        }
    }
}

TEST_F(Manual, NamesOnlyOptionsTheProgramKnows) {
    const std::vector<std::string> named = OptionsNamedIn(manual);
    ASSERT_FALSE(named.empty());
    for (const std::string& name : named) {
        const std::string upper = ToUpperAscii(name);
        EXPECT_TRUE(FindCommandLineOption(upper) || FindProfileOption(upper) ||
                    kActionWords.count(upper))
            << name;
    }
}

TEST_F(Manual, HasTheSectionsOfAManPage) {
    for (const char* heading :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "PROFILE FILE", "SETTINGS FILE",
          "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES"}) {
        EXPECT_NE(("\n" + manual).find("\n# " + std::string(heading) + "\n"), std::string::npos)
            << heading;
    }
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "ZIRIDUDADU_UPDATE_URL"}) {
        EXPECT_NE(manual.find(variable), std::string::npos) << variable;
    }
}

// Scripts read the report's "code" by the manual: each code the program can
// give is described in its section, under its own text.
TEST_F(Manual, DescribesEveryFailureCode) {
    const size_t section = manual.find("\n# FAILURE CODES\n");
    ASSERT_NE(section, std::string::npos);
    const std::string codes = manual.substr(section, manual.find("\n# ", section + 1) - section);
    for (int i = 0; i <= static_cast<int>(FailureCode::InternalError); ++i) {
        const std::string_view text = CodeText(static_cast<FailureCode>(i));
        EXPECT_NE(codes.find("`" + std::string(text) + "`"), std::string::npos) << text;
    }
}

// The scanner itself, on the shapes the manual uses.
TEST(ManualScanner, FindsOptionsAndSkipsHyphenatedWordsAndNumbers) {
    EXPECT_EQ(OptionsNamedIn("`-i` *INPUT*, `--input=`*INPUT* and `-?`, -100 to 100, "
                             "x-offset, 1970-01-01, non-zero, -abc, - item, --JPG-QUALITY = 85"),
              (std::vector<std::string>{"-i", "--input", "-?", "--JPG-QUALITY"}));
}

} // namespace
} // namespace zd
