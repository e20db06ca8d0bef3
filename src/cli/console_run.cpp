#include "cli/console_run.h"

#include "cli/exit_status.h"
#include "cli/settings_echo.h"
#include "engine/conversion_run.h"
#include "engine/run_preparation.h"
#include "engine/run_state.h"
#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "inputs/list_file.h"
#include "platform/console_channel.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/stop_signal.h"
#include "platform/text.h"
#include "settings/conversion_settings.h"
#include "settings/image_format.h"
#include "strings/string_table.h"

#include <thread>

namespace zd {

namespace {

// Converting is work for the processor: workers beyond the cores add only
// memory (each keeps up to two files in flight) and threads the system may
// refuse. Four per core still covers workers that wait on a slow disk.
constexpr int kWorkersPerCore = 4;

int BoundedWorkerCount(int requested, bool quiet) {
    const int most = kWorkersPerCore * DefaultWorkerCount();
    if (requested <= most) {
        return requested;
    }
    if (!quiet) {
        PrintDiagnostic("--threads=" + std::to_string(requested) +
                        " is more than this machine can use; using " + std::to_string(most));
    }
    return most;
}

class ConsoleRun {
public:
    ConsoleRun(RunState& run, bool quiet, ConsoleChannel& console, int workers)
        : run_(run), quiet_(quiet), debug_(run.modeText == "DEBUG"), console_(console),
          workers_(workers) {}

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
    int refuse(const std::string& message) {
        console_.printLine("Error: " + message);
        return kExitRefused;
    }
    // Each returns an exit status when the run must end, nothing otherwise.
    std::optional<int> checkInput();
    std::optional<int> checkOutput();
    std::optional<int> checkConversionType();
    int gatherInputs(StopSignal& stop);
    int convert(int total, StopSignal& stop);

    RunState& run_;
    bool quiet_;
    bool debug_;
    ConsoleChannel& console_;
    int workers_;
};

std::optional<int> ConsoleRun::checkInput() {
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

std::optional<int> ConsoleRun::checkOutput() {
    if (run_.outputFolder.empty()) {
        run_.outputFolder =
            run_.baseFolder.empty() ? FolderPartOf(run_.inputPath) : run_.baseFolder;
    }
    debug("Output: " + run_.outputFolder);
    if (run_.outputFolder.starts_with("..")) {
        return refuse("Incorrect output folder");
    }
    run_.outputFolder = WithTrailingSlash(ResolvePath(run_.outputFolder));
    if (!IsExistingFolder(run_.outputFolder)) {
        return refuse("Invalid output folder");
    }
    return std::nullopt;
}

std::optional<int> ConsoleRun::checkConversionType() {
    if (run_.inputFormat.empty()) {
        run_.inputFormat = std::string(ProductInputFormats().front());
    }
    if (run_.conversionType.empty()) {
        run_.conversionType = std::string(ProductOutputFormats().front());
    }
    debug("Conversion: " + run_.conversionType);
    if (!IsOfferedOutputFormat(run_.conversionType)) {
        return refuse("Invalid conversion type");
    }
    return std::nullopt;
}

int ConsoleRun::gatherInputs(StopSignal& stop) {
    inputList.clear();
    if (run_.baseFolder.empty() && !(ToLowerAscii(ExtensionOf(run_.inputPath)) == "txt" ||
                                     ToLowerAscii(ExtensionOf(run_.inputPath)) == "lst")) {
        return AddFile(inputList, run_.inputPath, run_.baseFolder) ? 1 : 0;
    }
    RunProgress progress;
    progress.reset();
    stop.watch(progress.running);
    std::string problem;
    std::thread builder([&] {
        if (!run_.baseFolder.empty()) {
            RunFolderScan(inputList, run_.baseFolder, progress);
        } else {
            RunListRead(inputList, run_.inputPath, run_.baseFolder, progress, &problem);
        }
    });
    builder.join();
    // Standard output reads as for an empty list; this says it was not one.
    // An error, not a status line: printed even when quiet.
    if (!problem.empty()) {
        PrintDiagnostic("cannot read list file " + run_.inputPath + ": " + problem);
    }
    return progress.readDone();
}

int ConsoleRun::convert(int total, StopSignal& stop) {
    RunProgress progress;
    progress.reset();
    stop.watch(progress.running);
    std::thread worker([&] { RunConversion(run_, inputList, progress, &console_, workers_); });
    worker.join();
    const int converted = progress.readDone();
    if (converted > 0) {
        status(T("Msg", "Conversion complete"));
        status(Substitute(T("Msg", "Files converted"), std::to_string(converted),
                          std::to_string(total)));
        return converted == total ? kExitSuccess : kExitSomeFailed;
    }
    console_.printLine(T("Msg", "Conversion is not complete"));
    return kExitNothingConverted;
}

int ConsoleRun::execute() {
    status(T("General", "Preparing"));
    for (auto check :
         {&ConsoleRun::checkInput, &ConsoleRun::checkOutput, &ConsoleRun::checkConversionType}) {
        if (auto ended = (this->*check)()) {
            return *ended;
        }
    }
    SettingsEcho echo(debug_ ? &console_ : nullptr);
    if (auto message = echo.checkSettings(run_.inputFormat, run_.conversionType)) {
        return refuse(*message);
    }
    PrepareOutput(run_);

    std::atomic<uint8_t> idle{1};
    StopSignal stop(idle);
    status(T("General", "Importing"));
    const int total = gatherInputs(stop);
    status(Substitute(T("Msg", "Import complete"), std::to_string(total)));
    if (total == 0) {
        console_.printLine(T("Msg", "Conversion is not complete"));
        console_.printLine(T("Msg", "Empty input files"));
        return kExitNothingConverted;
    }
    status(T("General", "Converting"));
    return convert(total, stop);
}

} // namespace

int RunConsoleConversion(RunState& run, bool quiet, ConsoleChannel& console, int workers) {
    return ConsoleRun(run, quiet, console, BoundedWorkerCount(workers, quiet)).execute();
}

} // namespace zd
