/*
 * Builds the "-h" usage text line by line from a fixed template, filling %s1% with the program
 * name and %s2% with a file extension through Substitute. The example input extension is drawn at
 * random from the product's input formats on each call, so two calls may show different examples;
 * the one line that names a conversion type shows the first output format instead.
 */
#include "app/usage.h"

#include "settings/image_format.h"
#include "strings/string_table.h"

#include <random>

namespace zd {

namespace {
// Template lines in print order; a blank line is a single space. The 1-based position of each
// entry matters, because UsageLines chooses the %s2% value by it: a line inserted above the "-c"
// example moves the output extension onto the wrong line.
constexpr const char* kUsage[] = {
    " ",
    "Usage: %s1% -i <filename> [options]",
    " ",
    "  %s1% -i example.%s2%",
    "  %s1% -i c:\\tmp\\example.%s2%",
    "  %s1% -i c:\\tmp\\example.%s2% -o d:\\converted",
    "  %s1% -i c:\\tmp\\filelist.txt",
    "  %s1% -i c:\\tmp\\ -o d:\\converted --jpg-quality=95",
    "  %s1% -i c:\\tmp\\ -o d:\\converted -c %s2% --jpg-quality=95",
    " ",
    "Options:",
    " ",
    "  -h, -?, --help            Display this help and exit",
    "  -i FILE, --input=FILE     Set input file/list/folder",
    "  -o PATH, --output=PATH    Set output folder",
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
    " ",
    "Advanced options:",
    " ",
    "  --width=NUM               Set output image width",
    "  --height=NUM              Set output image height",
    "  --filename-mask=STR       Define output filename format",
    "  --flip-horizontal         Flip output image horizontally",
    "  --flip-vertical           Flip output image vertically",
    "  --brightness=NUM          Set output image brightness, NUM = -100..100",
    "  --contrast=NUM            Set output image contrast, NUM = -100..100",
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99",
    "  --invert                  Invert output image",
    "  --greyscale               Greyscale output image",
    "  --profile=FILE            Set configuration file with required settings",
    "    ...                     Refer documentation for all available options",
    " ",
    "Other options:",
    " ",
    "  -q, --quiet               Don't print status messages to stdout",
    "  -d, --debug               Print debug information to stdout",
    "  -p, --pause               Pause at exit",
    "  -v, --version             Display version information and exit",
};
} // namespace

std::vector<std::string> UsageLines(const std::string& programName) {
    const auto& inputs = ProductInputFormats();
    const auto& outputs = ProductOutputFormats();
    // Seeded anew on each call, so the example extension can differ between runs; pick spans every
    // index of the input formats.
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, inputs.size() - 1);
    const std::string_view exampleInput = inputs[pick(random)];

    std::vector<std::string> lines;
    int number = 0;
    for (const char* line : kUsage) {
        ++number;
        // Lines 4 to 7 show an input extension, line 9 the default output one.
        const std::string_view s2 = number == 9 ? outputs.front() : exampleInput;
        lines.push_back(Substitute(line, programName, s2));
    }
    return lines;
}

} // namespace zd
