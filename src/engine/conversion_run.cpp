#include "engine/conversion_run.h"

#include "engine/convert_file.h"
#include "engine/output/file_timestamp.h"
#include "engine/output/filename_mask.h"
#include "engine/output_prediction.h"
#include "inputs/input_list.h"
#include "platform/atomic_file.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/text.h"
#include "settings/setting_codes.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zd {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether a subfolder text stays below the folder it is appended to: no
// absolute start, no "." or ".." step.
bool StaysBelow(const std::string& subfolder) {
    if (subfolder.starts_with('/')) {
        return false;
    }
    size_t start = 0;
    while (start < subfolder.size()) {
        size_t slash = subfolder.find('/', start);
        if (slash == std::string::npos) {
            slash = subfolder.size();
        }
        const std::string_view step(subfolder.data() + start, slash - start);
        if (step == "." || step == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

// Recreates the file's subfolder chain below the output folder; failures
// show later as a failed save. A subfolder that would climb out of the
// output folder is not created: its files fail as lying outside it.
void CreateSubfolders(const std::string& outputFolder, const std::string& subfolder) {
    if (subfolder.empty() || !StaysBelow(subfolder) || IsExistingFolder(outputFolder + subfolder)) {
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

// Where an output would be written, as the system resolves its folder.
struct OutputPlace {
    std::string key; // the resolved path, the same for every spelling of it
    Status problem;  // why it must not be written
};

// Folders resolved through their links, each once for the file in hand:
// its frames all go to one folder, and resolving it costs a look-up of
// every step of its path.
class ResolvedFolders {
public:
    const std::filesystem::path& of(const std::filesystem::path& folder, std::error_code& error) {
        auto [found, added] = resolved_.try_emplace(folder.native());
        if (added) {
            found->second.path = std::filesystem::weakly_canonical(folder, found->second.error);
        }
        if (found->second.error) {
            error = found->second.error;
        }
        return found->second.path;
    }

private:
    struct Resolved {
        std::filesystem::path path;
        std::error_code error;
    };
    std::unordered_map<std::string, Resolved> resolved_;
};

// A name mask (from a profile someone handed over, say) can climb out of
// the output folder with "..", and a mask keeping the input's own name and
// extension would replace the GIFs being converted.
OutputPlace PlaceOf(const std::string& path, const std::string& outputFolder,
                    const InputList& inputs, ResolvedFolders& folders) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    const fs::path name = target.filename();
    // The folder is resolved through its links; the name itself is replaced
    // by the rename, never followed.
    const fs::path& folder = folders.of(target.parent_path(), error);
    const fs::path& root = folders.of(fs::path(outputFolder), error);
    const auto [rootEnd, folderAt] =
        std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    OutputPlace place;
    place.key = (folder / name).string();
    if (error || name.empty() || name == "." || name == ".." ||
        (rootEnd != root.end() && !rootEnd->empty())) {
        place.problem = Failure{FailureCode::OutsideOutputFolder, path,
                                "it lies outside the output folder " + outputFolder};
        return place;
    }
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 &&
        inputs.containsFile(
            {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)})) {
        place.problem =
            Failure{FailureCode::ReplacesInput, path, "it is an input file of this run"};
    }
    return place;
}

// What a run has written so far, across its files: an output of one input
// is never replaced by another's in the same run, and each folder written
// into is rid of the temporaries a killed run left there, the top of the
// output folder always: workers side by side write every temporary there.
class RunOutputs {
public:
    explicit RunOutputs(const std::string& outputFolder) { enter(outputFolder); }

    // The input that wrote `key` earlier in the run, or null.
    const std::string* writerOf(const std::string& key) const {
        const auto found = writers_.find(key);
        return found == writers_.end() ? nullptr : &found->second;
    }
    void claim(const std::string& key, const std::string& input) { writers_.emplace(key, input); }
    void enter(const std::string& folder) {
        if (visited_.insert(folder).second) {
            RemoveStaleTemporaries(folder);
        }
    }

private:
    std::unordered_map<std::string, std::string> writers_;
    std::unordered_set<std::string> visited_;
};

// Everything that happens to one file on the committing thread, in the same
// order whichever way it was converted: its subfolder, the observer, the
// names and writes of its frames, then the counters and time stamps.
class FileCommit {
public:
    FileCommit(const ConversionJob& run, const InputList& inputs, RunOutputs& outputs,
               const InputEntry& entry, NameCounters& counters, ConversionObserver* observer)
        : run_(run), inputs_(inputs), outputs_(outputs), counters_(counters), observer_(observer) {
        file_.inputPath = entry.path;
        file_.subfolder = entry.subfolder;
        file_.fileCounter = counters.fileCounter;
        file_.randomNumber = counters.randomNumber;
        if (run.settings.advanced.keepSubfolders) {
            CreateSubfolders(run.outputFolder, entry.subfolder);
        }
        if (observer_) {
            observer_->fileStarted(entry.path);
        }
    }

    FileJob& file() { return file_; }
    // The worker that converted the file (side by side) took `seconds`; what
    // this thread does from now on adds to them.
    void convertedIn(double seconds) {
        seconds_ = seconds;
        started_ = Clock::now();
    }

    // Names and writes one frame, or notes why it failed; a failed frame
    // does not stop the ones after it.
    void write(EncodedFrame& frame) {
        if (!frame.status.ok()) {
            failures_.push_back(std::move(frame.status.failure()));
            return;
        }
        file_.width = frame.width;
        file_.height = frame.height;
        file_.outputDepth = frame.outputDepth;
        file_.outputPath = BuildOutputPath(run_, file_);
        const std::string path = frame.numbered
                                     ? FramePath(file_.outputPath, run_.conversionType, frame.index)
                                     : file_.outputPath;
        // The frame's output could not be written: the failure is the frame's.
        auto failed = [&](Status status) {
            status.failure().frame = frame.index + 1;
            failures_.push_back(std::move(status.failure()));
        };
        if (Status refused = place(path); !refused.ok()) {
            if (!frame.temporary.empty()) {
                DiscardTemporary(frame.temporary);
            }
            failed(std::move(refused));
            return;
        }
        Status saved = frame.temporary.empty() ? WriteFileAtomically(path, frame.bytes)
                                               : MoveIntoPlace(frame.temporary, path);
        if (!saved.ok()) {
            failed(std::move(saved));
            return;
        }
        outputs_.claim(placed_, file_.inputPath);
        written_.push_back(path);
    }

    // True when the file counts as converted. `failure` is what failed the
    // file as a whole, after its frames.
    bool finish(Status failure) {
        if (!failure.ok()) {
            failures_.push_back(std::move(failure.failure()));
        }
        return end(failures_.empty() ? Done::Converted : Done::Failed);
    }

    // The file's outputs are up to date: nothing is written, the counters
    // move on as if it had been converted, so later names stay the same.
    bool skip() { return end(Done::Skipped); }

private:
    enum class Done { Converted, Skipped, Failed };

    // Why `path` must not be written, or ok when it may (its key is then
    // in placed_).
    Status place(const std::string& path) {
        OutputPlace place = PlaceOf(path, run_.outputFolder, inputs_, folders_);
        if (!place.problem.ok()) {
            return place.problem;
        }
        if (const std::string* writer = outputs_.writerOf(place.key);
            writer && *writer != file_.inputPath) {
            return Failure{FailureCode::NameTaken, path,
                           "it was written for " + *writer + " earlier in this run"};
        }
        outputs_.enter(FolderPartOf(path));
        placed_ = std::move(place.key);
        return {};
    }

    bool end(Done done) {
        FileOutcome outcome;
        outcome.inputPath = file_.inputPath;
        outcome.subfolder = file_.subfolder;
        outcome.outputPath = file_.outputPath;
        outcome.converted = done != Done::Failed;
        outcome.skipped = done == Done::Skipped;
        outcome.failures = std::move(failures_);
        outcome.warnings = std::move(file_.warnings);
        outcome.seconds = seconds_ + SecondsSince(started_);
        if (outcome.converted) {
            counters_.randomNumber = DrawRandomNumber();
            ++counters_.fileCounter;
        }
        if (done == Done::Converted) {
            for (const std::string& path : written_) {
                ApplyFileTimestamp(run_.settings.advanced, file_.inputPath, path);
            }
        }
        outcome.written = std::move(written_);
        if (observer_) {
            observer_->fileFinished(outcome);
        }
        return outcome.converted;
    }

    const ConversionJob& run_;
    const InputList& inputs_;
    RunOutputs& outputs_;
    NameCounters& counters_;
    ConversionObserver* observer_;
    FileJob file_;
    std::vector<std::string> written_;
    std::vector<Failure> failures_;
    std::string placed_;
    ResolvedFolders folders_;
    Clock::time_point started_ = Clock::now();
    double seconds_ = 0;
};

// One file at a time, each frame written as soon as it is encoded.
int32_t ConvertOneByOne(const ConversionJob& run, const InputList& list, RunProgress& progress,
                        NameCounters& counters, ConversionObserver* observer) {
    RunOutputs outputs(run.outputFolder);
    int32_t started = 0;
    int32_t converted = 0;
    for (const InputEntry& entry : list.entries()) {
        progress.waitWhilePaused();
        if (!progress.isRunning()) {
            break;
        }
        progress.setProcessed(++started, &entry.path);
        FileCommit commit(run, list, outputs, entry, counters, observer);
        if (run.skipExisting && OutputsUpToDate(run, commit.file())) {
            converted += commit.skip() ? 1 : 0;
            continue;
        }
        Status failure =
            ConvertFile(run, commit.file(), [&](EncodedFrame frame) { commit.write(frame); });
        converted += commit.finish(std::move(failure)) ? 1 : 0;
    }
    return converted;
}

// A file a worker decodes, processes and encodes, its frames waiting to be
// named. They wait on the disk, and the committing thread takes them as
// they come, so neither what a worker holds nor the temporaries on the
// disk grow with their number.
struct PendingFile {
    std::vector<EncodedFrame> frames; // temporary files, or failures
    bool ready = false;               // the worker is done with it
    bool skipped = false;
    double seconds = 0;
    std::vector<std::string> warnings;
    Status failure;
};

// Several workers decode, process and encode files side by side, taking them
// in list order; the calling thread writes them in list order, each frame
// as soon as it is encoded, so names, counters, output bytes and observer
// calls are those of a one-by-one run.
// At most four files per worker are in flight: with fewer, a run of small
// files kept the workers waiting on the committing thread, which shares the
// cores with them. A worker with no file to start (the list done, or the
// window full) helps with the frames of a file another worker composes, so
// one long animation is encoded on every core.
class SideBySideRun : public FrameHelpers {
public:
    SideBySideRun(const ConversionJob& run, const InputList& list, RunProgress& progress)
        : run_(run), list_(list), entries_(list.entries()), progress_(progress),
          pending_(entries_.size()) {}

    // False when not a single worker could be started.
    bool start(int workers);
    int32_t commitAll(NameCounters& counters, ConversionObserver* observer);

    bool free() override;
    bool offer(const std::shared_ptr<SharedTask>& task) override;

private:
    // What a worker does next: a frame of another's file, or a file of its
    // own; neither when the run is over for it.
    struct Next {
        std::shared_ptr<SharedTask> frame;
        bool file = false;
        size_t index = 0;
    };

    void work();
    Next next();
    void convert(size_t index);
    void handOver(size_t index, EncodedFrame frame);
    void writeFrames(size_t index, FileCommit& commit);
    void advanceCommit() {
        {
            std::lock_guard lock(guard_);
            ++nextToCommit_;
        }
        changed_.notify_all();
    }

    const ConversionJob& run_;
    const InputList& list_;
    const std::vector<InputEntry>& entries_;
    RunProgress& progress_;
    std::vector<PendingFile> pending_;
    std::vector<std::thread> threads_;
    size_t window_ = 0;
    std::mutex guard_;
    std::condition_variable changed_;     // the workers wait on it
    std::condition_variable committable_; // the committing thread waits on it
    size_t nextToStart_ = 0;
    size_t nextToCommit_ = 0;
    bool stopStarting_ = false;
    int finishedWorkers_ = 0;
    int converting_ = 0; // workers converting a file of their own
    size_t idle_ = 0;    // workers waiting for something to do
    size_t helping_ = 0; // workers finishing another's frame
    // Frames offered, at most kReadyPerHelper for each worker waiting or
    // helping: a helper that finishes one finds the next ready, so it never
    // waits while the composer encodes a frame of its own.
    std::deque<std::shared_ptr<SharedTask>> frameTasks_;
    static constexpr size_t kReadyPerHelper = 2;
    // The committing thread is woken when this many frames of its file wait,
    // not for each: it shares the cores with the workers.
    static constexpr size_t kFramesPerWake = 8;
};

bool SideBySideRun::start(int workers) {
    window_ = 4 * static_cast<size_t>(workers);
    for (int i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break; // the machine gives no more threads: go on with those it gave
        }
    }
    return !threads_.empty();
}

bool SideBySideRun::free() {
    std::lock_guard lock(guard_);
    return frameTasks_.size() < kReadyPerHelper * (idle_ + helping_);
}

bool SideBySideRun::offer(const std::shared_ptr<SharedTask>& task) {
    {
        std::lock_guard lock(guard_);
        if (frameTasks_.size() >= kReadyPerHelper * (idle_ + helping_)) {
            return false;
        }
        frameTasks_.push_back(task);
    }
    changed_.notify_one();
    return true;
}

SideBySideRun::Next SideBySideRun::next() {
    std::unique_lock lock(guard_);
    ++idle_;
    for (;;) {
        if (!stopStarting_ && !progress_.isRunning()) {
            stopStarting_ = true;
        }
        if (!frameTasks_.empty()) {
            Next next{std::move(frameTasks_.front())};
            frameTasks_.pop_front();
            --idle_;
            ++helping_;
            return next;
        }
        const bool listDone = stopStarting_ || nextToStart_ >= entries_.size();
        // Once no file is left to start, a worker stays while another still
        // converts one: that one may offer it frames.
        if (listDone && (stopStarting_ || converting_ == 0)) {
            --idle_;
            ++finishedWorkers_;
            changed_.notify_all();
            committable_.notify_one();
            return {};
        }
        if (!listDone && nextToStart_ < nextToCommit_ + window_) {
            --idle_;
            ++converting_;
            const size_t index = nextToStart_++;
            // Published under the same lock, so processed only grows.
            progress_.setProcessed(static_cast<int32_t>(index + 1), &entries_[index].path);
            return {nullptr, true, index};
        }
        changed_.wait(lock);
    }
}

void SideBySideRun::work() {
    for (;;) {
        progress_.waitWhilePaused();
        Next next = this->next();
        if (next.frame) {
            next.frame->run();
            std::lock_guard lock(guard_);
            --helping_;
            continue;
        }
        if (!next.file) {
            return;
        }
        convert(next.index);
    }
}

void SideBySideRun::convert(size_t index) {
    // The counters belong to the committer; the file's own values are
    // given to it when it is written (a watermark that shows them makes
    // the run go one file at a time).
    FileJob file;
    file.inputPath = entries_[index].path;
    file.subfolder = entries_[index].subfolder;
    const Clock::time_point start = Clock::now();
    const bool skipped = run_.skipExisting && OutputsUpToDate(run_, file);
    Status failure;
    if (!skipped) {
        failure = ConvertFile(
            run_, file, [&](EncodedFrame frame) { handOver(index, std::move(frame)); }, this);
    }
    const double seconds = SecondsSince(start);
    {
        std::lock_guard lock(guard_);
        --converting_;
        PendingFile& pending = pending_[index];
        pending.ready = true;
        pending.skipped = skipped;
        pending.seconds = seconds;
        pending.warnings = std::move(file.warnings);
        pending.failure = std::move(failure);
    }
    changed_.notify_all();
    committable_.notify_one();
}

// Writes an encoded frame into a temporary file and hands it to the
// committer.
void SideBySideRun::handOver(size_t index, EncodedFrame frame) {
    if (frame.status.ok()) {
        // Named after the input in the output folder: the committer
        // renames each into its place.
        const std::string near = run_.outputFolder + FileNameOf(entries_[index].path);
        WrittenTemporary written = WriteTemporaryFor(near, frame.bytes);
        frame.temporary = std::move(written.path);
        if (!written.status.ok()) {
            Failure& failure = written.status.failure();
            failure.subject = run_.outputFolder;
            failure.frame = frame.index + 1;
            frame.status = std::move(written.status);
        }
        std::string().swap(frame.bytes);
    }
    size_t waiting = 0;
    {
        std::lock_guard lock(guard_);
        pending_[index].frames.push_back(std::move(frame));
        waiting = pending_[index].frames.size();
    }
    if (waiting >= kFramesPerWake) {
        committable_.notify_one();
    }
}

// Writes the frames of the file at `index` as its worker hands them over,
// until the worker is done with it.
void SideBySideRun::writeFrames(size_t index, FileCommit& commit) {
    std::vector<EncodedFrame> frames;
    for (;;) {
        bool ready = false;
        {
            std::unique_lock lock(guard_);
            PendingFile& pending = pending_[index];
            committable_.wait(lock, [&] { return pending.ready || !pending.frames.empty(); });
            frames.swap(pending.frames);
            ready = pending.ready;
        }
        for (EncodedFrame& frame : frames) {
            commit.write(frame);
        }
        frames.clear();
        if (ready) {
            return;
        }
    }
}

int32_t SideBySideRun::commitAll(NameCounters& counters, ConversionObserver* observer) {
    const int workers = static_cast<int>(threads_.size());
    RunOutputs outputs(run_.outputFolder);
    int32_t converted = 0;
    for (;;) {
        {
            std::unique_lock lock(guard_);
            committable_.wait(lock, [&] {
                return nextToCommit_ < nextToStart_ ||
                       (finishedWorkers_ == workers && nextToCommit_ >= nextToStart_);
            });
            if (nextToCommit_ >= nextToStart_) {
                break;
            }
        }
        FileCommit commit(run_, list_, outputs, entries_[nextToCommit_], counters, observer);
        writeFrames(nextToCommit_, commit);
        PendingFile file;
        {
            std::lock_guard lock(guard_);
            file = std::move(pending_[nextToCommit_]);
        }
        commit.convertedIn(file.seconds);
        if (file.skipped) {
            converted += commit.skip() ? 1 : 0;
        } else {
            commit.file().warnings = std::move(file.warnings);
            converted += commit.finish(std::move(file.failure)) ? 1 : 0;
        }
        advanceCommit();
    }
    for (std::thread& thread : threads_) {
        thread.join();
    }
    return converted;
}

// A watermark text that shows %n% or %rnd% needs the counter of its own
// file while it is drawn, and deciding to skip a file whose names show them
// needs them too: only a one-by-one run knows them in advance.
bool NeedsCountersInAdvance(const ConversionJob& job) {
    const ConversionSettings& settings = job.settings;
    return (settings.watermark.doWatermark == kTextWatermark &&
            ShowsCounters(settings.watermark.text)) ||
           (job.skipExisting && ShowsCounters(settings.advanced.filenameMask));
}

} // namespace

int DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunConversion(const ConversionJob& job, const InputList& list, RunProgress& progress,
                   NameCounters& counters, ConversionObserver* observer, int workers) {
    if (workers < 1) {
        workers = DefaultWorkerCount();
    }
    int32_t converted = 0;
    // Side by side also for one file: its frames are encoded on every core.
    if (workers > 1 && !list.entries().empty() && !NeedsCountersInAdvance(job)) {
        SideBySideRun run(job, list, progress);
        if (run.start(workers)) {
            converted = run.commitAll(counters, observer);
            progress.addDone(converted);
            return;
        }
    }
    converted = ConvertOneByOne(job, list, progress, counters, observer);
    progress.addDone(converted);
}

} // namespace zd
