/*
 * Helpers that turn setting values into what the preferences window shows, and turn edited values
 * back. They cover string-table lookups, which default to the Preferences section, and label
 * trimming. They also parse and format RRGGBB colours, look up named colours, split comma lists
 * and clean one-line text. Every function is stateless; ColourName builds on HexOf and Text.
 */
#include "ui/preferences/preferences_text.h"

#include "strings/string_table.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace zd::prefs {

QString Text(std::string_view key) {
    return Text("Preferences", key);
}

QString Text(std::string_view section, std::string_view key) {
    return UiText(section, key);
}

QString Bare(const QString& label) {
    QString bare = label.trimmed();
    if (bare.endsWith(QLatin1Char(':'))) {
        bare.chop(1);
    }
    return bare;
}

std::optional<QColor> ParseColour(std::string_view hex) {
    // The length and digit check runs before stoul. On its own, stoul would accept a sign or
    // leading blanks and stop at the first non-hex character, so only exact six-digit input
    // reaches it.
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        })) {
        return std::nullopt;
    }
    const unsigned value = std::stoul(std::string(hex), nullptr, 16);
    // For example, "FF8000" gives 0xFF8000, which is red 255, green 128 and blue 0.
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::string HexOf(const QColor& colour) {
    // name() gives "#rrggbb" in lower case; mid(1) drops the '#' before the upper-casing.
    return ToStd(colour.name(QColor::HexRgb).mid(1).toUpper());
}

QString ColourName(const QColor& colour) {
    struct Named {
        const char* key;
        QRgb rgb;
    };
    static constexpr std::array<Named, 19> kNamed{{
        {"Black", 0x000000},  {"Silver", 0xC0C0C0}, {"Gray", 0x808080},   {"White", 0xFFFFFF},
        {"Maroon", 0x800000}, {"Red", 0xFF0000},    {"Purple", 0x800080}, {"Fuchsia", 0xFF00FF},
        {"Green", 0x008000},  {"Lime", 0x00FF00},   {"Olive", 0x808000},  {"Yellow", 0xFFFF00},
        {"Navy", 0x000080},   {"Blue", 0x0000FF},   {"Teal", 0x008080},   {"Aqua", 0x00FFFF},
        {"Orange", 0xFF8000}, {"Brown", 0x804000},  {"Violet", 0x8000FF},
    }};
    // rgb() carries alpha in its top byte; masking it off lets a translucent colour match its
    // opaque table entry.
    const QRgb rgb = colour.rgb() & 0xFFFFFF;
    for (const Named& named : kNamed) {
        if (named.rgb == rgb) {
            return Text(named.key);
        }
    }
    // A colour not in the table, such as 0x123456, reads as the Color text followed by " #123456".
    return Text("Color") + QStringLiteral(" #") + ToQ(HexOf(colour));
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> entries;
    for (const QString& entry : ToQ(list).split(QLatin1Char(','))) {
        QString trimmed = entry;
        // Only spaces are stripped here, unlike trimmed(), so a tab at either end stays part of
        // the entry.
        while (trimmed.startsWith(QLatin1Char(' '))) {
            trimmed.remove(0, 1);
        }
        while (trimmed.endsWith(QLatin1Char(' '))) {
            trimmed.chop(1);
        }
        if (!trimmed.isEmpty()) {
            entries.push_back(ToStd(trimmed));
        }
    }
    return entries;
}

std::string CleanedText(const std::string& text) {
    std::string cleaned;
    for (char c : text) {
        if (c != '\t' && c != '\r' && c != '\n') {
            cleaned += c;
        }
    }
    // A text that is empty, or made only of blanks once TAB, CR and LF are gone, gives an empty
    // string.
    const size_t first = cleaned.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

} // namespace zd::prefs
