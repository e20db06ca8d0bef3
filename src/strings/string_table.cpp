#include "strings/string_table.h"

#include "platform/text.h"

#include <algorithm>

namespace zd {

namespace {

std::string_view View(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

const StringTable& EnglishTable() {
    // A function-local static is built exactly once even when several threads
    // ask for it at the same time.
    static const StringTable table(EnglishStringData());
    return table;
}

} // namespace

StringTable::StringTable(std::span<const StringPair> data) {
    keys_.emplace_back();
    texts_.emplace_back();
    sections_.emplace_back();

    // Entries of each section, kept as key + '\x01' + text: sorting on that string
    // orders a key before every longer key it is a prefix of. The key length is
    // kept so that the text is split off exactly, whatever bytes it holds.
    struct Entry {
        std::string sortKey;
        std::size_t keyLength;
    };
    std::vector<std::vector<Entry>> entries(1);

    for (const StringPair& pair : data) {
        const std::string first = ToUpperAscii(View(pair.first));
        if (first == "_END_") {
            break;
        }
        if (first == "_GROUP_") {
            Section section;
            section.name = ToUpperAscii(View(pair.second));
            sections_.push_back(std::move(section));
            entries.emplace_back();
            continue;
        }
        if (sections_.size() == 1) {
            continue; // a key before the first section belongs to none
        }
        std::string sortKey = first;
        sortKey += '\x01';
        sortKey += View(pair.second);
        entries.back().push_back({std::move(sortKey), first.size()});
    }

    for (std::size_t s = 1; s < sections_.size(); ++s) {
        std::vector<Entry>& list = entries[s];
        std::sort(list.begin(), list.end(),
                  [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
        Section& section = sections_[s];
        section.first = static_cast<std::uint32_t>(keys_.size());
        for (Entry& entry : list) {
            const auto i = static_cast<std::uint32_t>(keys_.size());
            keys_.push_back(entry.sortKey.substr(0, entry.keyLength));
            texts_.push_back(entry.sortKey.substr(entry.keyLength + 1));
            const std::string& key = keys_.back();
            if (!key.empty()) {
                std::uint32_t& slot = section.firstByte[static_cast<unsigned char>(key[0])];
                if (slot == 0) {
                    slot = i;
                }
            }
        }
        section.last = static_cast<std::uint32_t>(keys_.size() - 1);
    }
}

std::uint32_t StringTable::findSection(const std::string& upperName) const {
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        if (sections_[s].name == upperName) {
            return static_cast<std::uint32_t>(s);
        }
    }
    return 0;
}

std::string_view StringTable::lookup(std::string_view section, std::string_view key) const {
    const std::string upperSection = ToUpperAscii(section);
    std::uint32_t s = lastSection_.load(std::memory_order_relaxed);
    if (sections_[s].name != upperSection) {
        s = findSection(upperSection);
        lastSection_.store(s, std::memory_order_relaxed);
    }
    if (s == 0 || key.empty()) {
        return kNoStringError;
    }

    const std::string upperKey = ToUpperAscii(key);
    const Section& found = sections_[s];
    std::uint32_t i = found.firstByte[static_cast<unsigned char>(upperKey[0])];
    if (i == 0) {
        return kNoStringError;
    }
    for (; i <= found.last; ++i) {
        const int order = upperKey.compare(keys_[i]);
        if (order == 0) {
            return texts_[i];
        }
        if (order < 0) {
            break; // keys are sorted: it cannot come later
        }
    }
    return kNoStringError;
}

void BuildStringTable() {
    (void)EnglishTable();
}

std::string T(std::string_view section, std::string_view key) {
    return std::string(EnglishTable().lookup(section, key));
}

namespace {

// Position of the first "%sN%" (any case of the "s") at or after start.
std::size_t FindMarker(std::string_view text, char digit, std::size_t start) {
    for (std::size_t i = start; i + 4 <= text.size(); ++i) {
        if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'S') && text[i + 2] == digit &&
            text[i + 3] == '%') {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string Substitute(std::string_view text, std::string_view s1, std::string_view s2,
                       std::string_view s3, std::string_view s4) {
    // The text is cut into pieces of the original and inserted values. Markers are
    // looked for in the original pieces only, so a value such as a file name that
    // happens to hold "%s2%" is shown as it is. The markers are filled in order
    // %s1% to %s4%.
    struct Piece {
        std::string_view text;
        bool inserted;
    };
    std::vector<Piece> pieces{{text, false}};
    const std::string_view values[] = {s1, s2, s3, s4};
    for (int k = 0; k < 4; ++k) {
        const std::string_view value = values[k];
        if (value.empty()) {
            continue;
        }
        const char digit = static_cast<char>('1' + k);
        std::vector<Piece> next;
        for (const Piece& piece : pieces) {
            if (piece.inserted) {
                next.push_back(piece);
                continue;
            }
            std::size_t start = 0;
            for (std::size_t at = FindMarker(piece.text, digit, 0); at != std::string_view::npos;
                 at = FindMarker(piece.text, digit, start)) {
                next.push_back({piece.text.substr(start, at - start), false});
                next.push_back({value, true});
                start = at + 4;
            }
            next.push_back({piece.text.substr(start), false});
        }
        pieces = std::move(next);
    }

    std::string result;
    for (const Piece& piece : pieces) {
        result += piece.text;
    }
    return result;
}

} // namespace zd
