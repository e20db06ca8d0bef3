/*
 * Tests that keys in the "CLI" group of a profile file set the same settings as their command-line
 * options. They check this both through ApplyCliProfile directly and through ParseArguments given
 * "--profile". The fixture writes each profile into a temporary folder and resets the settings
 * records to defaults before every case, so cases in one loop do not leak into each other. Results
 * are read back by setting path through SettingText. The ParseArguments tests also check where the
 * profile takes effect among the other arguments, and which error each bad profile path gives.
 */
#include "cli/cli_profile.h"
#include "cli/parse_arguments.h"

#include "settings/defaults.h"
#include "support/settings_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zd {
namespace {

using test::SettingText;

// Holds the temporary folder that the profiles are written into, the run state that ParseArguments
// fills with job fields, and the settings records whose conversion part receives the profile's
// keys.
class CliProfile : public ::testing::Test {
protected:
    void SetUp() override { SetDefaults(records, true); }

    // A profile file with a "CLI" group holding `lines`.
    std::string profile(const std::string& lines, const std::string& name = "profile.ini") {
        // Every profile starts with a UTF-8 byte order mark and an empty CRLF line before the
        // group header, so each case also covers the reader skipping both. Returns the written
        // file's path.
        return dir.write(name, "\xEF\xBB\xBF\r\n[CLI]\r\n" + lines);
    }

    test::TempDir dir;
    RunState state;
    Settings records;
};

TEST_F(CliProfile, KeysApplyLikeTheirOptions) {
    struct Case {
        std::string lines;
        // Only the listed setting paths are checked, each against its expected text; settings not
        // listed may hold anything.
        std::vector<std::pair<const char*, const char*>> settings;
    };
    // Worked number: "$40" is read as hexadecimal, so 0x40 = 64 is stored. Cases expecting "95"
    // expect the default quality, which shows that none of their lines took effect. In the opacity
    // cases, "255" is the default left in place because the FR- key is skipped.
    const Case cases[] = {
        {"--JPG-QUALITY = 50\r\n", {{"Output/JPG Quality", "50"}}},
        {"--jpg-quality=$40\r\n", {{"Output/JPG Quality", "64"}}},
        // File order: the later key wins.
        {"--JPG-QUALITY = 10\r\n--JPG-QUALITY = 20\r\n", {{"Output/JPG Quality", "20"}}},
        {"--WM-IMAGE = logo.png\r\n--WM-TEXT = hi\r\n", {{"Watermark/Do Watermark", "1"}}},
        // A switch key switches on whatever its value says.
        {"--FLIP-VERTICAL = 0\r\n", {{"Transform/Do Image Flip Vertical", "1"}}},
        {"--INVERT =\r\n",
         {{"Adjustment/Image Invert", "1"}, {"Adjustment/Do Image Color Correction", "1"}}},
        {"--NO-SUBFOLDERS = 1\r\n", {{"Advanced/Keep Subfolders", "0"}}},
        // The frame opacity has its own key in a profile.
        {"--WM-SOLID-OPACITY = 20\r\n", {{"Frame/Solid Opacity", "20"}}},
        {"--FR-SOLID-OPACITY = 10\r\n", {{"Frame/Solid Opacity", "255"}}},
        // Words and texts are trimmed; quotes stay.
        {"--JPG-CHROMA =   high   \r\n", {{"Output/JPG Chroma", "3"}}},
        {"--WM-TEXT =  \"Hi there\"  \r\n",
         {{"Watermark/Text", "\"Hi there\""}, {"Watermark/Do Watermark", "1"}}},
        {"--GAMMA = 0.5\r\n", {{"Adjustment/Image Gamma", "0.5"}}},
        {"--WIDTH = 640\r\n",
         {{"Transform/Do Image Resize", "1"}, {"Transform/Image Width", "640"}}},
        // Keys without "--", short forms and unknown keys are skipped.
        {"JPG-QUALITY = 10\r\n-q = 1\r\n--COLOUR = red\r\n", {{"Output/JPG Quality", "95"}}},
        // Only the "CLI" group counts.
        {"[Output]\r\n--JPG-QUALITY = 10\r\nJPG Quality = 10\r\n", {{"Output/JPG Quality", "95"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The records are shared by every case in the loop, so they are reset before each one.
        SetDefaults(records, true);
        ParsedArguments result;
        // ApplyCliProfile returns true when the file was read. The result argument is only a sink
        // here, since this test checks settings alone.
        ASSERT_TRUE(ApplyCliProfile(profile(c.lines), records.conversion, result));
        for (const auto& [path, value] : c.settings) {
            EXPECT_EQ(SettingText(path, records), value) << path;
        }
    }
}

// The profile's keys for input, output, conversion, debug, quiet, pause and a nested profile are
// all ignored without raising an error, while THREADS = 3 still reaches the parsed result.
TEST_F(CliProfile, CannotSetTheJobOptionsButCanSetThreads) {
    std::string path = profile("--INPUT = in.gif\r\n--OUTPUT = out\r\n--CONVERSION = png\r\n"
                               "--DEBUG = 1\r\n--QUIET = 1\r\n--PAUSE = 1\r\n"
                               "--PROFILE = missing.ini\r\n--THREADS = 3\r\n");
    // Only "--profile" is passed, so any job field that changed could only have come from the
    // file.
    ParsedArguments result = ParseArguments({"--profile=" + path}, state, records.conversion);
    EXPECT_EQ(result.errorText, "");
    // Console mode stays off because the profile's INPUT key does not count as an input option.
    EXPECT_FALSE(result.consoleMode);
    EXPECT_FALSE(result.quiet);
    EXPECT_FALSE(result.pause);
    EXPECT_EQ(result.threads, 3);
    EXPECT_EQ(state.baseFolder, "");
    EXPECT_EQ(state.outputFolder, "");
    EXPECT_EQ(state.conversionType, "");
    EXPECT_FALSE(result.debug);
}

// A profile applies at its place in the argument list: its keys overwrite options given before it,
// and options after it overwrite its keys. For example, in the second case 80 is set first and the
// profile then sets 50. The profile's WM-SOLID-OPACITY and the command line's "--fr-solid-opacity"
// write the same setting, so whichever comes later wins.
TEST_F(CliProfile, AppliesAtItsPlaceInTheArguments) {
    std::string path = profile("--JPG-QUALITY = 50\r\n--WM-SOLID-OPACITY = 20\r\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* quality;
        const char* opacity;
    };
    const Case cases[] = {
        {{"--profile=" + path, "--jpg-quality=80"}, "80", "20"},
        {{"--jpg-quality=80", "--profile=" + path}, "50", "20"},
        {{"--profile=" + path, "--fr-solid-opacity=30"}, "50", "30"},
        {{"--fr-solid-opacity=30", "--profile=" + path}, "50", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Settings are reset per case; otherwise a value set by an earlier case could pass for
        // this one's.
        SetDefaults(records, true);
        ParsedArguments result = ParseArguments(c.arguments, state, records.conversion);
        EXPECT_EQ(result.errorText, "");
        EXPECT_EQ(SettingText("Output/JPG Quality", records), c.quality);
        EXPECT_EQ(SettingText("Frame/Solid Opacity", records), c.opacity);
    }
}

// The quoted path is split at its blank into two arguments. ParseArguments joins them back, drops
// the quotes, reads the profile, and still parses the "-q" that follows.
TEST_F(CliProfile, PathWithBlanksIsJoinedFromItsQuotedParts) {
    std::string path = profile("--JPG-QUALITY = 50\r\n", "my profile.ini");
    ParsedArguments result = ParseArguments(
        {"--profile=\"" + dir.path() + "my", "profile.ini\"", "-q"}, state, records.conversion);
    EXPECT_EQ(result.errorText, "");
    EXPECT_EQ(SettingText("Output/JPG Quality", records), "50");
    EXPECT_TRUE(result.quiet);
}

TEST_F(CliProfile, UnreadableOrEmptyProfileIsAnError) {
    std::string noGroup = dir.write("plain.ini", "[Output]\r\nJPG Quality = 10\r\n");
    std::string empty = dir.write("empty.ini", "");
    struct Case {
        std::string argument;
        const char* error;
    };
    // A missing file, a folder or an empty quoted path is a profile that cannot be read. An empty
    // value or a missing "=" is a count error instead. A file without a "CLI" group and an empty
    // file are both read without error.
    const Case cases[] = {
        {"--profile=" + dir / "missing.ini", "Invalid profile file"},
        {"--profile=" + dir.path(), "Invalid profile file"}, // a folder
        {"--profile=\"\"", "Invalid profile file"},
        {"--profile=", "Incorrect number of parameters"},
        {"--profile", "Incorrect number of parameters"},
        {"--profile=" + noGroup, ""},
        {"--profile=" + empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        SetDefaults(records, true);
        // Each case sits between two quality options, so the final quality shows whether parsing
        // stopped at the profile argument.
        ParsedArguments result = ParseArguments(
            {"--jpg-quality=70", c.argument, "--jpg-quality=80"}, state, records.conversion);
        EXPECT_EQ(result.errorText, c.error);
        // The option before the profile stays applied; the one after only runs
        // when the profile was read.
        EXPECT_EQ(SettingText("Output/JPG Quality", records), *c.error ? "70" : "80");
    }
    ParsedArguments result;
    // ApplyCliProfile refuses an empty path by returning false.
    EXPECT_FALSE(ApplyCliProfile("", records.conversion, result));
}

} // namespace
} // namespace zd
