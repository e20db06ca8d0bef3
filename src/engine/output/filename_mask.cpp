/*
 * Builds output names and watermark texts from masks holding %variables%. ExpandVariable replaces
 * one variable's name, found without regard to case, with the value ValueOf computes from the run,
 * the file job and a time. The mask and watermark functions call it once per variable, in
 * kExpansionOrder. BuildOutputPath puts the folders in front of the expanded name, and FramePath
 * numbers the frames of a multi-frame file.
 */
#include "engine/output/filename_mask.h"

#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/conversion_settings.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace zd {

namespace {

// Counter and Random come last, so a %n% or %rnd% that a file name brings in is still expanded by
// ExpandFileNameMask.
constexpr std::array<Variable, 18> kExpansionOrder = {
    Variable::FileName, Variable::FileNameUpper, Variable::FileNameLower, Variable::FileNameTitle,
    Variable::Ext,      Variable::ExtUpper,      Variable::ExtTitle,      Variable::Year,
    Variable::Month,    Variable::Day,           Variable::Hour,          Variable::Minute,
    Variable::Second,   Variable::Bpp,           Variable::Width,         Variable::Height,
    Variable::Random,   Variable::Counter,
};

// Decimal text with leading zeros up to `width` characters. Longer numbers are
// kept whole: cutting them would make counter 100000 collide with 10000.
std::string ZeroPadded(long long value, size_t width) {
    // Example: 7 with width 5 gives 00007; 123456 with width 5 stays 123456.
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

std::string TitleCase(std::string_view text) {
    // Lower-cases everything, then raises the first byte: JPG and jpg both give Jpg.
    std::string out = ToLowerAscii(text);
    if (!out.empty()) {
        out.front() = ToUpperAscii(out.substr(0, 1)).front();
    }
    return out;
}

std::string ValueOf(Variable v, const ConversionJob& run, const FileJob& job, time_t now) {
    tm local{};
    switch (v) {
    case Variable::Year:
    case Variable::Month:
    case Variable::Day:
    case Variable::Hour:
    case Variable::Minute:
    case Variable::Second:
        // Only the date variables convert now to local time, and each such call converts it again.
        localtime_r(&now, &local);
        break;
    default:
        break;
    }

    switch (v) {
    case Variable::FileName:
        return BaseNameOf(job.inputPath);
    case Variable::FileNameUpper:
        return ToUpperAscii(BaseNameOf(job.inputPath));
    case Variable::FileNameLower:
        return ToLowerAscii(BaseNameOf(job.inputPath));
    case Variable::FileNameTitle:
        return TitleCase(BaseNameOf(job.inputPath));
    case Variable::Ext:
        // %ext% is the run's output type, not the extension of the input file.
        return run.conversionType;
    case Variable::ExtUpper:
        return ToUpperAscii(run.conversionType);
    case Variable::ExtTitle:
        return TitleCase(run.conversionType);
    case Variable::Year:
        return ZeroPadded(local.tm_year + 1900LL, 4);
    case Variable::Month:
        return ZeroPadded(local.tm_mon + 1, 2);
    case Variable::Day:
        return ZeroPadded(local.tm_mday, 2);
    case Variable::Hour:
        return ZeroPadded(local.tm_hour, 2);
    case Variable::Minute:
        return ZeroPadded(local.tm_min, 2);
    case Variable::Second:
        return ZeroPadded(local.tm_sec, 2);
    case Variable::Bpp:
        // Depth and size are written without padding, unlike the date, counter and random values.
        return std::to_string(job.outputDepth);
    case Variable::Width:
        return std::to_string(job.width);
    case Variable::Height:
        return std::to_string(job.height);
    case Variable::Random:
        return ZeroPadded(job.randomNumber, 5);
    case Variable::Counter:
        return ZeroPadded(job.fileCounter, 5);
    }
    return {};
}

void AppendFolder(std::string& path, const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    path += folder;
    // Adds the separator only when it is missing: out and out/ both give out/.
    if (path.back() != '/') {
        path += '/';
    }
}

} // namespace

const char* VariableName(Variable v) {
    switch (v) {
    case Variable::FileName:
        return "%filename%";
    case Variable::FileNameUpper:
        return "%filename[u]%";
    case Variable::FileNameLower:
        return "%filename[l]%";
    case Variable::FileNameTitle:
        return "%filename[t]%";
    case Variable::Ext:
        return "%ext%";
    case Variable::ExtUpper:
        return "%ext[u]%";
    case Variable::ExtTitle:
        return "%ext[t]%";
    case Variable::Year:
        return "%yyyy%";
    case Variable::Month:
        return "%mm%";
    case Variable::Day:
        return "%dd%";
    case Variable::Hour:
        return "%hh%";
    case Variable::Minute:
        return "%ii%";
    case Variable::Second:
        return "%ss%";
    case Variable::Bpp:
        return "%bpp%";
    case Variable::Width:
        return "%width%";
    case Variable::Height:
        return "%height%";
    case Variable::Random:
        return "%rnd%";
    case Variable::Counter:
        return "%n%";
    }
    return "";
}

bool ShowsCounters(const std::string& text) {
    // Searched in a lower-cased copy, so %N% and %RND% count as well.
    const std::string lowered = ToLowerAscii(text);
    return lowered.find(VariableName(Variable::Counter)) != std::string::npos ||
           lowered.find(VariableName(Variable::Random)) != std::string::npos;
}

std::string ExpandVariable(std::string text, Variable v, const ConversionJob& run,
                           const FileJob& job, time_t now) {
    const std::string_view name = VariableName(v);
    // ASCII folding keeps every byte in place, so positions found in the
    // lower-case copy are positions in `text`.
    const std::string lowered = ToLowerAscii(text);
    size_t found = lowered.find(name);
    // Returning early keeps ValueOf, and its local time conversion, from running for a variable
    // the text lacks.
    if (found == std::string::npos) {
        return text;
    }
    const std::string value = ValueOf(v, run, job, now);
    std::string out;
    size_t from = 0;
    // Example: with value 00007, a%N%b%n% gives a00007b00007; each search in the lowered copy
    // starts from the end of the last name found.
    while (found != std::string::npos) {
        out.append(text, from, found - from);
        out += value;
        from = found + name.size();
        found = lowered.find(name, from);
    }
    out.append(text, from);
    return out;
}

std::string ExpandFileNameMask(const ConversionJob& run, const FileJob& job, time_t now) {
    // The whole mask is lower-cased, its literal text included; inserted values such as the file
    // name keep their case.
    std::string text = ToLowerAscii(run.settings.advanced.filenameMask);
    if (text.empty()) {
        text = "%filename%.%ext%";
    }
    // Each step sees the text as the earlier ones left it, so a name brought
    // in by an earlier value (a file called "%n%.gif") is expanded later on.
    for (Variable v : kExpansionOrder) {
        text = ExpandVariable(std::move(text), v, run, job, now);
    }
    return text;
}

std::string ExpandWatermarkText(const ConversionJob& run, const FileJob& job, time_t now) {
    std::string text = run.settings.watermark.text;
    const std::string lowered = ToLowerAscii(text);
    // Fewer than two percent signs cannot hold a variable, so the text comes back as written.
    if (std::count(lowered.begin(), lowered.end(), '%') < 2) {
        return text;
    }
    // Only the variables the user wrote are expanded; the copy is not updated.
    for (Variable v : kExpansionOrder) {
        // Tested against the original text: a name that only arrives inside an inserted value
        // stays literal.
        if (lowered.find(VariableName(v)) != std::string::npos) {
            text = ExpandVariable(std::move(text), v, run, job, now);
        }
    }
    return text;
}

std::string BuildOutputPath(const ConversionJob& run, const FileJob& job, time_t now) {
    std::string path;
    AppendFolder(path, run.outputFolder);
    // With the subfolder's trailing slash, out and a/ give out/a/ before the name.
    if (run.settings.advanced.keepSubfolders != 0) {
        AppendFolder(path, job.subfolder);
    }
    return path + ExpandFileNameMask(run, job, now);
}

std::string FramePath(const std::string& outputPath, const std::string& conversionType,
                      int frameIndex) {
    // The number goes in front of "." + type. A name shorter than that gets it
    // at its start: counting back into the folder would change the folder.
    const size_t tail = conversionType.size() + 1;
    const size_t slash = outputPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Example: out/anim.jpg with type jpg gives tail 4, nameStart 4 and size 12, so at is 8 and
    // index 1 yields out/anim[2].jpg. With out/a, size 5 is below 8, so at is 4 and the result is
    // out/[2]a. The ending is not compared with the type.
    const size_t at = outputPath.size() >= nameStart + tail ? outputPath.size() - tail : nameStart;
    // Appended piece by piece: g++ 12 at -O3 reports a false overlap
    // (-Wrestrict) for std::string::insert of a string.
    std::string path(outputPath, 0, at);
    path += '[';
    // Widened before adding one, so the sum cannot overflow int even for the largest index.
    path += std::to_string(static_cast<long long>(frameIndex) + 1);
    path += ']';
    path.append(outputPath, at);
    return path;
}

} // namespace zd
