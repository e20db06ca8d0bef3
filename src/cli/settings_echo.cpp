/*
 * Prints the settings of a console run, one labelled line each, and stops right after the setting
 * whose check refused the job. EchoSettings walks the setting groups in order through an Echo. Its
 * group methods print their lines and return false once the failed setting's line is out, so the
 * call chain short-circuits there. Each line's label comes from the settings-table row found by
 * the field's address within the settings, which is why the helpers take fields by reference.
 * Format-specific settings are found instead by walking the table and keeping the rows whose field
 * lies inside the given record.
 */
#include "cli/settings_echo.h"

#include "cli/option_table.h"
#include "platform/console_channel.h"
#include "platform/text.h"
#include "settings/setting_codes.h"

#include <cstdio>
#include <functional>
#include <variant>

namespace zd {

namespace {

// Any nonzero value prints as "1".
std::string Flag(int8_t value) {
    return value ? "1" : "0";
}

// Two decimals: a gamma of 1.0 prints as "1.00".
std::string GammaText(float gamma) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gamma));
    return text;
}

class Echo {
public:
    // The settings and the problem are held by reference, so both must outlive the Echo.
    Echo(ConsoleChannel& console, const ConversionSettings& settings,
         const std::optional<JobProblem>& problem)
        : console_(console), s_(settings), problem_(problem) {}

    // Each returns false once the echo has reached the failed setting.
    bool conversion(const std::string& type);
    void input(const std::string& format);
    bool output(const std::string& type);
    bool transform();
    bool adjustment();
    bool frame();
    bool watermark();
    void naming();

private:
    // The table row of the setting held in `field`.
    const SettingDescriptor& row(const void* field) const { return *SettingAt(s_, field); }
    // A line with the label of the row of `field`.
    void line(const void* field, const std::string& value) {
        console_.printLine(row(field).echo + value);
    }
    // The helpers take each field by its own type: a converted temporary
    // would have no row.
    template <class Number> void number(const Number& field) {
        line(&field, std::to_string(field));
    }
    template <class Flagged> void flag(const Flagged& field) {
        line(&field, Flag(static_cast<int8_t>(field)));
    }
    void text(const std::string& field) { line(&field, field); }
    // A coded setting, named by a word of its row's list.
    template <class Code> void word(const Code& field) { line(&field, wordOf(field)); }
    template <class Code> std::string wordOf(const Code& field) const {
        return CodeToWord(ConsoleList(row(&field).words), field);
    }
    // A line for every setting of `format` held in `part` (the input or the
    // output record) that has an echo label, in table order.
    template <class Part> void formatLines(const Part& part, const std::string& format);
    // True only when the job was refused by this very check; with no problem, every group runs to
    // its end.
    bool failed(JobCheck check) const { return problem_ && problem_->check == check; }
    // The range check failed on the setting of `field`.
    template <class Number> bool failedAt(const Number& field) const {
        return failed(JobCheck::OutOfRange) && problem_->setting == &row(&field);
    }
    // The line is printed before the test, so a failing setting is still shown and is the last
    // line.
    template <class Number> bool numberChecked(const Number& field) {
        number(field);
        return !failedAt(field);
    }
    bool placement(const WatermarkPlacement& at);

    ConsoleChannel& console_;
    const ConversionSettings& s_;
    const std::optional<JobProblem>& problem_;
};

template <class Part> void Echo::formatLines(const Part& part, const std::string& format) {
    auto& readable = const_cast<ConversionSettings&>(s_); // only read
    const auto* begin = reinterpret_cast<const char*>(&part);
    // Both records can hold settings of the same format, so a format match alone is not enough,
    // and the address test below tells them apart.
    for (const SettingDescriptor& setting : SettingsTable()) {
        if (format != setting.format || setting.echo.empty()) {
            continue;
        }
        const FieldPointer field = *FieldIn(setting, readable);
        // Whichever pointer type the field has, it is reduced to a plain address to compare with
        // the record's bounds.
        const auto* at = static_cast<const char*>(
            std::visit([](auto* pointer) -> const void* { return pointer; }, field));
        const std::less<> before;
        // std::less<> gives a total order even for pointers into different objects, where the
        // built-in < is not specified. A field belongs to the record when begin <= at < begin +
        // sizeof(Part).
        if (before(at, begin) || !before(at, begin + sizeof(Part))) {
            continue; // a setting of the other record for the same format
        }
        std::string value;
        // One-byte fields are flags unless the row names a word list, and then the stored code
        // prints as its word. 32-bit fields likewise print as a number or a word, and text fields
        // print as they are.
        if (auto* small = std::get_if<int8_t*>(&field)) {
            value = setting.words == WordList::None
                        ? Flag(**small)
                        : CodeToWord(ConsoleList(setting.words), **small);
        } else if (auto* number32 = std::get_if<int32_t*>(&field)) {
            value = setting.words == WordList::None
                        ? std::to_string(**number32)
                        : CodeToWord(ConsoleList(setting.words), **number32);
        } else if (auto* words = std::get_if<std::string*>(&field)) {
            value = **words;
        }
        console_.printLine(setting.echo + value);
    }
}

bool Echo::conversion(const std::string& type) {
    console_.printLine("Conversion: " + type);
    return !failed(JobCheck::ConversionType);
}

void Echo::input(const std::string& format) {
    formatLines(s_.input, format);
}

bool Echo::output(const std::string& type) {
    formatLines(s_.output, type);
    // A refusal for bit depth or JPEG quality ends the echo only after all of the output's lines.
    return !failed(JobCheck::BitDepth) && !failed(JobCheck::JpgQuality);
}

bool Echo::transform() {
    const TransformSettings& tr = s_.transform;
    if (tr.doImageRotation) {
        word(tr.imageRotationType);
        number(tr.imageRotation);
        if (failedAt(tr.imageRotation)) {
            return false;
        }
        text(tr.imageRotationBackColor);
    }
    if (tr.doImageResize) {
        // Width and height each share a line with their unit's word, and each is checked right
        // after its own line, so a bad height still shows the width first.
        line(&tr.imageWidth, std::to_string(tr.imageWidth) + " " + wordOf(tr.imageWidthUnit));
        if (failed(JobCheck::Width)) {
            return false;
        }
        line(&tr.imageHeight, std::to_string(tr.imageHeight) + " " + wordOf(tr.imageHeightUnit));
        if (failed(JobCheck::Height)) {
            return false;
        }
        flag(tr.keepAspectRatio);
        word(tr.imageResizeType);
        word(tr.imageResizeAlgorithm);
    }
    flag(tr.doImageFlipHorizontal);
    flag(tr.doImageFlipVertical);
    return true;
}

bool Echo::adjustment() {
    const AdjustmentSettings& ad = s_.adjustment;
    if (ad.doImageColorCorrection) {
        number(ad.imageBrightness);
        if (failed(JobCheck::Brightness)) {
            return false;
        }
        number(ad.imageContrast);
        if (failed(JobCheck::Contrast)) {
            return false;
        }
        line(&ad.imageGamma, GammaText(ad.imageGamma));
        if (failed(JobCheck::Gamma)) {
            return false;
        }
        flag(ad.imageInvert);
    }
    flag(ad.doImageGreyscale);
    if (ad.doImageThreshold) {
        number(ad.imageThreshold);
    }
    return !failedAt(ad.imageThreshold);
}

bool Echo::frame() {
    const FrameSettings& fr = s_.frame;
    word(fr.doFrame);
    if (fr.doFrame == kSolidFrame) {
        // The sides are checked in order, and || stops at the first failing one: if the top fails,
        // left, right and top are printed and bottom is not.
        if (!numberChecked(fr.solidLeft) || !numberChecked(fr.solidRight) ||
            !numberChecked(fr.solidTop) || !numberChecked(fr.solidBottom)) {
            return false;
        }
        text(fr.solidLeftColor);
        text(fr.solidRightColor);
        text(fr.solidTopColor);
        text(fr.solidBottomColor);
        return numberChecked(fr.solidOpacity);
    }
    return true;
}

// The placement of a text or picture watermark; both offsets share the X
// offset's line.
bool Echo::placement(const WatermarkPlacement& at) {
    word(at.boundary);
    word(at.position);
    // Either offset failing ends the echo right after this shared line.
    line(&at.xOffset, std::to_string(at.xOffset) + "/" + std::to_string(at.yOffset));
    if (failedAt(at.xOffset) || failedAt(at.yOffset)) {
        return false;
    }
    if (!numberChecked(at.rotation)) {
        return false;
    }
    word(at.size);
    return true;
}

bool Echo::watermark() {
    const WatermarkSettings& wm = s_.watermark;
    word(wm.doWatermark);
    if (wm.doWatermark == kTextWatermark) {
        text(wm.text);
        text(wm.font);
        if (!numberChecked(wm.fontSize) || !numberChecked(wm.fontLeading)) {
            return false;
        }
        text(wm.fontColor);
        word(wm.fontStyle);
        word(wm.fontEffect);
        flag(wm.textAntialiasing);
        word(wm.textAlignment);
        if (!numberChecked(wm.textPadding) || !numberChecked(wm.textOpacity)) {
            return false;
        }
        text(wm.backColor);
        if (!numberChecked(wm.backOpacity) || !placement(wm.textPlacement)) {
            return false;
        }
    } else if (wm.doWatermark == kImageWatermark) {
        text(wm.image);
        flag(wm.imageGreyscale);
        if (!numberChecked(wm.imageOpacity) || !placement(wm.imagePlacement)) {
            return false;
        }
    }
    // A font or image problem ends the echo only after the whole watermark block has been printed.
    return !failed(JobCheck::WatermarkFont) && !failed(JobCheck::WatermarkImage);
}

void Echo::naming() {
    const AdvancedSettings& av = s_.advanced;
    text(av.filenameMask);
    word(av.fileTimestamp);
    // The custom timestamp is shown only when that kind of timestamp is chosen.
    if (av.fileTimestamp == kCustomTime) {
        number(av.customTimestamp);
    }
    flag(av.keepSubfolders);
}

} // namespace

void EchoSettings(ConsoleChannel& console, const ConversionSettings& settings,
                  const std::string& inputFormat, const std::string& conversionType,
                  const std::optional<JobProblem>& problem) {
    Echo echo(console, settings, problem);
    if (!echo.conversion(conversionType)) {
        return;
    }
    // Input lines have no check of their own, so nothing here can end the echo.
    echo.input(inputFormat);
    if (!echo.output(conversionType) || !echo.transform() || !echo.adjustment()) {
        return;
    }
    if (!echo.frame() || !echo.watermark()) {
        return;
    }
    // Naming is reached only when every earlier group passed, and it has no check of its own.
    echo.naming();
}

} // namespace zd
