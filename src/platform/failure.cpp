/*
 * Turns failure codes into their stable text forms and words a Failure for the user. The code
 * table is indexed by the enum's value, and a compile-time check keeps each row at its code's
 * number, so CodeText is a plain array lookup. Failure::text picks a wording by code first, then
 * prefixes the frame and step when a frame is named.
 */
#include "platform/failure.h"

#include <iterator>
#include <system_error>

namespace zd {

namespace {

struct CodeRow {
    FailureCode code;
    std::string_view text;
};

// In the order of the enum; the texts are part of the report format.
constexpr CodeRow kCodes[] = {
    {FailureCode::NotFound, "not-found"},
    {FailureCode::CannotOpen, "cannot-open"},
    {FailureCode::CannotRead, "cannot-read"},
    {FailureCode::NotRegularFile, "not-regular-file"},
    {FailureCode::NameTooLong, "name-too-long"},
    {FailureCode::NotAGif, "not-a-gif"},
    {FailureCode::DecodeFailed, "decode-failed"},
    {FailureCode::NoFrame, "no-frame"},
    {FailureCode::PixelBudget, "pixel-budget"},
    {FailureCode::JpegSize, "jpeg-size"},
    {FailureCode::ProcessFailed, "process-failed"},
    {FailureCode::EncodeFailed, "encode-failed"},
    {FailureCode::WriteFailed, "write-failed"},
    {FailureCode::TemporaryWriteFailed, "temporary-write-failed"},
    {FailureCode::NameTaken, "name-taken"},
    {FailureCode::OutsideOutputFolder, "outside-output-folder"},
    {FailureCode::ReplacesInput, "replaces-input"},
    {FailureCode::WatermarkUnreadable, "watermark-unreadable"},
    {FailureCode::InternalError, "internal-error"},
};

// Fails the build when a row is missing, extra or out of place for any code up to InternalError:
// row i must hold code i and the table must end at InternalError.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kCodes); ++i) {
        if (static_cast<size_t>(kCodes[i].code) != i) {
            return false;
        }
    }
    return std::size(kCodes) == static_cast<size_t>(FailureCode::InternalError) + 1;
}
static_assert(InEnumOrder(), "a code's row sits at the code's number");

const CodeRow& RowOf(FailureCode code) {
    // The index is not checked, so `code` must be one of the listed enumerators.
    return kCodes[static_cast<size_t>(code)];
}

} // namespace

std::string_view CodeText(FailureCode code) {
    return RowOf(code).text;
}

std::string Failure::text() const {
    // Starts as the bare detail; only a temporary-write failure rewrites it to name the folder.
    std::string words = detail;
    switch (code) {
    // Write failures return before any frame wording, since the output name tells the frame:
    // subject "out/a[2].jpg" with detail "No space left on device" gives "cannot write
    // out/a[2].jpg: No space left on device" even when frame is 2.
    case FailureCode::WriteFailed:
    case FailureCode::NameTaken:
    case FailureCode::OutsideOutputFolder:
    case FailureCode::ReplacesInput:
        // The output's name tells the frame ("out/a[2].jpg").
        return "cannot write " + subject + ": " + detail;
    case FailureCode::TemporaryWriteFailed:
        words = "cannot write a temporary file in " + subject + ": " + detail;
        break;
    default:
        break;
    }
    // Zero or a negative frame means the file as a whole: the words go out with no prefix.
    if (frame <= 0) {
        return words;
    }
    const std::string number = std::to_string(frame);
    // Example: frame 3, step Decode and detail "its image data hold no pixels" give "cannot decode
    // frame 3: its image data hold no pixels"; step Process gives "frame 3: " and the words.
    switch (step) {
    case FrameStep::Decode:
        return "cannot decode frame " + number + ": " + words;
    case FrameStep::Compose:
        return "cannot compose frame " + number + ": " + words;
    case FrameStep::Process:
        break;
    }
    return "frame " + number + ": " + words;
}

Failure SystemFailure(FailureCode code, std::string subject, int error) {
    // generic_category words an errno value as the system does, ENOSPC as "No space left on
    // device"; the frame stays 0.
    return {code, std::move(subject), std::generic_category().message(error)};
}

} // namespace zd
