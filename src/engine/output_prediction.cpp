#include "engine/output_prediction.h"

#include "engine/gif/frame_selection.h"
#include "engine/gif/gif_composer.h"
#include "engine/gif/gif_layout.h"
#include "engine/output/encoding.h"
#include "engine/output/filename_mask.h"
#include "platform/local_time.h"
#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/setting_codes.h"

#include <sys/stat.h>

namespace zd {

namespace {

// Variables whose value is only known at the moment a frame is written.
constexpr Variable kUnforeseeable[] = {Variable::Year,  Variable::Month,  Variable::Day,
                                       Variable::Hour,  Variable::Minute, Variable::Second,
                                       Variable::Random};

bool Shows(const std::string& text, Variable v) {
    return ToLowerAscii(text).find(VariableName(v)) != std::string::npos;
}

} // namespace

std::optional<std::vector<std::string>> PredictOutputs(const ConversionJob& run,
                                                       const FileJob& file) {
    const ConversionSettings& settings = run.settings;
    // A file whose name holds a variable brings it into the mask.
    const std::string named = settings.advanced.filenameMask + BaseNameOf(file.inputPath);
    for (Variable v : kUnforeseeable) {
        if (Shows(named, v)) {
            return std::nullopt;
        }
    }
    const bool resized = settings.transform.doImageRotation || settings.transform.doImageResize;
    if (resized && (Shows(named, Variable::Width) || Shows(named, Variable::Height))) {
        return std::nullopt;
    }
    const GifLayout layout = ReadGifLayout(file.inputPath);
    const int count = static_cast<int>(layout.frames.size());
    if (!layout.readable() || count == 0) {
        return std::nullopt;
    }
    FileJob namedFile = file;
    namedFile.width = layout.screenWidth;
    namedFile.height = layout.screenHeight;
    namedFile.outputDepth = ChooseOutputDepth(run, kComposedDepth);
    const std::string path = BuildOutputPath(run, namedFile);
    const int code = settings.input.gifFrameLoading;
    if (code != kAllFrames || count == 1) {
        return std::vector<std::string>{path};
    }
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index) {
        paths.push_back(FramePath(path, run.conversionType, index));
    }
    return paths;
}

bool OutputsUpToDate(const ConversionJob& run, const FileJob& file) {
    struct stat input {};
    if (::stat(file.inputPath.c_str(), &input) != 0) {
        return false;
    }
    const std::optional<std::vector<std::string>> outputs = PredictOutputs(run, file);
    if (!outputs) {
        return false;
    }
    if (run.settings.advanced.fileTimestamp == kCustomTime) {
        // A set time says nothing of age. The run stamps a file's outputs
        // once all of them are written: outputs without the stamp were left
        // by a run stopped in the middle of the file.
        const time_t stamp = UtcFromLocalSeconds(run.settings.advanced.customTimestamp);
        for (const std::string& path : *outputs) {
            struct stat output {};
            if (::stat(path.c_str(), &output) != 0 || !S_ISREG(output.st_mode) ||
                output.st_mtim.tv_sec != stamp || output.st_mtim.tv_nsec != 0) {
                return false;
            }
        }
        return true;
    }
    auto older = [](const timespec& a, const timespec& b) {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    };
    // A run writes the frames of a file in order, and stamps them alike when
    // it is asked to: a frame older than the one before it was left by
    // another run (one killed half way through the file, the rest older).
    timespec previous = input.st_mtim;
    for (const std::string& path : *outputs) {
        struct stat output {};
        if (::stat(path.c_str(), &output) != 0 || !S_ISREG(output.st_mode) ||
            older(output.st_mtim, previous)) {
            return false;
        }
        previous = output.st_mtim;
    }
    return true;
}

} // namespace zd
