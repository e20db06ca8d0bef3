#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zd {

// What went wrong, as a short identifier that scripts may test: its text
// form (CodeText) never changes once released.
enum class FailureCode {
    NotFound,             // "not-found"
    CannotOpen,           // "cannot-open": exists, but opening it failed
    CannotRead,           // "cannot-read"
    NotRegularFile,       // "not-regular-file": a FIFO, device or socket
    NameTooLong,          // "name-too-long"
    NotAGif,              // "not-a-gif"
    DecodeFailed,         // "decode-failed": a frame cannot be decoded or composed
    NoFrame,              // "no-frame": nothing selected to write
    PixelBudget,          // "pixel-budget": more pixels than --max-megapixels allows
    JpegSize,             // "jpeg-size": wider or taller than a JPEG can be
    ProcessFailed,        // "process-failed": a step of the chain lost the image
    EncodeFailed,         // "encode-failed"
    WriteFailed,          // "write-failed"
    TemporaryWriteFailed, // "temporary-write-failed": before the name was given
    NameTaken,            // "name-taken": a folder, or another input's output, holds it
    OutsideOutputFolder,  // "outside-output-folder": the name climbs out of it
    ReplacesInput,        // "replaces-input": the name is an input of the run
    WatermarkUnreadable,  // "watermark-unreadable"
    InternalError,        // "internal-error"
};

// The stable text form of `code` ("not-found").
std::string_view CodeText(FailureCode code);

// Which part of making a frame failed, for the wording of a failure that
// names one: taking the frame from the file names it after the verb
// ("cannot decode frame 3: its image data hold no pixels"), the work done
// on it after that names it first ("frame 3: cannot resize"), and a failed
// write of its output names the output, which tells the frame.
enum class FrameStep : uint8_t {
    Process, // the chain, the encoder, the writing
    Decode,  // its image data
    Compose, // the canvas it is drawn on
};

// Why something failed, as a value: libraries return it and never print it,
// the front ends word it (a reason line, a report record, a row of a list).
struct Failure {
    FailureCode code = FailureCode::InternalError;
    std::string subject; // the path it is about: the input, or the output for a write
    std::string detail;  // the reason without the subject ("No space left on device")
    int frame = 0;       // the 1-based frame it is about, 0 for the file as a whole
    FrameStep step = FrameStep::Process; // with a frame: what was being done to it

    // The reason as the user reads it after the input's name: "cannot write
    // out/a.jpg: No space left on device", "frame 3: cannot encode",
    // "cannot decode frame 3: its image data hold no pixels". Every front
    // end words a failure through this one function.
    std::string text() const;
};

// `code` with the system's words for `error` (an errno value) as its detail.
Failure SystemFailure(FailureCode code, std::string subject, int error);

// Success, or the Failure that prevented it. It has no conversion to bool
// on purpose, so that no caller of a function that once returned true for
// success reads it backwards: ask ok().
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : failure_(std::move(failure)) {} // NOLINT(google-explicit-constructor)

    bool ok() const { return !failure_.has_value(); }
    // Only when !ok().
    const Failure& failure() const { return *failure_; }
    Failure& failure() { return *failure_; }

private:
    std::optional<Failure> failure_;
};

} // namespace zd
