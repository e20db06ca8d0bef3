#include "engine/conversion_run.h"

#include "engine/convert_file.h"
#include "engine/file_timestamp.h"
#include "engine/filename_mask.h"
#include "inputs/input_list.h"
#include "platform/atomic_file.h"
#include "platform/console_channel.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/text.h"
#include "settings/conversion_settings.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace zd {

namespace {

// Recreates the file's subfolder chain below the output folder; failures
// show later as a failed save.
void CreateSubfolders(const std::string& outputFolder, const std::string& subfolder) {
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
bool WriteFrame(const RunState& run, FileJob& job, const EncodedFrame& frame,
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

// What the worker says of each file in console debug mode.
struct DebugLines {
    ConsoleChannel* console = nullptr;
    void processing(const std::string& path) const {
        if (console) {
            console->printLine("Processing: " + path);
        }
    }
    void outcome(const std::string& outputPath, bool ok) const {
        if (console) {
            console->printLine("Saving As: " + outputPath);
            console->printLine(ok ? "OK" : "Not OK");
        }
    }
};

FileJob JobFor(const RunState& run, const InputEntry& entry) {
    FileJob job;
    job.inputPath = entry.path;
    job.subfolder = entry.subfolder;
    job.fileCounter = run.fileCounter;
    job.randomNumber = run.randomNumber;
    return job;
}

// After a converted file: the name counters move on and every file written
// for it gets its time stamp.
void FinishConvertedFile(RunState& run, const std::string& inputPath,
                         const std::vector<std::string>& written) {
    run.randomNumber = DrawRandomNumber();
    ++run.fileCounter;
    for (const std::string& path : written) {
        ApplyFileTimestamp(inputPath, path);
    }
}

// One file at a time, each frame written as soon as it is encoded.
int32_t ConvertOneByOne(RunState& run, const InputList& list, RunProgress& progress,
                        const DebugLines& debug) {
    int32_t started = 0;
    int32_t converted = 0;
    for (const InputEntry& entry : list.entries()) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        progress.setProcessed(++started, &entry.path);
        if (settings.advanced.keepSubfolders) {
            CreateSubfolders(run.outputFolder, entry.subfolder);
        }
        debug.processing(entry.path);
        FileJob job = JobFor(run, entry);
        std::vector<std::string> written;
        const bool ok = ConvertFile(run, job, [&](const EncodedFrame& frame) {
            return WriteFrame(run, job, frame, written);
        });
        debug.outcome(job.outputPath, ok);
        if (ok) {
            ++converted;
            FinishConvertedFile(run, entry.path, written);
        }
    }
    return converted;
}

// A file decoded, processed and encoded by a worker, waiting to be written.
struct PendingFile {
    bool ready = false;
    std::vector<EncodedFrame> frames;
};

// Several workers decode, process and encode files side by side, taking them
// in list order; this thread writes them in list order, so names, counters,
// output bytes and debug lines are those of a one-by-one run. At most two
// files per worker are in flight.
int32_t ConvertSideBySide(RunState& run, const InputList& list, RunProgress& progress,
                          const DebugLines& debug, int workers) {
    const std::vector<InputEntry>& entries = list.entries();
    const size_t window = 2 * static_cast<size_t>(workers);
    std::vector<PendingFile> pending(entries.size());
    std::mutex guard;
    std::condition_variable changed;
    size_t nextToStart = 0;
    size_t nextToCommit = 0;
    bool stopStarting = false;
    int finishedWorkers = 0;

    auto work = [&] {
        for (;;) {
            progress.waitWhilePaused();
            size_t index;
            {
                std::unique_lock lock(guard);
                changed.wait(lock, [&] {
                    return stopStarting || nextToStart >= entries.size() ||
                           nextToStart < nextToCommit + window;
                });
                if (!stopStarting && !progress.isRunning()) {
                    stopStarting = true;
                }
                if (stopStarting || nextToStart >= entries.size()) {
                    ++finishedWorkers;
                    changed.notify_all();
                    return;
                }
                index = nextToStart++;
                // Published under the same lock, so processed only grows.
                progress.setProcessed(static_cast<int32_t>(index + 1), &entries[index].path);
            }
            // The counters belong to the committer; the file's own values are
            // given to it when it is written (a watermark that shows them
            // makes the run go one file at a time).
            FileJob job;
            job.inputPath = entries[index].path;
            job.subfolder = entries[index].subfolder;
            PendingFile file;
            ConvertFile(run, job, [&](const EncodedFrame& frame) {
                file.frames.push_back(frame);
                return frame.encoded;
            });
            {
                std::lock_guard lock(guard);
                file.ready = true;
                pending[index] = std::move(file);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < workers; ++i) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // The system would start no more threads: go on with those it did.
        if (threads.empty()) {
            return ConvertOneByOne(run, list, progress, debug);
        }
        std::lock_guard lock(guard);
        workers = static_cast<int>(threads.size());
    }

    int32_t converted = 0;
    for (;;) {
        PendingFile file;
        {
            std::unique_lock lock(guard);
            changed.wait(lock, [&] {
                return (nextToCommit < nextToStart && pending[nextToCommit].ready) ||
                       (finishedWorkers == workers && nextToCommit >= nextToStart);
            });
            if (nextToCommit >= nextToStart) {
                break;
            }
            file = std::move(pending[nextToCommit]);
        }
        const InputEntry& entry = entries[nextToCommit];
        if (settings.advanced.keepSubfolders) {
            CreateSubfolders(run.outputFolder, entry.subfolder);
        }
        debug.processing(entry.path);
        FileJob job = JobFor(run, entry);
        std::vector<std::string> written;
        int saved = 0;
        int failed = 0;
        for (const EncodedFrame& frame : file.frames) {
            WriteFrame(run, job, frame, written) ? ++saved : ++failed;
        }
        const bool ok = saved > 0 && failed == 0;
        debug.outcome(job.outputPath, ok);
        if (ok) {
            ++converted;
            FinishConvertedFile(run, entry.path, written);
        }
        {
            std::lock_guard lock(guard);
            ++nextToCommit;
        }
        changed.notify_all();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return converted;
}

// A watermark text that shows %n% or %rnd% needs the counter of its own
// file while it is drawn, which only a one-by-one run knows in advance.
bool WatermarkNeedsCounters() {
    if (settings.watermark.doWatermark != 1) {
        return false;
    }
    const std::string text = ToLowerAscii(settings.watermark.text);
    return text.find("%n%") != std::string::npos || text.find("%rnd%") != std::string::npos;
}

} // namespace

int DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunConversion(RunState& run, const InputList& list, RunProgress& progress,
                   ConsoleChannel* console, int workers) {
    DebugLines debug;
    if (console && run.consoleMode && run.modeText == "DEBUG") {
        debug.console = console;
    }
    if (workers < 1) {
        workers = DefaultWorkerCount();
    }
    const bool sideBySide = workers > 1 && list.size() > 1 && !WatermarkNeedsCounters();
    const int32_t converted = sideBySide ? ConvertSideBySide(run, list, progress, debug, workers)
                                         : ConvertOneByOne(run, list, progress, debug);
    progress.addDone(converted);
}

} // namespace zd
