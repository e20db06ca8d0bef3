#include "cli/console_run.h"

#include "cli/exit_status.h"
#include "cli/option_table.h"
#include "cli/progress_bar.h"
#include "cli/report_writer.h"
#include "cli/run_state.h"
#include "cli/settings_echo.h"
#include "cli/watch_run.h"
#include "engine/conversion_run.h"
#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"
#include "engine/output/filename_mask.h"
#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "inputs/list_file.h"
#include "inputs/path_list.h"
#include "inputs/shard.h"
#include "platform/console_channel.h"
#include "platform/folder_watch.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/stop_signal.h"
#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/product_names.h"
#include "settings/setting_codes.h"
#include "strings/string_table.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace zd {

namespace {

// The "Error: " text of a refused job.
std::string ConsoleMessage(const JobProblem& problem, const std::string& conversionType) {
    switch (problem.check) {
    case JobCheck::OutputFolder:
        return "Invalid output folder";
    case JobCheck::ConversionType:
        return "Invalid conversion type";
    case JobCheck::BitDepth:
        return "Invalid " + conversionType + "-bpp value";
    case JobCheck::JpgQuality:
    case JobCheck::Width:
    case JobCheck::Height:
    case JobCheck::Brightness:
    case JobCheck::Contrast:
    case JobCheck::Gamma:
    case JobCheck::OutOfRange:
        // Named as the option that sets it: "Invalid wm-font-size value".
        for (const CliOption& option : OptionTable()) {
            if (problem.setting && option.target == problem.setting) {
                return "Invalid " + ToLowerAscii(option.name.substr(2)) + " value";
            }
        }
        return "Invalid settings";
    case JobCheck::MaxMegapixels:
        return "Invalid max-megapixels value";
    case JobCheck::WatermarkFont:
        return "Invalid watermark font";
    case JobCheck::WatermarkImage:
        return "Invalid watermark image";
    }
    return "Invalid settings";
}

// What the console shows of each file: the debug lines on standard output,
// the reason a file failed on standard error.
class ConsoleReport : public ConversionObserver {
public:
    ConsoleReport(ConsoleChannel& console, bool debug) : console_(console), debug_(debug) {}

    void fileStarted(const std::string& inputPath) override {
        if (debug_) {
            console_.printLine("Processing: " + inputPath);
        }
    }
    void fileFinished(const FileOutcome& outcome) override {
        if (debug_) {
            console_.printLine("Saving As: " + outcome.outputPath);
            console_.printLine(outcome.converted ? "OK" : "Not OK");
        }
        skipped_ += outcome.skipped ? 1 : 0;
        for (const std::string& warning : outcome.warnings) {
            PrintDiagnostic(outcome.inputPath + ": warning: " + warning);
        }
        if (!outcome.converted) {
            PrintDiagnostic(outcome.inputPath + ": " + outcome.reason());
        }
    }

    int skipped() const { return skipped_; }

private:
    ConsoleChannel& console_;
    bool debug_;
    int skipped_ = 0;
};

// A file found changed less long ago than this when watching begins may
// still be being written.
constexpr time_t kStillSeconds = 2;

// Takes out of the first pass what may not be complete yet: files under a
// temporary name wait for their rename; files changed just now may still
// be being written, and the watch takes them up once they hold still.
// Returns the latter.
std::unordered_set<std::string> LeaveToTheWatch(InputList& inputs, FolderWatch& watch) {
    std::unordered_set<std::string> waiting;
    std::unordered_set<std::string> awaited;
    const time_t recently = std::time(nullptr) - kStillSeconds;
    for (const InputEntry& entry : inputs.entries()) {
        struct stat info;
        if (IsTemporaryName(FileNameOf(entry.path))) {
            waiting.insert(entry.path);
        } else if (::stat(entry.path.c_str(), &info) == 0 && info.st_mtim.tv_sec >= recently) {
            waiting.insert(entry.path);
            awaited.insert(entry.path);
            watch.awaitStill(entry.path);
        }
    }
    inputs.remove(waiting);
    return awaited;
}

// A day: a folder looked at less often than that is not being watched.
constexpr int32_t kMostPollSeconds = 24 * 60 * 60;

// Converting is work for the processor: workers beyond the cores add only
// memory (each keeps up to two files in flight) and threads the system may
// refuse. Four per core still covers workers that wait on a slow disk.
constexpr int kWorkersPerCore = 4;

int BoundedWorkerCount(int requested) {
    const int most = kWorkersPerCore * DefaultWorkerCount();
    if (requested <= most) {
        return requested;
    }
    PrintDiagnostic("--threads=" + std::to_string(requested) +
                    " is more than this machine can use; using " + std::to_string(most));
    return most;
}

class ConsoleRun {
public:
    ConsoleRun(const ConsoleRequest& request, ConsoleChannel& console)
        : run_(request.run), settings_(request.settings), script_(request.parsed.script),
          quiet_(request.parsed.quiet), debug_(request.parsed.debug), console_(console),
          workers_(BoundedWorkerCount(request.parsed.threads)),
          maxMegapixels_(request.parsed.maxMegapixels) {}

    int execute();

private:
    void status(const std::string& text) {
        if (!quiet_) {
            console_.printLine(text);
        }
    }
    void debug(const std::string& text) {
        if (debug_) {
            console_.printLine(text);
        }
    }
    // The run ends here with `exitStatus`, before any file is gathered.
    struct EndRun {
        int exitStatus;
    };
    // A check's verdict: go on (nothing) or end the run.
    using Verdict = std::optional<EndRun>;
    EndRun refuse(const std::string& message) {
        console_.printLine("Error: " + message);
        return {kExitRefused};
    }
    Verdict checkInput();
    Verdict checkOutput();
    Verdict checkScriptOptions();
    int run();
    int gatherPathList();
    void keepShard();
    // The job, or nothing when it was refused (the error line printed).
    std::unique_ptr<const ConversionJob> prepareJob();
    int gatherInputs(StopSignal& stop);
    int convert(const ConversionJob& job, int total, StopSignal& stop);
    int watchFolder(const ConversionJob& job);

    RunState run_; // the request's, completed as the checks resolve it
    const ConversionSettings& settings_;
    const ScriptOptions& script_;
    std::optional<Shard> shard_;
    ReportWriter report_;
    bool reporting_ = false;
    bool quiet_;
    bool debug_;
    ConsoleChannel& console_;
    int workers_;
    int32_t maxMegapixels_;
    InputList inputs_;
    // The files a watching run took up, for the report's summary.
    std::optional<int> watched_;
    // The files the product takes; an input named or met but left out gives
    // a note, and a record in the report.
    Gathering gathering_{AcceptedInputExtensions(),
                         {},
                         [this](const Failure& failure) {
                             PrintDiagnostic(LeftOutLine(failure));
                             if (reporting_) {
                                 report_.leftOut(failure);
                             }
                         },
                         [](const std::string& baseFolder, int count) {
                             PrintDiagnostic(UnreachedLine(baseFolder, count));
                         }};
    NameCounters counters_ = FreshNameCounters();
};

ConsoleRun::Verdict ConsoleRun::checkInput() {
    if (!script_.filesFrom.empty()) {
        if (!run_.baseFolder.empty()) {
            PrintDiagnostic("--files-from names the input; -i " + run_.baseFolder + " is left out");
        }
        run_.baseFolder.clear();
        return std::nullopt;
    }
    const std::string value = run_.baseFolder;
    debug("Input: " + value);
    // An existing folder is a folder even when its name holds a dot.
    if (!IsExistingFolder(value) && !ExtensionOf(value).empty()) {
        run_.inputPath = value;
        run_.baseFolder.clear();
        if (FileSizeOf(value) <= 0) {
            return refuse("Invalid input file");
        }
        return std::nullopt;
    }
    if (value.starts_with("..")) {
        return refuse("Incorrect input folder");
    }
    run_.baseFolder = WithTrailingSlash(ResolvePath(value));
    if (!IsExistingFolder(run_.baseFolder)) {
        return refuse("Invalid input folder");
    }
    return std::nullopt;
}

ConsoleRun::Verdict ConsoleRun::checkOutput() {
    if (run_.outputFolder.empty()) {
        run_.outputFolder =
            run_.baseFolder.empty() ? FolderPartOf(run_.inputPath) : run_.baseFolder;
    }
    debug("Output: " + run_.outputFolder);
    if (run_.outputFolder.starts_with("..")) {
        return refuse("Incorrect output folder");
    }
    run_.outputFolder = WithTrailingSlash(ResolvePath(run_.outputFolder));
    return std::nullopt;
}

std::unique_ptr<const ConversionJob> ConsoleRun::prepareJob() {
    if (run_.inputFormat.empty()) {
        run_.inputFormat = std::string(ProductInputFormats().front());
    }
    if (run_.conversionType.empty()) {
        run_.conversionType = std::string(ProductOutputFormats().front());
    }
    PreparedJob prepared = PrepareJob(
        settings_, {run_.outputFolder, run_.conversionType, script_.skipExisting, maxMegapixels_});
    const std::optional<JobProblem>& problem = prepared.problem;
    if (!problem || problem->check != JobCheck::OutputFolder) {
        if (debug_) {
            EchoSettings(console_, settings_, run_.inputFormat, run_.conversionType, problem);
        }
    }
    if (problem) {
        refuse(ConsoleMessage(*problem, run_.conversionType));
    }
    return std::move(prepared.job);
}

ConsoleRun::Verdict ConsoleRun::checkScriptOptions() {
    if (!script_.shard.empty()) {
        shard_ = ParseShard(script_.shard);
        if (!shard_) {
            return refuse("Invalid shard value");
        }
    }
    if (!script_.reportPath.empty()) {
        if (Status opened = report_.open(script_.reportPath); !opened.ok()) {
            PrintDiagnostic("cannot write report file " + script_.reportPath + ": " +
                            opened.failure().detail);
            return refuse("Invalid report file");
        }
        reporting_ = true;
    }
    if (script_.watch) {
        if (run_.baseFolder.empty()) {
            PrintDiagnostic("--watch watches a folder: -i must name one");
            return refuse("Invalid input folder");
        }
        if (script_.watchPollSeconds != -1 &&
            (script_.watchPollSeconds < 1 || script_.watchPollSeconds > kMostPollSeconds)) {
            return refuse("Invalid watch-poll value");
        }
        if (shard_) {
            PrintDiagnostic("--shard is left out when watching: every file that arrives is "
                            "converted");
            shard_.reset();
        }
    }
    return std::nullopt;
}

// Paths handed over one per line or NUL-ended, from a file or standard input.
int ConsoleRun::gatherPathList() {
    const bool standardInput = script_.filesFrom == "-";
    const int opened = standardInput ? -1 : ::open(script_.filesFrom.c_str(), O_RDONLY | O_CLOEXEC);
    Failure problem{FailureCode::CannotRead, script_.filesFrom,
                    standardInput || opened >= 0 ? std::string() : std::strerror(errno)};
    std::optional<std::vector<std::string>> paths;
    if (problem.detail.empty()) {
        paths = ReadPathList(standardInput ? STDIN_FILENO : opened, script_.nullSeparated,
                             gathering_.leftOut, &problem);
    }
    if (opened >= 0) {
        ::close(opened);
    }
    if (!paths) {
        PrintDiagnostic("cannot read " + script_.filesFrom + ": " + problem.detail);
        return 0;
    }
    return AddPathList(inputs_, *paths, gathering_);
}

// Only this run's part of the list stays.
void ConsoleRun::keepShard() {
    if (!shard_) {
        return;
    }
    KeepShard(inputs_, *shard_);
    const bool counters = ShowsCounters(settings_.advanced.filenameMask) ||
                          (settings_.watermark.doWatermark == kTextWatermark &&
                           ShowsCounters(settings_.watermark.text));
    if (counters && shard_->count > 1) {
        PrintDiagnostic("%n% and %rnd% are counted in each shard on its own: names may repeat "
                        "across shards");
    }
}

int ConsoleRun::gatherInputs(StopSignal& stop) {
    if (!script_.filesFrom.empty()) {
        return gatherPathList();
    }
    const std::string extension = ToLowerAscii(ExtensionOf(run_.inputPath));
    if (run_.baseFolder.empty() && extension != "txt" && extension != "lst") {
        return AddFile(inputs_, run_.inputPath, run_.baseFolder, gathering_) ? 1 : 0;
    }
    RunProgress progress;
    progress.reset();
    stop.watch(progress.running);
    Status read;
    if (!run_.baseFolder.empty()) {
        RunFolderScan(inputs_, run_.baseFolder, progress, gathering_);
    } else {
        read = RunListRead(inputs_, run_.inputPath, run_.baseFolder, progress, gathering_);
    }
    // Standard output reads as for an empty list; this says it was not one.
    // An error, not a status line.
    if (!read.ok()) {
        PrintDiagnostic("cannot read list file " + read.failure().subject + ": " +
                        read.failure().detail);
    }
    return progress.readDone();
}

int ConsoleRun::convert(const ConversionJob& job, int total, StopSignal& stop) {
    RunProgress progress;
    progress.reset();
    stop.watch(progress.running);
    ConsoleReport lines(console_, debug_);
    std::optional<ProgressBar> bar;
    if (!quiet_ && ProgressBar::WantedHere()) {
        bar.emplace(total);
    }
    ObserverFan observers;
    observers.add(&lines);
    observers.add(reporting_ ? &report_ : nullptr);
    observers.add(bar ? &*bar : nullptr);
    RunConversion(job, inputs_, progress, counters_, &observers, workers_);
    bar.reset();
    const int converted = progress.readDone();
    if (lines.skipped() > 0) {
        PrintDiagnostic(std::to_string(lines.skipped()) +
                        " files left as they were: their outputs are up to date");
    }
    if (converted > 0) {
        status(T("Msg", "Conversion complete"));
        status(Substitute(T("Msg", "Files converted"), std::to_string(converted),
                          std::to_string(total)));
        return converted == total ? kExitSuccess : kExitSomeFailed;
    }
    console_.printLine(T("Msg", "Conversion is not complete"));
    return kExitNothingConverted;
}

// Converts what the folder holds and is missing in the output folder, then
// what arrives, until a stop or until the folder is gone. The watch is set
// before the folder is searched, so nothing arriving in between is missed.
int ConsoleRun::watchFolder(const ConversionJob& job) {
    // The first pass leaves alone what an earlier run converted.
    PreparedJob catchUp =
        PrepareJob(settings_, {run_.outputFolder, run_.conversionType, true, maxMegapixels_});
    if (!catchUp.job) {
        return refuse(ConsoleMessage(*catchUp.problem, run_.conversionType)).exitStatus;
    }
    const int pollSeconds = std::max(0, script_.watchPollSeconds);
    FolderWatch watch;
    if (std::string problem; !watch.start(run_.baseFolder, pollSeconds, problem)) {
        PrintDiagnostic("cannot watch " + run_.baseFolder + ": " + problem +
                        (pollSeconds > 0 ? "" : "; --watch-poll=SECONDS looks at it instead"));
        return refuse("Invalid input folder").exitStatus;
    }
    if (reporting_) {
        report_.watchStarted(run_.baseFolder, watch.mode(), pollSeconds);
    }

    std::atomic<uint8_t> idle{1};
    StopSignal stop(idle);
    status(T("General", "Importing"));
    gatherInputs(stop);
    stop.watch(idle);
    std::unordered_set<std::string> awaited = LeaveToTheWatch(inputs_, watch);
    status(Substitute(T("Msg", "Import complete"), std::to_string(inputs_.size())));
    status(T("General", "Converting"));

    ConsoleReport lines(console_, debug_);
    ObserverFan observers;
    observers.add(&lines);
    observers.add(reporting_ ? &report_ : nullptr);
    WatchOutcome outcome;
    if (!inputs_.empty()) {
        RunProgress progress;
        progress.reset();
        stop.watch(progress.running);
        RunConversion(*catchUp.job, inputs_, progress, counters_, &observers, workers_);
        stop.watch(idle);
        outcome.total = progress.readProcessed();
        outcome.converted = progress.readDone();
    }
    if (lines.skipped() > 0) {
        PrintDiagnostic(std::to_string(lines.skipped()) +
                        " files left as they were: their outputs are up to date");
    }
    if (!stop.requested()) {
        PrintDiagnostic("watching " + run_.baseFolder +
                        (pollSeconds > 0 ? " (looking every " + std::to_string(pollSeconds) + " s)"
                                         : std::string()) +
                        "; Ctrl+C ends");
        const WatchOutcome arrived =
            ConvertArrivals(watch,
                            {job, *catchUp.job, run_.baseFolder, std::move(awaited), workers_,
                             counters_, &observers},
                            stop);
        outcome.total += arrived.total;
        outcome.converted += arrived.converted;
        outcome.folderGone = arrived.folderGone;
    }
    if (reporting_) {
        report_.watchEnded(run_.baseFolder, outcome.folderGone ? "folder gone" : "stopped");
    }
    watched_ = outcome.total;
    const std::string converted = std::to_string(outcome.converted);
    if (outcome.converted > 0 || outcome.total == 0) {
        status(T("Msg", "Conversion complete"));
        status(Substitute(T("Msg", "Files converted"), converted, std::to_string(outcome.total)));
    } else {
        console_.printLine(T("Msg", "Conversion is not complete"));
    }
    if (outcome.folderGone) {
        return kExitRefused;
    }
    if (outcome.converted == outcome.total) {
        return kExitSuccess;
    }
    return outcome.converted > 0 ? kExitSomeFailed : kExitNothingConverted;
}

int ConsoleRun::execute() {
    const auto start = std::chrono::steady_clock::now();
    const int status = run();
    if (reporting_) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report_.writeSummary(watched_.value_or(static_cast<int>(inputs_.size())), seconds, status);
    }
    return status;
}

int ConsoleRun::run() {
    status(T("General", "Preparing"));
    if (auto ended = checkInput()) {
        return ended->exitStatus;
    }
    if (auto ended = checkOutput()) {
        return ended->exitStatus;
    }
    // The job holds the watermark font from here to the end of the run.
    std::unique_ptr<const ConversionJob> job = prepareJob();
    if (!job) {
        return kExitRefused;
    }
    if (auto ended = checkScriptOptions()) {
        return ended->exitStatus;
    }
    if (script_.watch) {
        return watchFolder(*job);
    }

    std::atomic<uint8_t> idle{1};
    StopSignal stop(idle);
    status(T("General", "Importing"));
    int total = gatherInputs(stop);
    const int gathered = total;
    if (shard_) {
        keepShard();
        total = static_cast<int>(inputs_.size());
    }
    status(Substitute(T("Msg", "Import complete"), std::to_string(total)));
    if (total == 0 && gathered > 0) {
        // The batch has files, none of them in this shard: nothing to do is
        // this run's whole job done.
        return kExitSuccess;
    }
    if (total == 0) {
        console_.printLine(T("Msg", "Conversion is not complete"));
        console_.printLine(T("Msg", "Empty input files"));
        return kExitNothingConverted;
    }
    status(T("General", "Converting"));
    return convert(*job, total, stop);
}

} // namespace

int RunConsoleConversion(const ConsoleRequest& request, ConsoleChannel& console) {
    return ConsoleRun(request, console).execute();
}

} // namespace zd
