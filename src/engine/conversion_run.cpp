#include "engine/conversion_run.h"

#include "engine/convert_file.h"
#include "engine/file_timestamp.h"
#include "engine/filename_mask.h"
#include "inputs/input_list.h"
#include "platform/atomic_file.h"
#include "platform/console_channel.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"

#include <sys/stat.h>
#include <vector>

namespace zd {

namespace {

// Recreates the file's subfolder chain below the output folder; failures
// show later as a failed save.
void createSubfolders(const std::string& outputFolder, const std::string& subfolder) {
    if (subfolder.empty() || IsExistingFolder(outputFolder + subfolder)) {
        return;
    }
    std::string path = outputFolder;
    size_t start = 0;
    while (start < subfolder.size()) {
        size_t slash = subfolder.find('/', start);
        if (slash == std::string::npos) {
            slash = subfolder.size();
        }
        path += subfolder.substr(start, slash - start) + "/";
        if (!IsExistingFolder(path)) {
            ::mkdir(path.c_str(), 0777);
        }
        start = slash + 1;
    }
}

// Names and writes one frame as soon as it is encoded.
bool writeFrame(const RunState& run, FileJob& job, const EncodedFrame& frame,
                std::vector<std::string>& written) {
    job.width = frame.width;
    job.height = frame.height;
    job.outputDepth = frame.outputDepth;
    job.outputPath = BuildOutputPath(run, job);
    const std::string path = frame.numbered
                                 ? FramePath(job.outputPath, run.conversionType, frame.index)
                                 : job.outputPath;
    if (!frame.encoded || !WriteFileAtomically(path, frame.bytes)) {
        return false;
    }
    written.push_back(path);
    return true;
}

} // namespace

void RunConversion(RunState& run, const InputList& list, RunProgress& progress,
                   ConsoleChannel* console) {
    const bool debug = console && run.consoleMode && run.modeText == "DEBUG";
    int32_t started = 0;
    int32_t converted = 0;
    for (const InputEntry& entry : list.entries()) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        ++started;
        progress.setProcessed(started, &entry.path);
        if (settings.advanced.keepSubfolders) {
            createSubfolders(run.outputFolder, entry.subfolder);
        }
        if (debug) {
            console->printLine("Processing: " + entry.path);
        }
        FileJob job;
        job.inputPath = entry.path;
        job.subfolder = entry.subfolder;
        job.fileCounter = run.fileCounter;
        job.randomNumber = run.randomNumber;
        std::vector<std::string> written;
        const bool ok = ConvertFile(run, job, [&](const EncodedFrame& frame) {
            return writeFrame(run, job, frame, written);
        });
        if (debug) {
            console->printLine("Saving As: " + job.outputPath);
            console->printLine(ok ? "OK" : "Not OK");
        }
        if (ok) {
            ++converted;
            run.randomNumber = DrawRandomNumber();
            ++run.fileCounter;
            for (const std::string& path : written) {
                ApplyFileTimestamp(entry.path, path);
            }
        }
    }
    progress.addDone(converted);
}

} // namespace zd
