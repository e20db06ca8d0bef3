/*
 * Writes the run's JSON Lines report. fileFinished and leftOut each turn one event into a JSON
 * object and write it as a flushed line, and fileFinished also adds to the Summary counts that
 * writeSummary prints at the end. Text that is not valid UTF-8 gets a base64 copy of its bytes
 * beside it. Timings are appended as hand-formatted number text after the library has dumped the
 * rest of the object. Until open succeeds, every line is silently dropped.
 */
#include "cli/report_writer.h"

#include "platform/text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>

namespace zd {

namespace {

using Json = nlohmann::ordered_json;

// A timing to the microsecond (the clock's noise past that is no news), as
// JSON number text: the shortest that reads back as the rounded number, laid
// out as the JSON library lays out numbers (0.0007, 7e-05, 2.0). The
// library's own printing gives about one such number in 650 with the
// float's noise: 0.002877 as 0.0028769999999999998.
std::string TimingText(double seconds) {
    // Rounding first is what removes the float's noise: 0.0028769999999999998 becomes 0.002877,
    // which shortest-form printing then writes as "0.002877".
    const double rounded = std::round(seconds * 1e6) / 1e6;
    // Nonzero values below 1e-4 use scientific form, so 0.00007 prints as "7e-05" while 0.0007
    // stays "0.0007".
    const auto format = rounded != 0 && std::fabs(rounded) < 1e-4 ? std::chars_format::scientific
                                                                  : std::chars_format::fixed;
    std::array<char, 64> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), rounded, format);
    std::string text(digits.data(), end.ptr);
    // Whole values print without a point, so 2 comes out as "2" and gets ".0" added to read as
    // "2.0".
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// `object`, a dumped JSON object, with `key` and the number `text` added as
// its last member.
std::string WithNumber(std::string object, std::string_view key, const std::string& text) {
    object.pop_back(); // the closing brace
    // A size of 1 means only the opening brace is left, as from "{}", so no comma goes in: "{}"
    // becomes {"seconds":0.5}, while {"a":1} becomes {"a":1,"seconds":0.5}.
    if (object.size() > 1) {
        object += ',';
    }
    object += '"';
    object += key;
    object += "\":";
    object += text;
    object += '}';
    return object;
}

std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each full group of three bytes becomes four characters of six bits each, with the first byte
    // in the top bits.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
    }
    // One or two bytes are left over. They go in the top bits, and '=' pads the group to four
    // characters: two '=' for one byte, one for two.
    if (i < bytes.size()) {
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Adds `text` under `key`, and its bytes under key + "_bytes" when it is not
// valid UTF-8.
void PutText(Json& object, const std::string& key, const std::string& text) {
    object[key] = text;
    if (!IsValidUtf8(text)) {
        object[key + "_bytes"] = Base64(text);
    }
}

void PutTexts(Json& object, const std::string& key, const std::vector<std::string>& texts) {
    object[key] = texts;
    // The byte array is added only when some entry is invalid, and it then holds every entry, so
    // its indexes match those of the text array.
    if (std::all_of(texts.begin(), texts.end(),
                    [](const std::string& text) { return IsValidUtf8(text); })) {
        return;
    }
    Json bytes = Json::array();
    for (const std::string& text : texts) {
        bytes.push_back(Base64(text));
    }
    object[key + "_bytes"] = bytes;
}

} // namespace

Status ReportWriter::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) {
        return SystemFailure(FailureCode::WriteFailed, path, errno);
    }
    return {};
}

void ReportWriter::writeLine(const std::string& line) {
    if (!file_) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

void ReportWriter::fileFinished(const FileOutcome& outcome) {
    ++summary_.total;
    summary_.converted += outcome.converted ? 1 : 0;
    summary_.skipped += outcome.skipped ? 1 : 0;
    // An outcome counts as failed whenever it was not converted, and skipped is counted apart from
    // converted.
    summary_.failed += outcome.converted ? 0 : 1;
    Json line;
    PutText(line, "input", outcome.inputPath);
    PutText(line, "subfolder", outcome.subfolder);
    line["status"] = outcome.skipped ? "skipped" : outcome.converted ? "converted" : "failed";
    PutTexts(line, "outputs", outcome.written);
    line["frames"] = outcome.written.size();
    if (!outcome.converted) {
        PutText(line, "reason", outcome.reason());
        // The first failure's kind and frame; scripts test them, not the words.
        if (!outcome.failures.empty()) {
            const Failure& first = outcome.failures.front();
            line["code"] = CodeText(first.code);
            if (first.frame > 0) {
                line["frame"] = first.frame;
            }
        }
    }
    if (!outcome.warnings.empty()) {
        PutTexts(line, "warnings", outcome.warnings);
    }
    // The dump puts U+FFFD in place of invalid bytes instead of throwing. The seconds go on
    // afterwards as text, so they keep the form TimingText gave them.
    writeLine(WithNumber(line.dump(-1, ' ', false, Json::error_handler_t::replace), "seconds",
                         TimingText(outcome.seconds)));
}

void ReportWriter::leftOut(const Failure& failure) {
    ++summary_.leftOut;
    Json line;
    PutText(line, "input", failure.subject);
    line["status"] = "left_out";
    PutText(line, "reason", failure.text());
    line["code"] = CodeText(failure.code);
    writeLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void ReportWriter::writeSummary(int listed, double seconds, int exitStatus) {
    summary_.seconds = seconds;
    summary_.exitStatus = exitStatus;
    Json counts;
    counts["total"] = listed;
    // The report's converted count leaves out skipped files, which the running count includes, so
    // each file lands in one bucket.
    counts["converted"] = summary_.converted - summary_.skipped;
    counts["skipped"] = summary_.skipped;
    counts["failed"] = summary_.failed;
    counts["left_out"] = summary_.leftOut;
    // The exit status is appended after the seconds, making seconds and exit_status the last two
    // members of the summary object.
    std::string counted = WithNumber(counts.dump(), "seconds", TimingText(seconds));
    counted = WithNumber(std::move(counted), "exit_status", std::to_string(exitStatus));
    writeLine("{\"summary\":" + counted + "}");
}

void ReportWriter::watchStarted(const std::string& folder, std::string_view mode, int pollSeconds) {
    Json line;
    line["watch"] = "started";
    PutText(line, "folder", folder);
    line["mode"] = mode;
    if (pollSeconds > 0) {
        line["poll_seconds"] = pollSeconds;
    }
    writeLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void ReportWriter::watchEnded(const std::string& folder, const std::string& reason) {
    Json line;
    line["watch"] = "ended";
    PutText(line, "folder", folder);
    line["reason"] = reason;
    writeLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace zd
