/*
 * Fills settings records by walking the settings table and writing each descriptor's default into
 * the field it names. A few rules compute the value instead of taking it from the table.
 * SetDesktopSize stores the size the centring rules read, so it must be called before defaults are
 * applied.
 */
#include "settings/defaults.h"

#include "platform/local_time.h"
#include "settings/image_format.h"
#include "settings/settings_table.h"

namespace zd {

namespace {
int desktopWidth = 0;
int desktopHeight = 0;

int Centred(int desktop, int window) {
    // A desktop 1920 wide and a window 800 wide give 560. A desktop no wider than the window, or
    // not set (0), gives 100.
    return desktop > window ? (desktop - window) / 2 : 100;
}

void AssignNumber(const FieldPointer& field, double value) {
    std::visit(
        [value](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            // String fields are skipped. Other fields take the number through static_cast, so an
            // integer field drops any fraction.
            if constexpr (!std::is_same_v<T, std::string>) {
                *target = static_cast<T>(value);
            }
        },
        field);
}
} // namespace

void SetDesktopSize(int width, int height) {
    desktopWidth = width;
    desktopHeight = height;
}

void ApplyDefault(const SettingDescriptor& setting, Settings& records, bool consoleMode) {
    const FieldPointer field = FieldIn(setting, records);
    // A text field takes the table's text, or empty when it is null. The format fields instead
    // take this edition's first input or output format.
    if (auto* text = std::get_if<std::string*>(&field)) {
        switch (setting.rule) {
        case DefaultRule::FirstInputFormat:
            **text = std::string(ProductInputFormats().front());
            break;
        case DefaultRule::FirstOutputFormat:
            **text = std::string(ProductOutputFormats().front());
            break;
        default:
            **text = setting.text ? setting.text : "";
        }
        return;
    }
    double value = setting.number;
    switch (setting.rule) {
    case DefaultRule::Now:
        // The local time in seconds is truncated to int32_t before it is stored.
        value = static_cast<double>(static_cast<int32_t>(LocalNowSeconds()));
        break;
    case DefaultRule::CentredX:
        value = Centred(desktopWidth, records.interface.width);
        break;
    case DefaultRule::CentredY:
        value = Centred(desktopHeight, records.interface.height);
        break;
    case DefaultRule::KeepAspectRatio:
        // The only setting whose default depends on console mode.
        value = consoleMode ? 0 : 1;
        break;
    default:
        break;
    }
    AssignNumber(field, value);
}

void SetDefaults(Settings& records, bool consoleMode) {
    // The table lists width and height before X and Y, so centring sees the
    // default size.
    for (const SettingDescriptor& setting : SettingsTable()) {
        ApplyDefault(setting, records, consoleMode);
    }
}

Settings DefaultSettings(bool consoleMode) {
    Settings records;
    SetDefaults(records, consoleMode);
    return records;
}

} // namespace zd
