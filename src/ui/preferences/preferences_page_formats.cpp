/*
 * Builds the Input and Output pages, each a format drop-down above a stack of one panel per
 * format. MakeFormatPanels makes the drop-down and the stack, with the empty panel first;
 * BeginPanel then opens a panel and points the binder's following rows into it; SwitchPanels,
 * called last once every panel exists, shows the panel of the selected format. These helpers pass
 * the drop-down, the stack and the panel map along in a FormatPanels value, and SwitchPanels
 * copies that value into its handler. A format with no panel, or no selection at all, shows the
 * empty panel.
 */
#include "settings/image_format.h"
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_controls.h"
#include "ui/preferences/preferences_pages.h"
#include "ui/preferences/preferences_text.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>
#include <span>
#include <string>

namespace zd {

namespace {

// Upper-cases ASCII letters only and leaves every other byte as it is, so "tiff" becomes "TIFF"
// for the drop-down's text.
std::string Upper(std::string_view ext) {
    std::string upper(ext);
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return upper;
}

// The format drop-down over a stack of one panel per format; formats
// without a panel of their own show an empty one. Stores the selected
// format into `stored`.
struct FormatPanels {
    QComboBox* formats;
    QStackedWidget* panels;
    // Keyed by the format exactly as it is given, which is also each item's data, so a lookup by
    // currentData finds the panel.
    std::map<std::string, QWidget*> byFormat;
    // Shown for any format that has no entry in byFormat.
    QWidget* empty;
};

FormatPanels MakeFormatPanels(PreferencesBinder& binder, PageLayout& page, std::string& stored,
                              std::span<const std::string_view> offered) {
    page.section();
    FormatPanels panels;
    panels.formats = new QComboBox(binder.window());
    panels.formats->setObjectName(binder.nameOf(stored));
    for (std::string_view format : offered) {
        // The item shows the upper-case name and carries the format as given as its data, and the
        // data is what gets stored.
        panels.formats->addItem(prefs::ToQ(Upper(format)), prefs::ToQ(std::string(format)));
    }
    // A stored format that is not in `offered` gives index -1, so nothing is selected and the
    // store handler leaves `stored` unchanged.
    panels.formats->setCurrentIndex(panels.formats->findData(prefs::ToQ(stored)));
    binder.addRow(binder.labelOf(stored), panels.formats);
    binder.onStore([combo = panels.formats, &stored] {
        if (combo->currentIndex() >= 0) {
            stored = prefs::ToStd(combo->currentData().toString());
        }
    });

    panels.panels = new QStackedWidget(page.page());
    // The stack goes straight into the page's layout below the drop-down's section rather than
    // into a form row.
    page.page()->layout()->addWidget(panels.panels);
    panels.empty = new QWidget(panels.panels);
    panels.panels->addWidget(panels.empty);
    return panels;
}

// A new panel for `format`; the binder's next rows go into it.
void BeginPanel(PreferencesBinder& binder, FormatPanels& panels, const std::string& format) {
    auto* panel = new QWidget(panels.panels);
    panel->setObjectName(QStringLiteral("panel:") + prefs::ToQ(format));
    // The next line relies on beginForm having given the panel a layout. From here on, the
    // binder's rows land in this panel until the next beginForm.
    binder.beginForm(panel);
    panel->layout()->setContentsMargins(0, 0, 0, 0);
    panels.panels->addWidget(panel);
    panels.byFormat[format] = panel;
}

// Shows the panel of the selected format, now and on every change.
void SwitchPanels(FormatPanels panels) {
    // Captures a copy of `panels`, so it must be built after every BeginPanel; a panel added later
    // would be missing from its map.
    auto show = [panels] {
        const std::string format = prefs::ToStd(panels.formats->currentData().toString());
        auto found = panels.byFormat.find(format);
        QWidget* panel = found == panels.byFormat.end() ? panels.empty : found->second;
        panels.panels->setCurrentWidget(panel);
        // A stack is as tall as its tallest panel; only the shown one counts.
        for (int i = 0; i < panels.panels->count(); ++i) {
            QWidget* each = panels.panels->widget(i);
            // Hidden panels get an ignored vertical policy, so their height drops out of the
            // stack's size; adjustSize then fits the stack to the shown panel.
            each->setSizePolicy(QSizePolicy::Preferred,
                                each == panel ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
        panels.panels->adjustSize();
    };
    show();
    // The stack is the context object, so the connection ends when the stack is destroyed.
    QObject::connect(panels.formats, &QComboBox::currentIndexChanged, panels.panels, show);
}

// "Auto" and the format's bit depths; the stored number is the selected
// item's number, "Auto" being 0.
void BitDepthRow(PreferencesBinder& binder, const std::string& format) {
    const SettingDescriptor& setting = *BitDepthSetting(format);
    auto* combo = new QComboBox(binder.window());
    combo->setObjectName(PreferencesBinder::NameOf(setting));
    combo->addItem(prefs::Text("Auto"), 0);
    for (int depth : BitDepthsOf(format)) {
        combo->addItem(QString::number(depth), depth);
    }
    const FieldPointer target = binder.field(setting);
    // A stored number that is not among the items, for example 12 when only 8 and 16 are listed,
    // selects nothing, and the store handler then keeps the stored number.
    combo->setCurrentIndex(combo->findData(static_cast<int>(NumberOf(target))));
    binder.onStore([combo, target] {
        if (combo->currentIndex() >= 0) {
            SetNumber(target, combo->currentData().toInt());
        }
    });
    binder.addRow(setting.prefsLabel, combo);
}

} // namespace

QWidget* BuildInputPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Input");
    InputSettings& in = binder.copy().conversion.input;
    // in.format is both the value the drop-down stores and the key that decides which panel shows.
    FormatPanels panels = MakeFormatPanels(binder, page, in.format, ProductInputFormats());

    BeginPanel(binder, panels, "dds");
    binder.comboRow(in.ddsLoadAs);
    BeginPanel(binder, panels, "gif");
    binder.comboRow(in.gifFrameLoading);
    BeginPanel(binder, panels, "ico");
    binder.comboRow(in.icoFrameLoading);
    BeginPanel(binder, panels, "raw");
    QComboBox* loadAs = binder.comboRow(in.rawLoadAs).control;
    FormRow header = binder.numberRow(in.rawHeaderSize, "Bytes").row;
    FormRow width = binder.numberRow(in.rawImageWidth, "Pixels").row;
    FormRow height = binder.numberRow(in.rawImageHeight, "Pixels").row;
    FormRow toneMapping = binder.comboRow(in.rawToneMapping).row;
    // Header and size describe the plain RGB layouts; tone mapping the 48-bit
    // ones; Auto and RGB24 need neither.
    binder.addRule([=] {
        const int code = SelectedCode(loadAs);
        const bool plain = code == 1 || code == 2;
        const bool deep = code == 4 || code == 5;
        header.setEnabled(plain);
        width.setEnabled(plain);
        height.setEnabled(plain);
        toneMapping.setEnabled(deep);
    });
    // Every change reruns the binder's rules. The binder is held by reference, so it must outlive
    // this combo.
    QObject::connect(loadAs, &QComboBox::currentIndexChanged, loadAs,
                     [&binder] { binder.applyRules(); });
    BeginPanel(binder, panels, "tiff");
    binder.comboRow(in.tiffFrameLoading);

    SwitchPanels(panels);
    return page.finish();
}

QWidget* BuildOutputPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Output");
    OutputSettings& out = binder.copy().conversion.output;
    FormatPanels panels = MakeFormatPanels(binder, page, out.format, ProductOutputFormats());
    // Each listed output extension gets its own panel, and the panel's first row is always its bit
    // depth.
    for (std::string_view ext : OutputExtensions()) {
        const std::string format(ext);
        BeginPanel(binder, panels, format);
        BitDepthRow(binder, format);
        if (format == "bmp") {
            binder.comboRow(out.bmpCompression);
            binder.comboRow(out.bmpColorTable);
        } else if (format == "exr") {
            binder.comboRow(out.exrCompression);
        } else if (format == "jpg") {
            binder.sliderRow(out.jpgQuality);
            binder.comboRow(out.jpgChroma);
            binder.comboRow(out.jpgSaveAs);
        } else if (format == "pcx") {
            // Shown for information: PCX is always written run-length encoded.
            auto* compression = new QComboBox(binder.window());
            compression->setObjectName(QStringLiteral("Output/PCX Compression"));
            compression->addItem(prefs::Text("RLE"));
            binder.addRow("Compression", compression);
        } else if (format == "png") {
            binder.comboRow(out.pngCompression);
            binder.checkRow(out.pngInterlaced);
        } else if (format == "tga") {
            binder.comboRow(out.tgaCompression);
        } else if (format == "tiff") {
            binder.comboRow(out.tiffCompression);
            binder.comboRow(out.tiffColorModel);
        }
    }
    // Called after the loop so that the copied map holds every panel.
    SwitchPanels(panels);
    return page.finish();
}

} // namespace zd
