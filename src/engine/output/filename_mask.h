#pragma once

#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"

#include <ctime>
#include <string>

namespace zd {

// The %variables% of output file names and watermark texts, in the order in
// which they are expanded.
enum class Variable {
    FileName,      // %filename%
    FileNameUpper, // %filename[u]%
    FileNameLower, // %filename[l]%
    FileNameTitle, // %filename[t]%
    Ext,           // %ext%
    ExtUpper,      // %ext[u]%
    ExtTitle,      // %ext[t]%
    Year,          // %yyyy%
    Month,         // %mm%
    Day,           // %dd%
    Hour,          // %hh%
    Minute,        // %ii%
    Second,        // %ss%
    Bpp,           // %bpp%
    Width,         // %width%
    Height,        // %height%
    Random,        // %rnd%
    Counter,       // %n%
};

// The name of `v` with its percent signs, in lower case ("%filename[u]%").
const char* VariableName(Variable v);

// Whether `text` shows the counter (%n%) or the random number (%rnd%),
// which only a run going one file at a time knows in advance.
bool ShowsCounters(const std::string& text);

// Replaces every occurrence of `v`'s name in `text`, letters compared without
// regard to case, in one left-to-right pass: an inserted value is not searched
// again. Date variables use the local time of `now`.
std::string ExpandVariable(std::string text, Variable v, const ConversionJob& run,
                           const FileJob& job, time_t now = time(nullptr));

// The file name for the image being written: Advanced/Filename Mask in lower
// case (empty means "%filename%.%ext%") with its variables expanded. A name
// that an earlier value brings in is expanded by a later variable.
std::string ExpandFileNameMask(const ConversionJob& run, const FileJob& job,
                               time_t now = time(nullptr));

// Watermark/Text with its variables expanded; the literal text keeps its case
// and "%eol%" is left for the watermark step.
std::string ExpandWatermarkText(const ConversionJob& run, const FileJob& job,
                                time_t now = time(nullptr));

// Output folder, the file's subfolder when Advanced/Keep Subfolders is on,
// then the expanded name.
std::string BuildOutputPath(const ConversionJob& run, const FileJob& job,
                            time_t now = time(nullptr));

// The path of one frame of a multi-frame file: "[k]" (k = frameIndex + 1) put
// in front of the trailing "." + conversion type, e.g. out/anim.jpg gives
// out/anim[2].jpg for frame index 1.
std::string FramePath(const std::string& outputPath, const std::string& conversionType,
                      int frameIndex);

} // namespace zd
