#include "cli/parse_arguments.h"

#include "settings/defaults.h"
#include "support/settings_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zd {
namespace {

using test::SettingText;

using Expected = std::vector<std::pair<const char*, const char*>>;

class ParseArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaults(records, true); }

    ParsedArguments parse(const std::vector<std::string>& arguments) {
        return ParseArguments(arguments, state, records.conversion);
    }

    RunState state;
    Settings records;
};

TEST_F(ParseArgumentsTest, SettingOptionsStoreTheirValuesAndSwitchTheirStepsOn) {
    struct Case {
        std::vector<std::string> arguments;
        Expected settings;
        std::string error = "";
    };
    const Case cases[] = {
        {{"--jpg-quality=abc"}, {{"Output/JPG Quality", "0"}}},
        {{"--jpg-quality=$5F"}, {{"Output/JPG Quality", "95"}}},
        {{"--jpg-quality=%1010000"}, {{"Output/JPG Quality", "80"}}},
        {{"--JPG-Quality=70"}, {{"Output/JPG Quality", "70"}}},
        {{"--jpg-quality=60", "--jpg-quality=70"}, {{"Output/JPG Quality", "70"}}},
        {{"--tiff-bpp=16", "--jpg-bpp=8"}, {{"Output/TIFF BPP", "16"}, {"Output/JPG BPP", "8"}}},
        {{"--png-compression=lzw"}, {{"Output/PNG Compression", "6"}}},
        {{"--tiff-compression= Zlib9 "}, {{"Output/TIFF Compression", "3"}}},
        {{"--wm-font-style=bold"}, {{"Watermark/Font Style", "1"}}},
        {{"--wm-font-style=italic", "--wm-font-style=heavy"}, {{"Watermark/Font Style", "0"}}},
        {{"--wm-font-effect=STRIKETHROUGHT"}, {{"Watermark/Font Effect", "2"}}},
        {{"--wm-text-size=scaled"}, {{"Watermark/Text Size", "0"}}},
        {{"--resize-algorithm=box"}, {{"Transform/Image Resize Algorithm", "0"}}},
        {{"--brightness=-50"},
         {{"Adjustment/Image Brightness", "-50"}, {"Adjustment/Do Image Color Correction", "1"}}},
        {{"--gamma=2.5"},
         {{"Adjustment/Image Gamma", "2.5"}, {"Adjustment/Do Image Color Correction", "1"}}},
        {{"--invert"},
         {{"Adjustment/Image Invert", "1"}, {"Adjustment/Do Image Color Correction", "1"}}},
        {{"--threshold=128"},
         {{"Adjustment/Image Threshold", "128"}, {"Adjustment/Do Image Threshold", "1"}}},
        {{"--width=800"},
         {{"Transform/Do Image Resize", "1"},
          {"Transform/Image Width", "800"},
          {"Transform/Image Height", "0"}}},
        {{"--height=600"}, {{"Transform/Do Image Resize", "1"}, {"Transform/Image Width", "0"}}},
        {{"--rotation=90"},
         {{"Transform/Do Image Rotation", "1"}, {"Transform/Image Rotation", "90"}}},
        {{"--fr-solid-left=5"}, {{"Frame/Do Frame", "1"}, {"Frame/Solid Left", "5"}}},
        {{"--fr-solid-opacity=128"}, {{"Frame/Solid Opacity", "128"}}},
        {{"--wm-solid-opacity=128"}, {{"Frame/Solid Opacity", "255"}}}, // profile key only
        {{"--wm-text=Hi", "--wm-image=logo.png"},
         {{"Watermark/Do Watermark", "2"},
          {"Watermark/Text", "Hi"},
          {"Watermark/Image", "logo.png"}}},
        {{"--wm-image=logo.png", "--wm-text=Hi"}, {{"Watermark/Do Watermark", "1"}}},
        // A switch ignores whatever follows "=".
        {{"--flip-vertical=0"}, {{"Transform/Do Image Flip Vertical", "1"}}},
        {{"--keep-aspect-ratio"}, {{"Transform/Keep Aspect Ratio", "1"}}},
        {{"--no-subfolders"}, {{"Advanced/Keep Subfolders", "0"}}},
        {{"--file-timestamp=custom", "--file-timestamp-custom=$10"},
         {{"Advanced/File Timestamp", "2"}, {"Advanced/Custom Timestamp", "16"}}},
        // Texts keep "=" and letter case after the first "=".
        {{"--filename-mask=A=%Filename%"}, {{"Advanced/Filename Mask", "A=%Filename%"}}},
        // A quoted text split over several arguments is joined with blanks ...
        {{"--filename-mask=\"%filename%", "copy", "two\"", "--jpg-quality=70"},
         {{"Advanced/Filename Mask", "%filename% copy two"}, {"Output/JPG Quality", "70"}}},
        // ... up to the last argument when the closing quote never comes,
        // taking in what looks like options.
        {{"--wm-text=\"Hello", "big", "--jpg-quality=70"},
         {{"Watermark/Text", "Hello big --jpg-quality=70"}, {"Output/JPG Quality", "95"}}},
        {{"--wm-text=\"Hi\""}, {{"Watermark/Text", "Hi"}}},
        // Word and number values have no quote handling.
        {{"--jpg-quality=\"80\""}, {{"Output/JPG Quality", "0"}}},
        // Unknown options, action words and bare words are skipped.
        {{"--colour=red", "-v", "-h", "photo.gif", "--jpg-quality=70"},
         {{"Output/JPG Quality", "70"}}},
        // A long option takes its value only after "=", and a value that
        // starts with "--" is refused; the options before stay applied.
        {{"--jpg-quality=70", "--width", "800"},
         {{"Output/JPG Quality", "70"}, {"Transform/Do Image Resize", "0"}},
         "Incorrect number of parameters"},
        {{"--jpg-quality=70", "--width=", "--height=5"},
         {{"Output/JPG Quality", "70"}, {"Transform/Image Height", "0"}},
         "Incorrect number of parameters"},
        {{"--brightness=--50"},
         {{"Adjustment/Image Brightness", "0"}, {"Adjustment/Do Image Color Correction", "0"}},
         "Incorrect number of parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        SetDefaults(records, true);
        ParsedArguments result = parse(c.arguments);
        EXPECT_EQ(result.errorText, c.error);
        for (const auto& [path, value] : c.settings) {
            EXPECT_EQ(SettingText(path, records), value) << path;
        }
    }
}

TEST_F(ParseArgumentsTest, JobOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        bool consoleMode = false;
        std::string input = "";
        std::string output = "";
        std::string conversion = "";
    };
    const std::string refused = "Incorrect number of parameters";
    const Case cases[] = {
        {{"-i", "photo.gif"}, "", true, "photo.gif"},
        {{"--input=photo.gif"}, "", true, "photo.gif"},
        {{"-I", "photo.gif", "-O", "out", "-C", "jpg"}, "", true, "photo.gif", "out", "jpg"},
        {{"--input=a.gif", "--output=out", "--conversion=png"}, "", true, "a.gif", "out", "png"},
        {{"-i", "a.gif", "-i", "b.gif"}, "", true, "b.gif"},
        // The name of -i=photo.gif is the whole argument: no option at all.
        {{"-i=photo.gif"}, "", false},
        {{"photo.gif"}, "", false},
        // Console mode is set before the value is checked.
        {{"--input", "photo.gif"}, refused, true},
        {{"--input="}, refused, true},
        {{"-i"}, refused, true},
        {{"-i", "-q"}, refused, true},
        {{"--input=-x"}, refused, true},
        {{"-i", "photo.gif", "-o"}, refused, true, "photo.gif"},
        {{"-o", "-x"}, refused},
        {{"--output=-x"}, refused},
        {{"-c", "-x"}, refused},
        // The next argument is an option, not a folder named after its value.
        {{"-o", "--jpg-quality=80"}, refused},
        // Quotes around a path with blanks that reached us split.
        {{"-i", "\"/tmp/my", "photos/a", "b.gif\"", "-o", "\"/out\""},
         "",
         true,
         "/tmp/my photos/a b.gif",
         "/out"},
        {{"--output=\"/tmp/my", "out"}, "", false, "", "/tmp/my out"},
        // -c only drops its quotes; "type\"" stays a skipped bare word.
        {{"-c", "\"jpg\""}, "", false, "", "", "jpg"},
        {{"-c", "\"my", "type\""}, "", false, "", "", "my"},
        // Nothing but quotes is no value.
        {{"-i", "\"\""}, refused, true},
        {{"-c", "\"\""}, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        state = RunState();
        ParsedArguments result = parse(c.arguments);
        EXPECT_EQ(result.errorText, c.error);
        EXPECT_EQ(result.consoleMode, c.consoleMode);
        EXPECT_EQ(state.baseFolder, c.input);
        EXPECT_EQ(state.outputFolder, c.output);
        EXPECT_EQ(state.conversionType, c.conversion);
    }
}

TEST_F(ParseArgumentsTest, QuietPauseDebugAndThreads) {
    struct Case {
        std::vector<std::string> arguments;
        bool quiet;
        bool pause;
        bool debug;
        int32_t threads = 0;
        bool error = false;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{"-q", "-p", "-d"}, true, true, true},
        {{"--Quiet", "--pause=no", "--DEBUG"}, true, true, true},
        {{"-v", "-q"}, true, false, false},
        {{"--threads=4"}, false, false, false, 4},
        {{"--threads=$8", "--threads=2"}, false, false, false, 2},
        {{"--threads"}, false, false, false, 0, true},
        // Parsing stops at the error: -p before it counts, -q after it not.
        {{"-p", "-o", "-x", "-q"}, false, true, false, 0, true},
        // An unclosed quote swallows the rest, switches included.
        {{"--wm-text=\"a", "-q"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        state = RunState();
        ParsedArguments result = parse(c.arguments);
        EXPECT_EQ(result.quiet, c.quiet);
        EXPECT_EQ(result.pause, c.pause);
        EXPECT_EQ(result.debug, c.debug);
        EXPECT_EQ(result.threads, c.threads);
        EXPECT_EQ(!result.errorText.empty(), c.error);
    }
}

// A quote nothing closes takes in the rest of the line as ever, and says
// what it took, so a swallowed -o does not pass unnoticed.
TEST_F(ParseArgumentsTest, AnUnclosedQuoteSaysWhatItSwallowed) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {{"--wm-text=\"a b\"", "-q"}, {}},
        {{"--WM-TEXT=\"a", "-o", "out", "-q"},
         {"the value of --wm-text opens a quote that no argument closes; it took in: -o out -q"}},
        {{"-q", "--wm-text=\"a"}, {"the value of --wm-text opens a quote that no argument closes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        state = RunState();
        EXPECT_EQ(parse(c.arguments).warnings, c.warnings);
    }
}

} // namespace
} // namespace zd
