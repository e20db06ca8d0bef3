/*
 * Reads and writes the INI-style profile text. load pulls a regular file of at most kLargestFile
 * bytes into memory and hands it to parse, which splits it into groups of key and value pairs held
 * in groups_. Lookups search the group chosen by selectGroup, whose index is kept in selected_,
 * and the typed readers turn the found text into numbers with ProfileInteger and ProfileFloat.
 * ProfileWriter builds the same format as one byte string, and ProfileFloatText writes floats in a
 * form ProfileFloat reads back. Group and key names match without regard to letter case, and a
 * repeated group name merges into the first one.
 */
#include "settings/profile_file.h"

#include "platform/atomic_file.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {

namespace {

// The UTF-8 byte-order mark; parse strips it and the writer puts it first.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
// Written after each group's keys; parse skips it as a comment line, so it never reads back as
// data.
constexpr std::string_view kGroupEnd = "; \r\n";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view DropLeading(std::string_view text, std::string_view set) {
    auto first = text.find_first_not_of(set);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view DropTrailing(std::string_view text, std::string_view set) {
    auto last = text.find_last_not_of(set);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && EqualsIgnoreCase(text.substr(0, word.size()), word);
}

// The end of the digit run that starts at `i`.
size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

// strtof follows the process locale (the desktop sets the user's), and the
// file always holds a decimal point, so numbers are read in the C locale.
locale_t CLocale() {
    // Created on the first call and kept for the life of the process; the function-local static
    // runs the set-up once even with several callers.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

bool ProfileFile::load(const std::string& path) {
    // Empties the profile first, so every failing return below leaves it empty rather than holding
    // a previously read file.
    parse({});
    // Opened without waiting, so a FIFO does not hold the program up; only a
    // regular file is read, and only up to the limit, so /dev/zero or a
    // device cannot fill the memory.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    // The size is checked before reading; a file of exactly kLargestFile (1 MiB) bytes is still
    // accepted.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestFile) {
        ::close(fd);
        return false;
    }
    std::string data;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried instead of ending the file.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero means end of file and ends the loop with success; a negative count is a read
            // error and makes load fail.
            ok = got == 0;
            break;
        }
        data.append(buffer, static_cast<size_t>(got));
        // The file grew while it was read.
        if (data.size() > static_cast<size_t>(kLargestFile)) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) {
        return false;
    }
    // Only a complete read is parsed; on any failure above the profile stays empty.
    parse(data);
    return true;
}

void ProfileFile::parse(std::string_view text) {
    // Resets to the nameless group alone and selects it, so keys before the first group line land
    // in group 0.
    groups_.assign(1, Group{});
    selected_ = 0;
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    size_t current = 0;
    while (!text.empty()) {
        // Lines end at LF and a CR before it is dropped below, so files with LF-only line ends
        // read the same.
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        line = DropLeading(line, " \t");
        // Blank lines and ';' comment lines, the writer's group ends among them, are skipped; a
        // ';' later on a key line stays part of the value.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // Whatever follows "]" is ignored; without "]" the rest is the name.
            std::string_view name = line.substr(1, line.find(']', 1) - 1);
            const Group* existing = findGroup(name);
            // A name seen before, in any letter case, continues the earlier group so its keys join
            // that group's entries; "[]" continues the nameless group.
            if (existing) {
                current = static_cast<size_t>(existing - groups_.data());
            } else {
                groups_.push_back(Group{std::string(name), {}});
                current = groups_.size() - 1;
            }
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Lines with no '=' and lines whose key is empty after trimming are dropped.
        std::string_view key = DropTrailing(line.substr(0, equals), " \t");
        if (key.empty()) {
            continue;
        }
        // Blanks at the end of the value are part of it.
        std::string_view value = DropLeading(line.substr(equals + 1), " \t");
        // Example: "  Quality = 90 " stores key "Quality" and value "90 "; ProfileInteger later
        // stops at the blank and reads 90.
        groups_[current].entries.emplace_back(std::string(key), std::string(value));
    }
}

const ProfileFile::Group* ProfileFile::findGroup(std::string_view name) const {
    for (const Group& group : groups_) {
        // Returns the first match; parse merges repeated names, so each name occurs at most once.
        if (EqualsIgnoreCase(group.name, name)) {
            return &group;
        }
    }
    return nullptr;
}

const ProfileFile::Group* ProfileFile::selected() const {
    // selected_ is -1 after selectGroup found nothing, so find then returns nullptr for every key.
    return selected_ < 0 ? nullptr : &groups_[static_cast<size_t>(selected_)];
}

bool ProfileFile::selectGroup(std::string_view group) {
    const Group* found = findGroup(group);
    // An index is kept rather than a pointer; the subtraction turns the found element back into
    // its position in groups_.
    selected_ = found ? found - groups_.data() : -1;
    return found != nullptr;
}

const std::string* ProfileFile::find(std::string_view key) const {
    const Group* group = selected();
    if (!group) {
        return nullptr;
    }
    // Linear scan; the first entry whose name matches in any letter case wins, so later duplicates
    // are ignored here but still listed by keysInGroup.
    for (const auto& [name, value] : group->entries) {
        if (EqualsIgnoreCase(name, key)) {
            return &value;
        }
    }
    return nullptr;
}

std::string ProfileFile::readText(std::string_view key, std::string_view fallback) const {
    const std::string* value = find(key);
    return value ? *value : std::string(fallback);
}

int32_t ProfileFile::readInteger(std::string_view key, int32_t fallback) const {
    const std::string* value = find(key);
    // A value that is present but not numeric reads as 0, not as the fallback.
    return value ? ProfileInteger(*value) : fallback;
}

float ProfileFile::readFloat(std::string_view key, float fallback) const {
    const std::string* value = find(key);
    return value ? ProfileFloat(*value) : fallback;
}

ProfileFile::Entries ProfileFile::keysInGroup(std::string_view group) const {
    const Group* found = findGroup(group);
    // Works on the named group whatever group is selected, and returns a copy of its entries.
    return found ? found->entries : Entries{};
}

int32_t ProfileInteger(std::string_view value) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    // Saturate while accumulating so that long digit runs cannot overflow.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < value.size() && IsDigit(value[i]); ++i) {
        // Example: "99999999999" stops growing at 2147483648 and is clamped to 2147483647;
        // "-2147483648" gives exactly INT32_MIN.
        magnitude = std::min(magnitude * 10 + (value[i] - '0'), limit);
    }
    int64_t number = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

float ProfileFloat(std::string_view value) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The words match as prefixes, so "Infinity" followed by other text still reads as infinity;
    // "inf" is not among them and reads as 0.
    if (StartsWithIgnoreCase(value, "+Infinity") || StartsWithIgnoreCase(value, "Infinity")) {
        return infinity;
    }
    if (StartsWithIgnoreCase(value, "-Infinity")) {
        return -infinity;
    }
    if (StartsWithIgnoreCase(value, "NaN")) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Take only the decimal number at the start, so that strtof's other forms
    // (hexadecimal, "inf", leading blanks) never apply.
    size_t i = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        ++i;
    }
    size_t digitsStart = i;
    i = SkipDigits(value, i);
    // Digits on both sides of the point count, so ".5" and "5." are numbers while "." or "+" alone
    // read as 0.
    size_t digits = i - digitsStart;
    if (i < value.size() && value[i] == '.') {
        size_t fractionStart = i + 1;
        i = SkipDigits(value, fractionStart);
        digits += i - fractionStart;
    }
    if (digits == 0) {
        return 0;
    }
    if (i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        size_t j = i + 1;
        if (j < value.size() && (value[j] == '+' || value[j] == '-')) {
            ++j;
        }
        // An exponent is taken only with at least one digit: "1.5e" and "2e+" stop before the 'e'
        // and read as 1.5 and 2.
        if (j < value.size() && IsDigit(value[j])) {
            i = SkipDigits(value, j);
        }
    }
    // Copied because strtof_l needs a NUL-terminated string; it then sees only the checked prefix,
    // so "2.5e3px" becomes "2.5e3", giving 2500.
    std::string number(value.substr(0, i));
    // Out of range gives HUGE_VALF (infinity) or 0, which is what we want.
    return strtof_l(number.c_str(), nullptr, CLocale());
}

std::string ProfileFloatText(float value) {
    // NaN and the infinities are spelled as words that ProfileFloat tests for before anything
    // else.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Infinity" : "-Infinity";
    }
    char buffer[64];
    // Fixed notation with six decimals: 1.0f gives "1.000000" and 0.1f, widened to double,
    // "0.100000". The largest float, about 3.4e38, needs 39 digits plus sign, point and six
    // decimals, which fits the 64-byte buffer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

ProfileWriter::ProfileWriter() {
    bytes_ += kByteOrderMark;
    // The line end right after the mark leaves the first line empty.
    bytes_ += kLineEnd;
}

void ProfileWriter::group(std::string_view name) {
    // The previous group is closed with the comment line before the new header; the first group
    // has nothing to close.
    if (groupOpen_) {
        bytes_ += kGroupEnd;
    }
    bytes_ += '[';
    bytes_ += name;
    bytes_ += ']';
    bytes_ += kLineEnd;
    groupOpen_ = true;
}

void ProfileWriter::text(std::string_view key, std::string_view value) {
    bytes_ += key;
    bytes_ += " = ";
    for (char c : value) {
        // Each CR or LF becomes its own blank, so "a\r\nb" is written as "a  b".
        bytes_ += (c == '\r' || c == '\n') ? ' ' : c;
    }
    bytes_ += kLineEnd;
}

void ProfileWriter::integer(std::string_view key, int32_t value) {
    text(key, std::to_string(value));
}

void ProfileWriter::number(std::string_view key, float value) {
    text(key, ProfileFloatText(value));
}

std::string ProfileWriter::finish() const {
    // bytes_ is left untouched, so finish can be called again and more lines can still follow.
    return groupOpen_ ? bytes_ + std::string(kGroupEnd) : bytes_;
}

bool ProfileWriter::save(const std::string& path) const {
    // Only the ok() result of the durable write is kept; its error detail is dropped.
    return WriteFileDurably(path, finish()).ok();
}

} // namespace zd
