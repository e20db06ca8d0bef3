#pragma once

#include "platform/failure.h"

#include <string>
#include <vector>

namespace zd {

// What became of one input file.
struct FileOutcome {
    std::string inputPath;
    std::string subfolder; // below the base folder, or empty
    // The name the mask gave the last frame handled, without its frame
    // number; empty when the file failed before any frame was named.
    std::string outputPath;
    std::vector<std::string> written; // every file written for it, in order
    bool converted = false;
    // Left alone because an earlier run wrote all its outputs (the run was
    // asked to skip such files); counts as converted.
    bool skipped = false;
    double seconds = 0; // time spent converting and writing it
    // What failed, in frame order: the failures of single frames, then that
    // of the file as a whole. Empty when converted.
    std::vector<Failure> failures;
    // Damage its pictures were drawn around; it may still count as
    // converted ("frame 3: the image data end early ...").
    std::vector<std::string> warnings;

    // Why it failed, naming the step, as the user reads it: the first
    // failure, and how many more there were ("frame 3: cannot encode (and 2
    // more)", "cannot write out/a[2].jpg: No space left on device"). Empty
    // when converted.
    std::string reason() const {
        if (failures.empty()) {
            return {};
        }
        std::string text = failures.front().text();
        if (failures.size() > 1) {
            text += " (and " + std::to_string(failures.size() - 1) + " more)";
        }
        return text;
    }
};

// Learns of each file of a run in list order, on the thread that runs the
// conversion (never on a worker). A front end shows what it wants of it: the
// console's debug lines and failure reasons, the desktop's progress dialog.
class ConversionObserver {
public:
    virtual ~ConversionObserver() = default;
    // The file is about to be named and written.
    virtual void fileStarted(const std::string& inputPath) { (void)inputPath; }
    virtual void fileFinished(const FileOutcome& outcome) { (void)outcome; }
};

// Tells several observers, in the order they were added.
class ObserverFan : public ConversionObserver {
public:
    void add(ConversionObserver* observer) {
        if (observer) {
            observers_.push_back(observer);
        }
    }
    void fileStarted(const std::string& inputPath) override {
        for (ConversionObserver* observer : observers_) {
            observer->fileStarted(inputPath);
        }
    }
    void fileFinished(const FileOutcome& outcome) override {
        for (ConversionObserver* observer : observers_) {
            observer->fileFinished(outcome);
        }
    }

private:
    std::vector<ConversionObserver*> observers_;
};

} // namespace zd
