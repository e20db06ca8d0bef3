#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// Text shown when a section or key is missing, so the gap is visible in the UI.
inline constexpr std::string_view kNoStringError = "%NO_STRING_ERROR%";

// One pair of the embedded table data. The first string decides the meaning:
// "_GROUP_" opens the section named by the second string, "_END_" ends the
// table, anything else is a key with its text.
struct StringPair {
    const char* first;
    const char* second;
};

// The built-in English texts, from the first "_GROUP_" pair to "_END_".
std::span<const StringPair> EnglishStringData();

// UI texts by section and key, both matched without regard to ASCII letter case.
// Immutable after construction; Lookup may be called from any number of threads.
class StringTable {
public:
    explicit StringTable(std::span<const StringPair> data);

    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // The text of key in section, or kNoStringError. The view stays valid for the
    // life of the table.
    std::string_view lookup(std::string_view section, std::string_view key) const;

private:
    struct Section {
        std::string name; // upper-cased
        std::uint32_t first = 1;
        std::uint32_t last = 0;
        // Slot c: position of the first key starting with byte c, 0 when none.
        std::array<std::uint32_t, 256> firstByte{};
    };

    std::uint32_t findSection(const std::string& upperName) const;

    // Index 0 of each vector holds nothing, so 0 can mean "not found".
    std::vector<std::string> keys_; // upper-cased, sorted within each section
    std::vector<std::string> texts_;
    std::vector<Section> sections_;

    // Section of the previous lookup, so runs of lookups in one section skip the
    // search. Shared by all threads as an atomic: any value read is a valid index
    // into the immutable sections_ and is checked by name before it is used, so a
    // value stored by another thread costs at most one search.
    mutable std::atomic<std::uint32_t> lastSection_{0};
};

// Builds the process-wide English table. Safe to call more than once and from
// several threads; T() builds it on first use as well.
void BuildStringTable();

// Text of section/key from the English table, or "%NO_STRING_ERROR%".
std::string T(std::string_view section, std::string_view key);

// Replaces every "%s1%".."%s4%" marker (any letter case) by the matching
// argument. An empty argument leaves its marker. Inserted values are taken
// literally: markers inside them are not replaced again. Pass numbers as their
// decimal text.
std::string Substitute(std::string_view text, std::string_view s1 = {}, std::string_view s2 = {},
                       std::string_view s3 = {}, std::string_view s4 = {});

} // namespace zd
