#pragma once

// The INI-style text format shared by the settings file and the command-line
// profile: "[Group]" lines, "key = value" lines and ";" comments, stored as
// UTF-8 with a byte-order mark and CR LF line ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zd {

// A profile parsed once, whole, and then queried. Keys are looked up in the
// group selected last; group and key names compare without regard to ASCII
// letter case. Keys that come before the first group line belong to the
// nameless group "", which is selected until selectGroup is called.
class ProfileFile {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Reads and parses the file. False (and an empty profile) when it cannot
    // be opened or read, is not a regular file (a FIFO, a device, a folder)
    // or is larger than kLargestFile.
    static constexpr int64_t kLargestFile = 1 << 20;
    bool load(const std::string& path);
    // Parses text already in memory, replacing anything read before.
    void parse(std::string_view text);

    // Selects the group that later look-ups search. False when the profile
    // has no such group; every look-up then yields its fallback.
    bool selectGroup(std::string_view group);

    // The value of `key` in the selected group, or nullptr when absent. When
    // a key occurs more than once, the first occurrence counts.
    const std::string* find(std::string_view key) const;
    std::string readText(std::string_view key, std::string_view fallback) const;
    int32_t readInteger(std::string_view key, int32_t fallback) const;
    float readFloat(std::string_view key, float fallback) const;

    // Every key line of `group`, in file order, duplicates included. A group
    // that occurs more than once contributes all of its lines.
    Entries keysInGroup(std::string_view group) const;

private:
    struct Group {
        std::string name;
        Entries entries;
    };
    const Group* findGroup(std::string_view name) const;

    std::vector<Group> groups_{Group{}}; // [0] is the nameless group
    const Group* selected() const;
    std::ptrdiff_t selected_ = 0; // index into groups_; -1 when none matched
};

// The number at the start of a value, as the reader reads it: an optional
// sign and decimal digits; anything else reads as 0. Values beyond the 32-bit
// range are clamped to it.
int32_t ProfileInteger(std::string_view value);
// Likewise for the float: an optional sign, digits with an optional fraction
// and exponent, or the words "+Infinity", "-Infinity", "Infinity" and "NaN"
// (any letter case). Values beyond the float range become infinite.
float ProfileFloat(std::string_view value);

// Builds a profile in the form the settings file is written in: byte-order
// mark and an empty first line, every group closed by the comment line "; ",
// CR LF everywhere.
class ProfileWriter {
public:
    ProfileWriter();

    // Starts a group, closing the one before it.
    void group(std::string_view name);
    // A line break inside a value would split it into lines that read back
    // as other keys or groups, so CR and LF are written as blanks.
    void text(std::string_view key, std::string_view value);
    void integer(std::string_view key, int32_t value);
    // Six decimals ("1.000000"), or "+Infinity", "-Infinity", "NaN".
    void number(std::string_view key, float value);

    // The finished bytes: the last group is closed.
    std::string finish() const;
    // Writes the finished bytes atomically; false when that fails, in which
    // case an existing file at `path` is left as it was.
    bool save(const std::string& path) const;

private:
    std::string bytes_;
    bool groupOpen_ = false;
};

// The text the writer uses for a float value.
std::string ProfileFloatText(float value);

} // namespace zd
