#pragma once

#include <optional>
#include <string>

namespace zd {

class ConsoleChannel;

// The console run's checks of the settings that matter for the chosen
// formats, in a fixed order; in debug mode each setting is echoed as it is
// checked. A text watermark's font is loaded here and held until this object
// goes away, so it stays loaded for the conversion.
class SettingsEcho {
public:
    explicit SettingsEcho(ConsoleChannel* debugConsole) : console_(debugConsole) {}
    ~SettingsEcho();
    SettingsEcho(const SettingsEcho&) = delete;
    SettingsEcho& operator=(const SettingsEcho&) = delete;

    // The first problem found, as the message after "Error: "; nothing when
    // the run may go on.
    std::optional<std::string> checkSettings(const std::string& inputFormat,
                                             const std::string& conversionType);

private:
    void line(const std::string& label, const std::string& value);
    void number(const std::string& label, long long value);
    std::optional<std::string> checkOutput(const std::string& conversionType);
    std::optional<std::string> checkTransform();
    std::optional<std::string> checkAdjustment();
    void echoFrame();
    // The lines a text and a picture watermark share, in order.
    void echoPlacement(int boundary, int position, int xOffset, int yOffset, int rotation,
                       int size);
    std::optional<std::string> checkWatermark();
    void echoNaming();

    ConsoleChannel* console_;
    bool fontLoaded_ = false;
};

} // namespace zd
