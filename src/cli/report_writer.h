#pragma once

#include "engine/conversion_observer.h"
#include "platform/failure.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zd {

// The per-file report of a console run: one JSON object per input file and
// line (JSON Lines), in list order, each line flushed as soon as the file is
// done, so a run that is killed leaves whole lines only; a summary object
// last.
//
// JSON holds text, not bytes: a path that is not valid UTF-8 is written with
// U+FFFD in place of each bad byte under its usual key, and its exact bytes
// base64-encoded under the key with "_bytes" added ("input_bytes",
// "outputs_bytes"), so that it can be found again.
class ReportWriter : public ConversionObserver {
public:
    // Creates the file; write-failed, with the system's reason, when it
    // cannot.
    Status open(const std::string& path);

    void fileFinished(const FileOutcome& outcome) override;
    // An input that was named or met but never reached the list.
    // Its failure's subject is the path.
    void leftOut(const Failure& failure);

    struct Summary {
        int total = 0;
        int converted = 0; // skipped files included
        int skipped = 0;
        int failed = 0;
        int leftOut = 0; // inputs that never reached the list
        double seconds = 0;
        int exitStatus = 0;
    };
    // The counts of the files reported so far.
    const Summary& summary() const { return summary_; }
    // `listed` files were in the run's list; a stopped run reports fewer.
    void writeSummary(int listed, double seconds, int exitStatus);

    // A watching run's start ({"watch":"started",...}, `mode` "inotify" or
    // "poll") and end ({"watch":"ended",...}, `reason` why), so a program
    // following the file knows where it stands.
    void watchStarted(const std::string& folder, std::string_view mode, int pollSeconds);
    void watchEnded(const std::string& folder, const std::string& reason);

private:
    void writeLine(const std::string& line);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    Summary summary_;
};

} // namespace zd
