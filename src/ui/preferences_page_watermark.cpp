/*
 * Builds the Watermark page: a type drop-down, then a text panel and an image panel, one of which
 * a rule shows to match the type. Most rows come from the binder. The colour rows, the font row
 * with its chooser and the image path row are bound here by hand, each with its own storer.
 * Colours and fonts added through the "..." buttons are appended to the lists of both the copy and
 * the original settings, so they outlast Cancel. The closures hold references to the binder and
 * the settings, which must outlive the page's controls.
 */
#include "settings/image_format.h"
#include "ui/desktop_seam.h"
#include "ui/preferences_binder.h"
#include "ui/preferences_controls.h"
#include "ui/preferences_pages.h"
#include "ui/preferences_seam.h"
#include "ui/preferences_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace zd {

namespace {

void AppendToList(std::string& list, const std::string& entry) {
    // An empty list gets the entry alone, otherwise a comma and then the entry. For example, ""
    // then "FF0000" then "00FF00" gives "FF0000,00FF00".
    list += list.empty() ? entry : "," + entry;
}

// The nine positions are in reading order and are shared by the text and image Position
// drop-downs, so an index means the same position in both.
const std::initializer_list<std::string_view> kPositions = {
    "Top-Left",     "Top-Center",  "Top-Right",     "Middle-Left", "Middle-Center",
    "Middle-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};

// A colour drop-down over the palette `paletteSetting`, storing into
// `setting`; a colour picked through "..." joins the palette of the open
// settings at once, whatever button closes the window.
FormRow ColourRow(PreferencesBinder& binder, std::string_view labelKey, std::string_view setting,
                  std::string_view paletteSetting) {
    auto* colours = new ColourDropDown(binder.choosers(), binder.window());
    colours->setObjectName(prefs::ToQ(std::string(setting)));
    // These are two separate strings, the palette in the copy and the same setting in the
    // original, and each receives every added colour.
    std::string& palette = TextOf(binder.field(paletteSetting));
    std::string& openPalette = TextOf(FieldIn(SettingNamed(paletteSetting), binder.original()));
    const FieldPointer target = binder.field(setting);
    // The drop-down is filled from the copy's palette, with the copy's current colour as the one
    // to select.
    colours->fill(prefs::SplitList(palette), TextOf(target));
    // This runs when a colour is picked through the chooser; the lambda refers to both strings,
    // which live in the settings objects.
    colours->added = [&palette, &openPalette](const std::string& hex) {
        AppendToList(palette, hex);
        AppendToList(openPalette, hex);
    };
    binder.onStore([colours, target] {
        // With no selection, the stored colour is left as it was.
        if (std::optional<std::string> hex = colours->selectedHex()) {
            TextOf(target) = *hex;
        }
    });
    return binder.addRow(labelKey, colours);
}

struct FontControls {
    QComboBox* fonts;
    QPushButton* choose;
};

// The font drop-down of Watermark/Fonts with its "..." button.
FontControls FontRow(PreferencesBinder& binder) {
    WatermarkSettings& mark = binder.copy().conversion.watermark;
    // A font list with no entries is seeded with the current font, so that font is listed.
    if (prefs::SplitList(mark.fonts).empty()) {
        mark.fonts = mark.font;
    }
    auto* box = new QWidget(binder.window());
    auto* fonts = new QComboBox(box);
    fonts->setObjectName(QStringLiteral("Watermark/Font"));
    for (const std::string& name : prefs::SplitList(mark.fonts)) {
        fonts->addItem(prefs::ToQ(name));
    }
    // findText gives -1 when the font is not in the list, leaving nothing selected.
    fonts->setCurrentIndex(fonts->findText(prefs::ToQ(mark.font)));
    QPushButton* choose = MakeEllipsisButton(box);
    choose->setObjectName(QStringLiteral("Watermark/Font:choose"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fonts, 1);
    layout->addWidget(choose);
    // Focus given to the box, for example through the row's label, goes on to the drop-down.
    box->setFocusProxy(fonts);
    binder.onStore([fonts, &mark] {
        // With nothing selected, the stored font is kept.
        if (fonts->currentIndex() >= 0) {
            mark.font = prefs::ToStd(fonts->currentText());
        }
    });
    binder.addRow("Font", box);
    return {fonts, choose};
}

// The platform's font chooser, preset with the selected font, size and
// style; its choice joins the font list of the open settings at once and
// sets the size field and the style drop-down.
void ConnectFontChooser(PreferencesBinder& binder, FontControls font, QLineEdit* sizeField,
                        QComboBox* style) {
    WatermarkSettings& mark = binder.copy().conversion.watermark;
    std::string& openFonts = binder.original().conversion.watermark.fonts;
    QComboBox* fonts = font.fonts;
    QObject::connect(
        font.choose, &QPushButton::clicked, fonts,
        [&binder, fonts, sizeField, style, &mark, &openFonts] {
            QFont initial(fonts->currentText());
            // A size field that is empty or not a positive number leaves the font at its default
            // size.
            if (const int points = sizeField->text().toInt(); points > 0) {
                initial.setPointSize(points);
            }
            // The style codes are 0 Regular, 1 Bold, 2 Italic and 3 Bold Italic, in the order of
            // the style drop-down; no selection (-1) counts as Regular.
            const int code = std::max(0, style->currentIndex());
            initial.setBold(code == 1 || code == 3);
            initial.setItalic(code == 2 || code == 3);
            std::optional<QFont> picked = binder.choosers().chooseFont(binder.window(), initial);
            if (!picked) {
                return;
            }
            const QString family = picked->family();
            // A family new to the drop-down is added to it and to both font lists; a family
            // already present is only selected.
            if (fonts->findText(family) < 0) {
                fonts->addItem(family);
                AppendToList(mark.fonts, prefs::ToStd(family));
                AppendToList(openFonts, prefs::ToStd(family));
            }
            fonts->setCurrentIndex(fonts->findText(family));
            // pointSize() is -1 for a font sized in pixels, and then the size field keeps its
            // text.
            if (picked->pointSize() > 0) {
                sizeField->setText(QString::number(picked->pointSize()));
            }
            // This reverses the mapping above: bold adds 1 and italic adds 2, so bold italic gives
            // 3.
            style->setCurrentIndex((picked->bold() ? 1 : 0) + (picked->italic() ? 2 : 0));
        });
}

// The picture's path with a "..." button that opens the file chooser.
void ImageRow(PreferencesBinder& binder) {
    std::string& stored = binder.copy().conversion.watermark.image;
    auto* box = new QWidget(binder.window());
    auto* path = new QLineEdit(prefs::ToQ(stored), box);
    path->setObjectName(QStringLiteral("Watermark/Image"));
    QPushButton* choose = MakeEllipsisButton(box);
    choose->setObjectName(QStringLiteral("Watermark/Image:choose"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path, 1);
    layout->addWidget(choose);
    box->setFocusProxy(path);
    QObject::connect(choose, &QPushButton::clicked, path, [&binder, path] {
        // The current path seeds the chooser; an empty result leaves the path as it was.
        const QString chosen = binder.seam().chooseOpenFile(
            binder.window(), prefs::Text("Dialog", "Select Watermark Image"), path->text(),
            prefs::ChooserFilter(WatermarkOpenFilter()));
        if (!chosen.isEmpty()) {
            path->setText(chosen);
        }
    });
    // The path is stored with TAB, CR and LF and its end blanks removed, so " a.png\n" becomes
    // "a.png".
    binder.onStore([path, &stored] { stored = prefs::CleanedText(prefs::ToStd(path->text())); });
    binder.addRow("Image", box);
}

// The "Size" drop-down's only item is "Fixed"; the scale row belongs to
// the size 1 and therefore stays hidden.
void ScaleFollowsSize(PreferencesBinder& binder, QComboBox* size, FormRow scale) {
    // The row is hidden whenever the size index is 0 or nothing is selected.
    binder.addRule([size, scale] { scale.setVisible(size->currentIndex() == 1); });
    QObject::connect(size, &QComboBox::currentIndexChanged, size,
                     [&binder] { binder.applyRules(); });
}

} // namespace

QWidget* BuildWatermarkPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Watermark");
    page.section();
    QComboBox* kind = binder
                          .comboRow("Watermark Type", "Watermark/Do Watermark",
                                    {"None", "Watermark Text", "Watermark Image"})
                          .control;

    // The "panel:" name makes the window size this page for the taller of the text and image
    // panels, since only one of them is shown at a time.
    QWidget* text = page.section();
    text->setObjectName(QStringLiteral("panel:text"));
    binder.textRow("Text", "Watermark/Text", true);
    FontControls font = FontRow(binder);
    // The size field is kept for the font chooser, which both reads and writes it.
    QLineEdit* size = binder.numberRow("Font Size", "Watermark/Font Size", "Points").control;
    binder.numberRow("Font Leading", "Watermark/Font Leading", "Pixels");
    ColourRow(binder, "Font Color", "Watermark/Font Color", "Watermark/Font Colors");
    QComboBox* style = binder
                           .comboRow("Font Style", "Watermark/Font Style",
                                     {"Regular", "Bold", "Italic", "Bold Italic"})
                           .control;
    // This is connected once the style drop-down exists, since the chooser presets from it and
    // sets it.
    ConnectFontChooser(binder, font, size, style);
    binder.comboRow("Font Effect", "Watermark/Font Effect", {"None", "Underline", "Strikeout"});
    binder.checkRow("Antialiasing", "Watermark/Text Antialiasing");
    binder.comboRow("Text Alignment", "Watermark/Text Alignment",
                    {"Align Left", "Align Center", "Align Right"});
    binder.numberRow("Text Padding", "Watermark/Text Padding", "Pixels");
    binder.sliderRow("Text Opacity", "Watermark/Text Opacity", 1, 255);
    ColourRow(binder, "Background Color", "Watermark/Back Color", "Watermark/Back Colors");
    binder.sliderRow("Background Opacity", "Watermark/Back Opacity", 1, 255);
    binder.comboRow("Boundary", "Watermark/Text Boundary", {"Bound Image", "Bound Frame"});
    binder.comboRow("Position", "Watermark/Text Position", kPositions);
    binder.numberRow("X-Offset", "Watermark/Text X Offset", "Pixels");
    binder.numberRow("Y-Offset", "Watermark/Text Y Offset", "Pixels");
    binder.sliderRow("Rotation Angle", "Watermark/Text Rotation", 0, 360);
    QComboBox* textSize = binder.comboRow("Size", "Watermark/Text Size", {"Fixed"}).control;
    ScaleFollowsSize(binder, textSize,
                     binder.sliderRow("Scale", "Watermark/Text Scale", 1, 200).row);

    QWidget* image = page.section();
    image->setObjectName(QStringLiteral("panel:image"));
    ImageRow(binder);
    binder.checkRow("Image Greyscale", "Watermark/Image Greyscale");
    binder.sliderRow("Opacity", "Watermark/Image Opacity", 1, 255);
    binder.comboRow("Boundary", "Watermark/Image Boundary", {"Bound Image", "Bound Frame"});
    binder.comboRow("Position", "Watermark/Image Position", kPositions);
    binder.numberRow("X-Offset", "Watermark/Image X Offset", "Pixels");
    binder.numberRow("Y-Offset", "Watermark/Image Y Offset", "Pixels");
    binder.sliderRow("Rotation Angle", "Watermark/Image Rotation", 0, 360);
    QComboBox* imageSize = binder.comboRow("Size", "Watermark/Image Size", {"Fixed"}).control;
    ScaleFollowsSize(binder, imageSize,
                     binder.sliderRow("Scale", "Watermark/Image Scale", 1, 200).row);

    // Index 0 ("None") hides both panels, as does a stored code outside the list; 1 shows the text
    // panel and 2 the image panel.
    binder.addRule([kind, text, image] {
        text->setVisible(kind->currentIndex() == 1);
        image->setVisible(kind->currentIndex() == 2);
    });
    // Each change of watermark type reruns every rule of the binder, so the panels follow the
    // type.
    QObject::connect(kind, &QComboBox::currentIndexChanged, kind,
                     [&binder] { binder.applyRules(); });
    return page.finish();
}

} // namespace zd
