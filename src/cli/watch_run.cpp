#include "cli/watch_run.h"

#include "engine/conversion_run.h"
#include "inputs/folder_scan.h"
#include "inputs/input_list.h"
#include "platform/console_channel.h"
#include "platform/folder_watch.h"
#include "platform/path_words.h"
#include "platform/run_progress.h"
#include "platform/stop_signal.h"
#include "platform/text.h"
#include "settings/image_format.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <unordered_set>

namespace zd {

namespace {

// Files taken into one conversion. Only the paths wait here; the run keeps
// at most two decoded files per worker in flight, so memory stays bounded
// however many arrive. A batch big enough to keep every core busy, small
// enough that what arrives meanwhile does not wait long.
constexpr size_t kBatchFiles = 256;

class Watching {
public:
    Watching(FolderWatch& watch, const WatchRequest& request, StopSignal& stop)
        : watch_(watch), request_(request), stop_(stop), awaited_(request.awaited) {}

    WatchOutcome run();

private:
    // Told of each file converted, so that notices are read while a batch
    // runs: the kernel's queue is short.
    class Reader : public ConversionObserver {
    public:
        explicit Reader(Watching& owner) : owner_(owner) {}
        void fileFinished(const FileOutcome&) override { owner_.take(owner_.watch_.collect()); }

    private:
        Watching& owner_;
    };

    bool accepted(const std::string& path) const {
        const std::vector<std::string>& extensions = AcceptedInputExtensions();
        return !IsTemporaryName(FileNameOf(path)) &&
               std::find(extensions.begin(), extensions.end(), ToLowerAscii(ExtensionOf(path))) !=
                   extensions.end();
    }
    void take(std::vector<WatchEvent> events);
    void convert(const ConversionJob& job, const InputList& list);
    void settle();
    void convertBatch();
    void lookAgain();

    FolderWatch& watch_;
    const WatchRequest& request_;
    StopSignal& stop_;
    std::deque<std::string> waiting_; // in the order they completed
    std::unordered_set<std::string> queued_;
    std::unordered_set<std::string> awaited_; // see WatchRequest::awaited
    std::atomic<uint8_t> between_{1};
    bool missed_ = false;
    WatchOutcome outcome_;
    Gathering gathering_{AcceptedInputExtensions(),
                         {},
                         [](const Failure& failure) { PrintDiagnostic(LeftOutLine(failure)); },
                         [](const std::string& baseFolder, int count) {
                             PrintDiagnostic(UnreachedLine(baseFolder, count));
                         }};
};

void Watching::take(std::vector<WatchEvent> events) {
    for (WatchEvent& event : events) {
        switch (event.kind) {
        case WatchEvent::Kind::Completed:
            // A file completed again before its turn is converted once, as
            // it then stands.
            if (accepted(event.path) && queued_.insert(event.path).second) {
                waiting_.push_back(std::move(event.path));
            }
            break;
        case WatchEvent::Kind::Problem:
            PrintDiagnostic("watch: " + event.path + ": " + event.detail);
            break;
        case WatchEvent::Kind::TopGone:
            PrintDiagnostic("watch: " + event.path + ": " + event.detail + "; watching ends");
            outcome_.folderGone = true;
            break;
        case WatchEvent::Kind::Missed:
            PrintDiagnostic("watch: " + event.detail + "; looking over the whole folder");
            missed_ = true;
            break;
        }
    }
}

void Watching::convert(const ConversionJob& job, const InputList& list) {
    if (list.empty()) {
        return;
    }
    RunProgress progress;
    progress.reset();
    stop_.watch(progress.running);
    Reader reader(*this);
    ObserverFan observers;
    observers.add(request_.observer);
    observers.add(&reader);
    RunConversion(job, list, progress, request_.counters, &observers, request_.workers);
    // The batch's progress ends here: a later signal must not reach it.
    stop_.watch(between_);
    outcome_.total += progress.readProcessed();
    outcome_.converted += progress.readDone();
}

// Files dropped together arrive as a stream of notices: a few
// milliseconds more gather them into one batch, whose tail (one core
// finishing the last file) is paid once, not once per handful.
void Watching::settle() {
    constexpr auto kStep = std::chrono::milliseconds(4);
    constexpr int kMostSteps = 12;
    for (int step = 0; step < kMostSteps && waiting_.size() < kBatchFiles; ++step) {
        const size_t before = waiting_.size();
        std::this_thread::sleep_for(kStep);
        take(watch_.collect());
        if (waiting_.size() == before) {
            return;
        }
    }
}

void Watching::convertBatch() {
    InputList fresh;
    InputList awaited;
    while (!waiting_.empty() && fresh.size() + awaited.size() < kBatchFiles) {
        const std::string path = std::move(waiting_.front());
        waiting_.pop_front();
        queued_.erase(path);
        AddFile(awaited_.erase(path) ? awaited : fresh, path, request_.baseFolder, gathering_);
    }
    convert(request_.job, fresh);
    convert(request_.catchUpJob, awaited);
}

// Notices were lost: everything is looked at, as at the start.
void Watching::lookAgain() {
    missed_ = false;
    InputList list;
    ScanFolder(list, request_.baseFolder, request_.baseFolder, gathering_);
    std::unordered_set<std::string> temporary;
    for (const InputEntry& entry : list.entries()) {
        if (IsTemporaryName(FileNameOf(entry.path))) {
            temporary.insert(entry.path);
        }
    }
    list.remove(temporary);
    waiting_.clear();
    queued_.clear();
    awaited_.clear();
    convert(request_.catchUpJob, list);
}

WatchOutcome Watching::run() {
    while (!stop_.requested() && !outcome_.folderGone) {
        if (missed_) {
            lookAgain();
        } else if (!waiting_.empty()) {
            settle();
            convertBatch();
            take(watch_.collect());
        } else {
            take(watch_.wait(stop_.wakeDescriptor()));
        }
    }
    return outcome_;
}

} // namespace

WatchOutcome ConvertArrivals(FolderWatch& watch, const WatchRequest& request, StopSignal& stop) {
    return Watching(watch, request, stop).run();
}

} // namespace zd
