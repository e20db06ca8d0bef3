/*
 * Provides ASCII case folding, blank trimming, an edit distance with a closest-match helper for
 * mistyped names, and UTF-8 checking and escaping. IsValidUtf8 and EscapeControls share one
 * decoder that measures a sequence or rejects it, so they agree on which byte runs are valid.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace zd {

namespace {
char Upper(char c) {
    // Only a to z change. Bytes of multi-byte UTF-8 sequences are all 0x80 or above, so they pass
    // through untouched.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view TrimSet(std::string_view text, std::string_view set) {
    auto first = text.find_first_not_of(set);
    // A text made only of set characters, or an empty text, gives an empty view rather than
    // running position arithmetic on npos.
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(set);
    // The result is a view into the caller's text, so it is valid only while that text lives.
    return text.substr(first, last - first + 1);
}
} // namespace

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Upper(c);
    }
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Lower(c);
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimSet(text, " ");
}

// Keeps a single row of the dynamic-programming table, so memory is the length of b plus one.
// row[j] is the distance between the first i characters of a and the first j of b, and diagonal
// carries the previous row's value at j-1. For "cat" and "cut" the final row[3] is 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three choices are deletion, insertion and substitution; substitution costs 0
            // when the two characters match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string ClosestOf(std::string_view text, const std::vector<std::string_view>& candidates) {
    // A 10-character text gets limit 3 (10 / 3); a 4-character text gets 4 / 3 = 1, raised to 2.
    const size_t limit = std::max<size_t>(2, text.size() / 3);
    std::string_view best;
    // Starting one above the limit means only a candidate within the limit can win. Ties keep the
    // earlier candidate, and with no winner best stays empty.
    size_t bestDistance = limit + 1;
    for (std::string_view candidate : candidates) {
        const size_t distance = EditDistance(text, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return std::string(best);
}

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is
// not one (a stray byte, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // The lead byte classifies the sequence: 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. A continuation byte (10xxxxxx) or a byte of 0xF8 and above gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // A sequence cut short by the end of the text is rejected rather than read past the end.
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) >> 6) != 0x2) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // This is the smallest code point each length may encode, and anything below it is an overlong
    // form. For example, C0 80 decodes to 0, which is under 0x80, so it is rejected.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

// Appends the two uppercase hex digits of the low byte after the prefix, so 0x1B with "\\x" gives
// \x1B.
void AppendHex(std::string& out, const char* prefix, unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += prefix;
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const size_t length = Utf8SequenceLength(text);
        // An invalid byte is escaped alone, and decoding resynchronises at the very next byte.
        if (length == 0) {
            AppendHex(out, "\\x", lead);
            text.remove_prefix(1);
            continue;
        }
        if (lead == '\n') {
            out += "\\n";
        } else if (lead == '\r') {
            out += "\\r";
        } else if (lead == '\t') {
            out += "\\t";
        } else if (lead < 0x20 || lead == 0x7F) {
            AppendHex(out, "\\x", lead);
        } else if (lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, CSI among them.
            AppendHex(out, "\\u00", static_cast<unsigned char>(text[1]));
        } else {
            // Valid multi-byte sequences that are not C1 controls are copied whole.
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace zd
