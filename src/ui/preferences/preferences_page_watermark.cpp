/*
 * Builds the Watermark page: a kind drop-down over a text section and a picture section, with a
 * rule choosing which one is visible. Font and colour lists are comma-joined strings in the
 * settings. Entries added through the font chooser or a colour drop-down's "..." are appended at
 * once to both the copy being edited and the original settings. The selected font, colour and path
 * are written only by store handlers registered with the binder. Both sections end with the same
 * placement rows, built by PlacementRows over each section's own placement settings.
 */
#include "settings/image_format.h"
#include "settings/setting_codes.h"
#include "ui/common/desktop_seam.h"
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_controls.h"
#include "ui/preferences/preferences_pages.h"
#include "ui/preferences/preferences_seam.h"
#include "ui/preferences/preferences_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zd {

namespace {

void AppendToList(std::string& list, const std::string& entry) {
    // An empty list takes the entry alone; otherwise the entry follows a comma. Starting from
    // empty, adding "FF0000" gives "FF0000", and then adding "00FF00" gives "FF0000,00FF00".
    // Duplicates are not checked here.
    list += list.empty() ? entry : "," + entry;
}

// A colour drop-down over the palette held in `palette`, storing into
// `stored`; a colour picked through "..." joins the palette of the open
// settings (`openPalette`) at once, whatever button closes the window.
FormRow ColourRow(PreferencesBinder& binder, std::string& stored, std::string& palette,
                  std::string& openPalette) {
    auto* colours = new ColourDropDown(binder.choosers(), binder.window());
    colours->setObjectName(binder.nameOf(stored));
    const FieldPointer target = &stored;
    colours->fill(prefs::SplitList(palette), TextOf(target));
    // The handler holds references into both settings objects, so they must outlive the drop-down.
    colours->added = [&palette, &openPalette](const std::string& hex) {
        AppendToList(palette, hex);
        AppendToList(openPalette, hex);
    };
    binder.onStore([colours, target] {
        // With an empty palette, selectedHex gives nothing, and the stored colour is left as it
        // was.
        if (std::optional<std::string> hex = colours->selectedHex()) {
            TextOf(target) = *hex;
        }
    });
    return binder.addRow(binder.labelOf(stored), colours);
}

struct FontControls {
    QComboBox* fonts;
    QPushButton* choose;
};

// The font drop-down of Watermark/Fonts with its "..." button.
FontControls FontRow(PreferencesBinder& binder) {
    WatermarkSettings& mark = binder.copy().conversion.watermark;
    // When no font list is saved, the single current font becomes the list, so it is offered in
    // the drop-down.
    if (prefs::SplitList(mark.fonts).empty()) {
        mark.fonts = mark.font;
    }
    auto* box = new QWidget(binder.window());
    auto* fonts = new QComboBox(box);
    fonts->setObjectName(binder.nameOf(mark.font));
    for (const std::string& name : prefs::SplitList(mark.fonts)) {
        fonts->addItem(prefs::ToQ(name));
    }
    // If the list is non-empty but lacks mark.font, findText gives -1 and nothing is selected; the
    // store handler then keeps mark.font.
    fonts->setCurrentIndex(fonts->findText(prefs::ToQ(mark.font)));
    QPushButton* choose = MakeEllipsisButton(box);
    choose->setObjectName(binder.nameOf(mark.font) + QStringLiteral(":choose"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fonts, 1);
    layout->addWidget(choose);
    // Focus given to the row's box passes on to the drop-down.
    box->setFocusProxy(fonts);
    binder.onStore([fonts, &mark] {
        if (fonts->currentIndex() >= 0) {
            mark.font = prefs::ToStd(fonts->currentText());
        }
    });
    binder.addRow(binder.labelOf(mark.font), box);
    return {fonts, choose};
}

// The font style code of a font's weight and slant.
FontStyle StyleOf(const QFont& font) {
    // Two flags give four codes; for example, bold and italic together give kBoldItalic.
    if (font.bold()) {
        return font.italic() ? kBoldItalic : kBold;
    }
    return font.italic() ? kItalic : kRegular;
}

// The platform's font chooser, preset with the selected font, size and
// style; its choice joins the font list of the open settings at once and
// sets the size field and the style drop-down.
void ConnectFontChooser(PreferencesBinder& binder, FontControls font, QLineEdit* sizeField,
                        QComboBox* style) {
    WatermarkSettings& mark = binder.copy().conversion.watermark;
    std::string& openFonts = binder.original().conversion.watermark.fonts;
    QComboBox* fonts = font.fonts;
    // The font list is the context object, so the handler goes away with it. The binder, mark and
    // openFonts are held by reference and must outlive it.
    QObject::connect(font.choose, &QPushButton::clicked, fonts,
                     [&binder, fonts, sizeField, style, &mark, &openFonts] {
                         QFont initial(fonts->currentText());
                         // A size field that is empty or not a number reads as 0 and leaves the
                         // chooser's default point size.
                         if (const int points = sizeField->text().toInt(); points > 0) {
                             initial.setPointSize(points);
                         }
                         const int code = SelectedCode(style);
                         // The style code presets weight and slant, the reverse of StyleOf.
                         initial.setBold(code == kBold || code == kBoldItalic);
                         initial.setItalic(code == kItalic || code == kBoldItalic);
                         std::optional<QFont> picked =
                             binder.choosers().chooseFont(binder.window(), initial);
                         // A cancelled chooser changes nothing.
                         if (!picked) {
                             return;
                         }
                         const QString family = picked->family();
                         // A family that is already listed is only selected, so this path never
                         // adds it to the lists a second time.
                         if (fonts->findText(family) < 0) {
                             fonts->addItem(family);
                             AppendToList(mark.fonts, prefs::ToStd(family));
                             // The original settings get the family too, so it stays in their list
                             // whatever button closes the window.
                             AppendToList(openFonts, prefs::ToStd(family));
                         }
                         fonts->setCurrentIndex(fonts->findText(family));
                         // QFont reports -1 for a font sized in pixels; in that case the size
                         // field keeps its text.
                         if (picked->pointSize() > 0) {
                             sizeField->setText(QString::number(picked->pointSize()));
                         }
                         // The style drop-down is set from the picked font's weight and slant even
                         // when the family was already listed.
                         SelectCode(style, StyleOf(*picked));
                     });
}

// The picture's path with a "..." button that opens the file chooser.
void ImageRow(PreferencesBinder& binder) {
    std::string& stored = binder.copy().conversion.watermark.image;
    auto* box = new QWidget(binder.window());
    auto* path = new QLineEdit(prefs::ToQ(stored), box);
    path->setObjectName(binder.nameOf(stored));
    QPushButton* choose = MakeEllipsisButton(box);
    choose->setObjectName(binder.nameOf(stored) + QStringLiteral(":choose"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path, 1);
    layout->addWidget(choose);
    box->setFocusProxy(path);
    // The current text is passed as the starting point, and an empty result leaves the path as it
    // was.
    QObject::connect(choose, &QPushButton::clicked, path, [&binder, path] {
        const QString chosen = binder.seam().chooseOpenFile(
            binder.window(), prefs::Text("Dialog", "Select Watermark Image"), path->text(),
            prefs::ChooserFilter(WatermarkOpenFilter()));
        if (!chosen.isEmpty()) {
            path->setText(chosen);
        }
    });
    // This handler always writes the field's text through prefs::CleanedText, so hand-typed paths
    // are stored as well as chosen ones.
    binder.onStore([path, &stored] { stored = prefs::CleanedText(prefs::ToStd(path->text())); });
    binder.addRow(binder.labelOf(stored), box);
}

// The rows of a text or picture watermark's placement. The "Size"
// drop-down's only item is "Fixed"; the scale row belongs to a scaled size
// and therefore stays hidden.
void PlacementRows(PreferencesBinder& binder, WatermarkPlacement& at) {
    binder.comboRow(at.boundary);
    binder.comboRow(at.position);
    binder.numberRow(at.xOffset, "Pixels");
    binder.numberRow(at.yOffset, "Pixels");
    binder.sliderRow(at.rotation);
    QComboBox* size = binder.comboRow(at.size).control;
    FormRow scale = binder.sliderRow(at.scale).row;
    // The test is strictly greater-than, so kFixedSize itself and any lower code hide the scale
    // row.
    binder.addRule([size, scale] { scale.setVisible(SelectedCode(size) > kFixedSize); });
    QObject::connect(size, &QComboBox::currentIndexChanged, size,
                     [&binder] { binder.applyRules(); });
}

} // namespace

QWidget* BuildWatermarkPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Watermark");
    WatermarkSettings& wm = binder.copy().conversion.watermark;
    // The original settings are used here only to receive newly added palette colours at once.
    WatermarkSettings& openWm = binder.original().conversion.watermark;
    page.section();
    QComboBox* kind = binder.comboRow(wm.doWatermark).control;

    QWidget* text = page.section();
    text->setObjectName(QStringLiteral("panel:text"));
    binder.textRow(wm.text, true);
    FontControls font = FontRow(binder);
    QLineEdit* size = binder.numberRow(wm.fontSize, "Points").control;
    binder.numberRow(wm.fontLeading, "Pixels");
    ColourRow(binder, wm.fontColor, wm.fontColors, openWm.fontColors);
    QComboBox* style = binder.comboRow(wm.fontStyle).control;
    // Wired after the size and style rows exist, because the chooser both reads and sets them.
    ConnectFontChooser(binder, font, size, style);
    binder.comboRow(wm.fontEffect);
    binder.checkRow(wm.textAntialiasing);
    binder.comboRow(wm.textAlignment);
    binder.numberRow(wm.textPadding, "Pixels");
    binder.sliderRow(wm.textOpacity);
    ColourRow(binder, wm.backColor, wm.backColors, openWm.backColors);
    binder.sliderRow(wm.backOpacity);
    PlacementRows(binder, wm.textPlacement);

    QWidget* image = page.section();
    image->setObjectName(QStringLiteral("panel:image"));
    ImageRow(binder);
    binder.checkRow(wm.imageGreyscale);
    binder.sliderRow(wm.imageOpacity);
    PlacementRows(binder, wm.imagePlacement);

    // Any code other than the text or picture kind hides both sections.
    binder.addRule([kind, text, image] {
        text->setVisible(SelectedCode(kind) == kTextWatermark);
        image->setVisible(SelectedCode(kind) == kImageWatermark);
    });
    QObject::connect(kind, &QComboBox::currentIndexChanged, kind,
                     [&binder] { binder.applyRules(); });
    return page.finish();
}

} // namespace zd
