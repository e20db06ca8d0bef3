#include "platform/failure.h"

#include <iterator>
#include <system_error>

namespace zd {

namespace {

struct CodeRow {
    FailureCode code;
    FailureDomain domain;
    std::string_view text;
};

// In the order of the enum; the texts are part of the report format.
constexpr CodeRow kCodes[] = {
    {FailureCode::NotFound, FailureDomain::Input, "not-found"},
    {FailureCode::CannotOpen, FailureDomain::Input, "cannot-open"},
    {FailureCode::CannotRead, FailureDomain::Input, "cannot-read"},
    {FailureCode::NotRegularFile, FailureDomain::Input, "not-regular-file"},
    {FailureCode::NameTooLong, FailureDomain::Input, "name-too-long"},
    {FailureCode::NotAGif, FailureDomain::Decode, "not-a-gif"},
    {FailureCode::DecodeFailed, FailureDomain::Decode, "decode-failed"},
    {FailureCode::NoFrame, FailureDomain::Decode, "no-frame"},
    {FailureCode::PixelBudget, FailureDomain::Limit, "pixel-budget"},
    {FailureCode::JpegSize, FailureDomain::Limit, "jpeg-size"},
    {FailureCode::ProcessFailed, FailureDomain::Process, "process-failed"},
    {FailureCode::EncodeFailed, FailureDomain::Process, "encode-failed"},
    {FailureCode::WriteFailed, FailureDomain::Output, "write-failed"},
    {FailureCode::TemporaryWriteFailed, FailureDomain::Output, "temporary-write-failed"},
    {FailureCode::NameTaken, FailureDomain::Output, "name-taken"},
    {FailureCode::OutsideOutputFolder, FailureDomain::Output, "outside-output-folder"},
    {FailureCode::ReplacesInput, FailureDomain::Output, "replaces-input"},
    {FailureCode::WatermarkUnreadable, FailureDomain::Settings, "watermark-unreadable"},
    {FailureCode::InternalError, FailureDomain::Internal, "internal-error"},
};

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
    return kCodes[static_cast<size_t>(code)];
}

} // namespace

std::string_view CodeText(FailureCode code) {
    return RowOf(code).text;
}

FailureDomain DomainOf(FailureCode code) {
    return RowOf(code).domain;
}

std::string Failure::text() const {
    std::string words = frame > 0 ? "frame " + std::to_string(frame) + ": " : std::string();
    switch (code) {
    case FailureCode::WriteFailed:
    case FailureCode::NameTaken:
    case FailureCode::OutsideOutputFolder:
    case FailureCode::ReplacesInput:
        words += "cannot write " + subject + ": ";
        break;
    case FailureCode::TemporaryWriteFailed:
        words += "cannot write a temporary file in " + subject + ": ";
        break;
    default:
        break;
    }
    return words + detail;
}

Failure SystemFailure(FailureCode code, std::string subject, int error) {
    return {code, std::move(subject), std::generic_category().message(error)};
}

} // namespace zd
