// The window's behaviour beyond storing each control: typing into spin boxes
// and number fields, the enabling rules, the colour and font choosers, the
// pages it opens on, Cancel, Defaults and what OK derives.

#include "preferences_support.h"

#include "ui/preferences/preferences_controls.h"
#include "ui/preferences/preferences_text.h"
#include "ui/themes/theme_images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <set>

namespace zd {
namespace {

using test::PreferencesTest;

// Shown when its page is: the page stack hides the other pages.
bool OnShownPage(QWidget* widget) {
    // Climbs the parent chain to the nearest widget named "scroll:…", which is the page's scroll
    // area; with no such ancestor the answer is false.
    QWidget* page = widget;
    while (page && !page->objectName().startsWith(QStringLiteral("scroll:"))) {
        page = page->parentWidget();
    }
    // isVisibleTo asks only about the widgets between the control and its page, so hiding by the
    // page stack doesn't count but a hidden panel does.
    return page && widget->isVisibleTo(page);
}

// Selecting everything first makes the typed text replace the current value instead of being
// inserted into it.
void Type(QWidget* field, const QString& text) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        spin->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
    QTest::keyClicks(field, text);
}

// The slider runs on an offset or scaled range: brightness -100..100 maps to 0..200, so a typed
// 150 clamps to 100 and moves the slider to 200; contrast -40 gives 60; gamma is kept in
// hundredths, so 2.5 gives 250, and 12 clamps to 9.99 and 999.
TEST_F(PreferencesTest, TypedSpinValuesAreClampedAndMoveTheSlider) {
    struct Case {
        const char* setting;
        QString typed;
        QString shown;
        int slider;
    };
    const Case cases[] = {
        {"Adjustment/Image Brightness", "150", "100", 200},
        {"Adjustment/Image Brightness", "-250", "-100", 0},
        {"Adjustment/Image Contrast", "-40", "-40", 60},
        {"Output/JPG Quality", "0", "1", 1},
        {"Advanced/Out Folders Number", "99", "50", 50},
        {"Adjustment/Image Gamma", "2.5", "2.50", 250},
        {"Adjustment/Image Gamma", "12", "9.99", 999},
        {"Adjustment/Image Gamma", "0", "0.01", 1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.typed.toStdString());
        auto* pair = find<SliderPair>(c.setting);
        Type(pair->spinBox(), c.typed);
        // Commits the typed text at once, which is where clamping happens, without waiting for the
        // focus to leave.
        pair->spinBox()->interpretText();
        EXPECT_EQ(pair->spinBox()->text(), c.shown);
        EXPECT_EQ(pair->slider()->value(), c.slider);
    }
}

// Slider 30 gives brightness 30 - 100 = -70; for gamma, slider 150 shows 1.50 while value() still
// reports hundredths.
TEST_F(PreferencesTest, MovingTheSliderSetsTheSpinBox) {
    open();
    auto* brightness = find<SliderPair>("Adjustment/Image Brightness");
    brightness->slider()->setValue(30);
    EXPECT_EQ(brightness->spinBox()->text(), QStringLiteral("-70"));
    auto* gamma = find<SliderPair>("Adjustment/Image Gamma");
    gamma->slider()->setValue(150);
    EXPECT_EQ(gamma->spinBox()->text(), QStringLiteral("1.50"));
    EXPECT_EQ(gamma->value(), 150);
}

// Non-digits are dropped as typed ("-12a3" shows "123"), and an empty field stores 0. The digit
// count is capped by the width of the range's end: 1000 allows four digits, so "99999" shows
// "9999" and stores 1000; 65500 allows five.
TEST_F(PreferencesTest, NumberFieldsTakeDigitsOnlyAndStoreWithinRange) {
    struct Case {
        const char* setting;
        QString typed;
        QString shown;
        std::string stored;
    };
    const Case cases[] = {
        {"Watermark/Text Padding", "-12a3", "123", "123"},
        {"Frame/Solid Left", "", "", "0"},
        // At most as many digits as the range's end, then clamped into it.
        {"Watermark/Font Size", "99999", "9999", "1000"},
        {"Frame/Solid Top", "9999999", "99999", "65500"},
        // A font size of 0 draws nothing; the least size is stored instead.
        {"Watermark/Font Size", "", "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.typed.toStdString());
        // A new window for each case, so every case starts from the control's value in settings_.
        open();
        auto* field = find<NumberField>(c.setting);
        field->clear();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.shown);
        // OK writes the controls back into settings_, which is where ValueOf reads them.
        click("okButton");
        EXPECT_EQ(test::ValueOf(settings_, c.setting), c.stored);
    }
}

// Panel targets are judged by visibility on their page, all others by isEnabled.
TEST_F(PreferencesTest, EnablingRulesFollowTheirControls) {
    struct Case {
        const char* control;
        QString value;
        const char* target;
        bool enabled; // or shown, for the watermark and frame panels
    };
    const Case cases[] = {
        {"Transform/Do Image Rotation", "1", "Transform/Image Rotation Type", true},
        {"Transform/Do Image Rotation", "1", "Transform/Image Rotation Back Color", true},
        {"Transform/Do Image Rotation", "0", "Transform/Image Rotation", false},
        {"Transform/Do Image Resize", "1", "Transform/Image Width Unit", true},
        {"Transform/Do Image Resize", "0", "Transform/Image Resize Algorithm", false},
        {"Transform/Do Image Resize", "0", "Transform/Keep Aspect Ratio", false},
        {"Adjustment/Do Image Threshold", "1", "Adjustment/Image Threshold", true},
        {"Adjustment/Do Image Threshold", "0", "Adjustment/Image Threshold", false},
        {"Input/RAW Load As", "3", "Input/RAW Header Size", false},
        {"Input/RAW Load As", "3", "Input/RAW Image Width", false},
        {"Input/RAW Load As", "3", "Input/RAW Image Height", false},
        {"Input/RAW Load As", "3", "Input/RAW Tone Mapping", false},
        {"Input/RAW Load As", "1", "Input/RAW Image Height", true},
        {"Input/RAW Load As", "2", "Input/RAW Tone Mapping", false},
        {"Input/RAW Load As", "4", "Input/RAW Header Size", false},
        {"Input/RAW Load As", "5", "Input/RAW Tone Mapping", true},
        {"Input/RAW Load As", "0", "Input/RAW Tone Mapping", false},
        {"Advanced/File Timestamp", "2", "Advanced/Custom Timestamp", true},
        {"Advanced/File Timestamp", "1", "Advanced/Custom Timestamp", false},
        {"Frame/Do Frame", "1", "panel:solid", true},
        {"Frame/Do Frame", "0", "panel:solid", false},
        {"Watermark/Do Watermark", "1", "panel:text", true},
        {"Watermark/Do Watermark", "1", "panel:image", false},
        {"Watermark/Do Watermark", "2", "panel:image", true},
        {"Watermark/Do Watermark", "0", "panel:image", false},
    };
    // One window serves every case, so each case starts from whatever state the previous case
    // left.
    open();
    window_->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " = " + c.value.toStdString() + ": " + c.target);
        QWidget* control = find(c.control);
        // A check box takes "1" as checked; any other control is taken to be a combo box, with the
        // value as its index.
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setChecked(c.value == QStringLiteral("1"));
        } else {
            qobject_cast<QComboBox*>(control)->setCurrentIndex(c.value.toInt());
        }
        QWidget* target = find(c.target);
        const bool panel = QString::fromLatin1(c.target).startsWith(QStringLiteral("panel:"));
        EXPECT_EQ(panel ? OnShownPage(target) : target->isEnabled(), c.enabled);
    }
}

// The stored values, not any edits to the controls, must decide the enabling when the window is
// built; rotation is expected disabled because it is left at its default.
TEST_F(PreferencesTest, RulesApplyWhenTheWindowOpens) {
    settings_.conversion.transform.doImageResize = 1;
    settings_.conversion.advanced.fileTimestamp = 2;
    settings_.conversion.watermark.doWatermark = 2;
    open();
    EXPECT_TRUE(find("Transform/Image Height")->isEnabled());
    EXPECT_FALSE(find("Transform/Image Rotation")->isEnabled());
    EXPECT_TRUE(find("Advanced/Custom Timestamp")->isEnabled());
    EXPECT_TRUE(OnShownPage(find("panel:image")));
    EXPECT_FALSE(OnShownPage(find("panel:text")));
    EXPECT_FALSE(OnShownPage(find("panel:solid")));
}

// Index 2 of Do Watermark selects the image panel; the scale rows stay hidden both there and under
// the text choice at index 1 while Text Size stays at its start.
TEST_F(PreferencesTest, ImageWatermarkHidesEveryTextControlAndScaleRowsStayHidden) {
    open();
    find<QComboBox>("Watermark/Do Watermark")->setCurrentIndex(2);
    for (const char* name :
         {"Watermark/Text", "Watermark/Font", "Watermark/Font Size", "Watermark/Font Color",
          "Watermark/Back Color", "Watermark/Text Opacity", "Watermark/Text Position"}) {
        EXPECT_FALSE(OnShownPage(find(name))) << name;
    }
    EXPECT_TRUE(OnShownPage(find("Watermark/Image")));
    EXPECT_FALSE(OnShownPage(find("Watermark/Image Scale")));
    find<QComboBox>("Watermark/Do Watermark")->setCurrentIndex(1);
    EXPECT_FALSE(OnShownPage(find("Watermark/Text Scale")));
}

// Every setting in the table is compared as text, so a Cancel that wrote back any one control
// would show up under that setting's name.
TEST_F(PreferencesTest, CancelLeavesTheSettingsAsTheyWere) {
    const Settings before = settings_;
    open();
    find<SliderPair>("Output/JPG Quality")->setValue(10);
    find<QLineEdit>("Advanced/Filename Mask")->setText(QStringLiteral("x"));
    find<QComboBox>("Interface/UI Size")->setCurrentIndex(0);
    click("cancelButton");
    EXPECT_EQ(window_->result(), QDialog::Rejected);
    // Copies are needed because ValueOf takes a non-const reference.
    Settings after = settings_;
    Settings expected = before;
    for (const SettingDescriptor& setting : SettingsTable()) {
        const std::string name = std::string(setting.group) + "/" + setting.key;
        EXPECT_EQ(test::ValueOf(after, name), test::ValueOf(expected, name)) << name;
    }
    EXPECT_FALSE(fileWritten());
}

// The flag is 0 only for brightness 0, contrast 0, gamma 100 hundredths (1.00) and no invert; any
// single departure, such as gamma 101 or contrast -1, gives 1.
TEST_F(PreferencesTest, ColourCorrectionIsDerivedOnOk) {
    struct Case {
        int brightness;
        int contrast;
        int gammaHundredths;
        bool invert;
        int8_t derived;
    };
    const Case cases[] = {
        {0, 0, 100, false, 0},  {0, 0, 101, false, 1}, {5, 0, 100, false, 1},
        {0, -1, 100, false, 1}, {0, 0, 100, true, 1},
    };
    for (const Case& c : cases) {
        // The stored flag starts as the opposite of the expected one, so each case proves OK
        // rewrote it.
        settings_.conversion.adjustment.doImageColorCorrection = c.derived ? 0 : 1;
        open();
        find<SliderPair>("Adjustment/Image Brightness")->setValue(c.brightness);
        find<SliderPair>("Adjustment/Image Contrast")->setValue(c.contrast);
        find<SliderPair>("Adjustment/Image Gamma")->setValue(c.gammaHundredths);
        find<QCheckBox>("Adjustment/Image Invert")->setChecked(c.invert);
        click("okButton");
        EXPECT_EQ(saved().conversion.adjustment.doImageColorCorrection, c.derived)
            << c.brightness << " " << c.contrast << " " << c.gammaHundredths << " " << c.invert;
    }
}

// Known colours get names and all others "Color #" plus uppercase hex; input case doesn't matter
// ("00ffff" is Aqua). Five digits or a non-hex character parse to nothing.
TEST_F(PreferencesTest, ColourNames) {
    BuildStringTable();
    const std::pair<std::string, QString> cases[] = {
        {"000000", "Black"},         {"C0C0C0", "Silver"},        {"FF8000", "Orange"},
        {"804000", "Brown"},         {"8000FF", "Violet"},        {"00ffff", "Aqua"},
        {"ABCDEF", "Color #ABCDEF"}, {"abcdef", "Color #ABCDEF"},
    };
    for (const auto& [hex, name] : cases) {
        EXPECT_EQ(prefs::ColourName(*prefs::ParseColour(hex)), name) << hex;
    }
    EXPECT_FALSE(prefs::ParseColour("12345"));
    EXPECT_FALSE(prefs::ParseColour("12345G"));
}

// Spaces around palette entries are trimmed, and the stored "ff8000" matches "FF8000" at index 1
// despite the case. Each item carries a 16×16 swatch icon.
TEST_F(PreferencesTest, ColourDropDownListsThePaletteWithSwatches) {
    settings_.conversion.watermark.fontColors = " 000000, FF8000 ,ABCDEF";
    settings_.conversion.watermark.fontColor = "ff8000";
    open();
    QComboBox* combo = find<ColourDropDown>("Watermark/Font Color")->comboBox();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Black"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Color #ABCDEF"));
    EXPECT_EQ(combo->itemIcon(0).availableSizes().value(0), QSize(16, 16));
    EXPECT_EQ(combo->currentIndex(), 1);
}

// A stored colour missing from the palette selects the first entry, and OK saves that entry for
// both the font colour and the back colour.
TEST_F(PreferencesTest, ColourOutsideThePaletteShowsAndStoresTheFirst) {
    settings_.conversion.watermark.fontColor = "123456";
    settings_.conversion.watermark.backColor = "654321";
    open();
    EXPECT_EQ(find<ColourDropDown>("Watermark/Font Color")->comboBox()->currentText(),
              QStringLiteral("Black"));
    click("okButton");
    EXPECT_EQ(saved().conversion.watermark.fontColor, "000000");
    EXPECT_EQ(saved().conversion.watermark.backColor, "000000");
}

// The chooser is offered the selected colour; a new pick is appended to the palette in settings_
// at once and selected, while a pick already present is only selected.
TEST_F(PreferencesTest, PickedColourJoinsThePaletteAtOnceAndSurvivesCancel) {
    const std::string palette = settings_.conversion.watermark.fontColors;
    open();
    auto* colours = find<ColourDropDown>("Watermark/Font Color");
    choosers_.colour = QColor(0x12, 0x34, 0x56);
    QTest::mouseClick(colours->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(choosers_.colourPresets.size(), 1u);
    EXPECT_EQ(choosers_.colourPresets[0], QColor(Qt::white)); // the selected colour
    EXPECT_EQ(colours->comboBox()->currentText(), QStringLiteral("Color #123456"));
    EXPECT_EQ(settings_.conversion.watermark.fontColors, palette + ",123456");

    // A colour the palette has is selected, not added again.
    choosers_.colour = QColor(0xFF, 0x80, 0x00);
    QTest::mouseClick(colours->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(colours->comboBox()->currentText(), QStringLiteral("Orange"));
    EXPECT_EQ(settings_.conversion.watermark.fontColors, palette + ",123456");

    // Cancel keeps the grown palette but leaves the stored font colour as it was before the picks.
    click("cancelButton");
    EXPECT_EQ(settings_.conversion.watermark.fontColors, palette + ",123456");
    EXPECT_EQ(settings_.conversion.watermark.fontColor, "FFFFFF");
}

// Rotation is checked first so the swatch belongs to an enabled row. The chooser is offered the
// stored colour, and the result shows as uppercase hex.
TEST_F(PreferencesTest, SwatchOpensTheChooserWithItsColour) {
    settings_.conversion.transform.imageRotationBackColor = "00FF00";
    open();
    find<QCheckBox>("Transform/Do Image Rotation")->setChecked(true);
    auto* swatch = find<ColourSwatch>("Transform/Image Rotation Back Color");
    choosers_.colour = QColor(0xAB, 0xCD, 0xEF);
    QTest::mouseClick(swatch->button(), Qt::LeftButton);
    ASSERT_EQ(choosers_.colourPresets.size(), 1u);
    EXPECT_EQ(choosers_.colourPresets[0], QColor(0, 255, 0));
    EXPECT_EQ(swatch->hexField()->text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(swatch->button()->iconSize(), QSize(34, 12));
    // An empty answer is a cancel; the hex field keeps ABCDEF, which OK then saves.
    choosers_.colour.reset(); // cancelled: unchanged
    QTest::mouseClick(swatch->button(), Qt::LeftButton);
    click("okButton");
    EXPECT_EQ(saved().conversion.transform.imageRotationBackColor, "ABCDEF");
}

// With an empty list, the combo holds just the current font. A bold italic pick maps to style
// index 3, and its point size goes to the size field.
TEST_F(PreferencesTest, FontChooserAddsTheFontAndSetsSizeAndStyle) {
    settings_.conversion.watermark.fonts = "";
    settings_.conversion.watermark.font = "Tahoma";
    open();
    auto* fonts = find<QComboBox>("Watermark/Font");
    ASSERT_EQ(fonts->count(), 1); // an empty list starts with the font itself
    QFont picked(QStringLiteral("Courier New"), 20);
    picked.setBold(true);
    picked.setItalic(true);
    choosers_.font = picked;
    QTest::mouseClick(find<QPushButton>("Watermark/Font:choose"), Qt::LeftButton);
    ASSERT_EQ(choosers_.fontPresets.size(), 1u);
    EXPECT_EQ(choosers_.fontPresets[0].family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(choosers_.fontPresets[0].pointSize(), 14);
    EXPECT_FALSE(choosers_.fontPresets[0].bold());
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(find<QLineEdit>("Watermark/Font Size")->text(), QStringLiteral("20"));
    EXPECT_EQ(find<QComboBox>("Watermark/Font Style")->currentIndex(), 3);
    // The list grows at once: the settings as opened get the name too.
    EXPECT_EQ(settings_.conversion.watermark.fonts, "Courier New");
    click("okButton");
    const Settings file = saved();
    EXPECT_EQ(file.conversion.watermark.fonts, "Tahoma,Courier New");
    EXPECT_EQ(file.conversion.watermark.font, "Courier New");
    EXPECT_EQ(file.conversion.watermark.fontSize, 20);
    EXPECT_EQ(file.conversion.watermark.fontStyle, 3);
}

// The seam's file chooser starts from the current image path; an empty fileToChoose acts as a
// cancel and leaves the field unchanged.
TEST_F(PreferencesTest, WatermarkImageChooser) {
    settings_.conversion.watermark.image = "/old/mark.png";
    seam_.fileToChoose = QStringLiteral("/pictures/mark.bmp");
    open();
    QTest::mouseClick(find<QPushButton>("Watermark/Image:choose"), Qt::LeftButton);
    ASSERT_EQ(seam_.choosers.size(), 1u);
    EXPECT_EQ(seam_.choosers[0].title, QStringLiteral("Select Watermark Image"));
    EXPECT_EQ(seam_.choosers[0].start, QStringLiteral("/old/mark.png"));
    EXPECT_EQ(seam_.choosers[0].filter,
              QStringLiteral("All Supported Files (*.png *.bmp *.rle *.dib *.jpg *.jpeg *.jpe "
                             "*.jif);;Portable Network Graphics (*.png);;Windows or OS/2 Bitmap "
                             "(*.bmp *.rle *.dib);;JPEG File (*.jpg *.jpeg *.jpe *.jif);;All "
                             "Files (*)"));
    EXPECT_EQ(find<QLineEdit>("Watermark/Image")->text(), QStringLiteral("/pictures/mark.bmp"));
    seam_.fileToChoose.clear(); // cancelled
    QTest::mouseClick(find<QPushButton>("Watermark/Image:choose"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("Watermark/Image")->text(), QStringLiteral("/pictures/mark.bmp"));
}

// The page choice outlives each window within the process; on the Output page the panel stack
// shows the JPG panel.
TEST_F(PreferencesTest, OpensOnTheRememberedPage) {
    EXPECT_EQ(open().currentPage(), PreferencesWindow::GeneralPage);
    PreferencesWindow& options = open(PreferencesWindow::OutputPage);
    EXPECT_EQ(options.currentPage(), PreferencesWindow::OutputPage);
    EXPECT_EQ(find<QLabel>("pageHeader")->text(), QStringLiteral("Output"));
    EXPECT_EQ(find<QListWidget>("pageList")->currentRow(), PreferencesWindow::OutputPage);
    QWidget* panels = find("panel:jpg")->parentWidget();
    EXPECT_EQ(qobject_cast<QStackedWidget*>(panels)->currentWidget(), find("panel:jpg"));
    // The choice holds for later openings until the New command forgets it.
    EXPECT_EQ(open().currentPage(), PreferencesWindow::OutputPage);
    ForgetPreferencesPage();
    EXPECT_EQ(open().currentPage(), PreferencesWindow::GeneralPage);
}

// Choosing a row switches both the page and the bold 10-point header; the row order matches the
// page numbers.
TEST_F(PreferencesTest, PageListSwitchesPageAndHeader) {
    open();
    find<QListWidget>("pageList")->setCurrentRow(PreferencesWindow::WatermarkPage);
    EXPECT_EQ(window_->currentPage(), PreferencesWindow::WatermarkPage);
    EXPECT_EQ(find<QLabel>("pageHeader")->text(), QStringLiteral("Watermark"));
    EXPECT_TRUE(find<QLabel>("pageHeader")->font().bold());
    EXPECT_EQ(find<QLabel>("pageHeader")->font().pointSize(), 10);
    EXPECT_EQ(window_->width(), 600);
    EXPECT_GE(window_->height(), 350);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Preferences..."));
    QStringList pages;
    for (int i = 0; i < find<QListWidget>("pageList")->count(); ++i) {
        pages << find<QListWidget>("pageList")->item(i)->text();
    }
    EXPECT_EQ(pages.join(QLatin1Char(',')),
              QStringLiteral(
                  "General,Interface,Input,Output,Transform,Adjustment,Frame,Watermark,Advanced"));
}

// Each page is measured in its tallest state: its content's size hint must fit the viewport
// without scrolling. Column 1 of every grid must start at one x position in window coordinates, so
// fieldStarts ends up with exactly one entry.
TEST_F(PreferencesTest, EveryPageFitsInItsTallestStateWithOneLabelColumn) {
    open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // The tallest states: a solid frame, a text watermark with its scale.
    find<QComboBox>("Frame/Do Frame")->setCurrentIndex(1);
    find<QComboBox>("Watermark/Do Watermark")->setCurrentIndex(1);
    find<QComboBox>("Watermark/Text Size")->setCurrentIndex(1);
    auto* list = find<QListWidget>("pageList");
    std::set<int> fieldStarts;
    for (int page = 0; page < list->count(); ++page) {
        list->setCurrentRow(page);
        // Gives the layout time to settle after the page switch before anything is measured.
        QTest::qWait(10);
        auto* scroll =
            qobject_cast<QScrollArea*>(window_->findChild<QStackedWidget*>()->currentWidget());
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->widget()->sizeHint().height(), scroll->viewport()->height())
            << list->item(page)->text().toStdString() << " scrolls";
        for (const QGridLayout* grid : scroll->widget()->findChildren<QGridLayout*>()) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QLayoutItem* field = grid->itemAtPosition(row, 1);
                if (field && field->widget() && field->widget()->isVisible()) {
                    fieldStarts.insert(field->widget()->mapTo(window_.get(), QPoint(0, 0)).x());
                }
            }
        }
    }
    EXPECT_EQ(fieldStarts.size(), 1u) << "the controls start at different places";
}

// No answer is queued on the seam, and the window must stay Rejected, with the settings and the
// file untouched.
TEST_F(PreferencesTest, DefaultsAnsweredNoChangesNothing) {
    settings_.conversion.output.jpgQuality = 50;
    open();
    click("defaultsButton");
    ASSERT_EQ(seam_.questions.size(), 1u);
    EXPECT_EQ(seam_.questions[0].title, QStringLiteral("Reset to Defaults"));
    EXPECT_EQ(
        seam_.questions[0].text,
        QStringLiteral("Are you sure you want to reset all your settings to the default values?"));
    EXPECT_EQ(window_->result(), QDialog::Rejected);
    EXPECT_EQ(settings_.conversion.output.jpgQuality, 50);
    EXPECT_FALSE(fileWritten());
}

// A theme and an icon size stored before the window opens, and whether the
// window then reports the theme and the icon size as changed.
struct ThemeCase {
    const char* theme;
    int size;
    bool themeChanged;
    bool iconSizeChanged;
};

// Defaults restore handdrawn at size 2, so only a stored size 0 counts as an icon size change; a
// stored tango counts as a theme change alone. The size 4 picked in the window before Defaults is
// ignored. The language, recent folders and JPG quality are reset, while the settings file path is
// kept.
TEST_F(PreferencesTest, DefaultsAnsweredYesResetsSavesAndCloses) {
    const ThemeCase cases[] = {
        {"handdrawn", 2, false, false},
        {"handdrawn", 0, false, true},
        {"tango", 0, true, false},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.size));
        settings_.interface.uiTheme = c.theme;
        settings_.interface.uiSize = c.size;
        settings_.interface.language = "de";
        settings_.interface.recentOutFolders = "/out";
        settings_.conversion.output.jpgQuality = 50;
        seam_.answers = {true};
        open();
        // A change made in the window and never applied does not count.
        find<QComboBox>("Interface/UI Size")->setCurrentIndex(4);
        click("defaultsButton");
        EXPECT_EQ(window_->result(), QDialog::Accepted);
        EXPECT_EQ(window_->themeChanged(), c.themeChanged);
        EXPECT_EQ(window_->iconSizeChanged(), c.iconSizeChanged);
        const Settings file = saved();
        EXPECT_EQ(file.conversion.output.jpgQuality, 95);
        EXPECT_EQ(file.interface.language, "en");
        EXPECT_EQ(file.interface.recentOutFolders, "");
        EXPECT_EQ(settings_.interface.uiSize, 2);
        EXPECT_EQ(settings_.interface.settingsFilePath, dir_ / "config.ini");
    }
}

// Starting from handdrawn at size 2, a new size alone sets iconSizeChanged, and any theme change
// reports only themeChanged.
TEST_F(PreferencesTest, OkNotesThemeAndIconSizeChanges) {
    // The theme reload includes the toolbar size, so it wins when both change.
    const ThemeCase cases[] = {
        {"handdrawn", 2, false, false},
        {"handdrawn", 3, false, true},
        {"tango", 2, true, false},
        {"tango", 4, true, false},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.size));
        settings_.interface.uiTheme = "handdrawn";
        settings_.interface.uiSize = 2;
        open();
        auto* themes = find<QComboBox>("Interface/UI Theme");
        // Items are found by their data key because their text is the display name.
        themes->setCurrentIndex(themes->findData(QString::fromLatin1(c.theme)));
        find<QComboBox>("Interface/UI Size")->setCurrentIndex(c.size);
        click("okButton");
        EXPECT_EQ(window_->themeChanged(), c.themeChanged);
        EXPECT_EQ(window_->iconSizeChanged(), c.iconSizeChanged);
    }
}

// Two themes, ordered by key, with display names that differ from their keys.
TEST_F(PreferencesTest, ThemesAreListedByDisplayName) {
    open();
    auto* themes = find<QComboBox>("Interface/UI Theme");
    ASSERT_EQ(themes->count(), 2);
    EXPECT_EQ(themes->itemData(0).toString(), QStringLiteral("handdrawn"));
    EXPECT_EQ(themes->itemData(1).toString(), QStringLiteral("tango"));
    EXPECT_EQ(themes->itemText(0).toStdString(), ThemeName("handdrawn"));
    EXPECT_NE(themes->itemText(0), QStringLiteral("handdrawn"));
    EXPECT_EQ(themes->currentIndex(), 0);
}

// Counts widgets reachable by Tab, leaving out labels, scroll areas, scroll bars, the page stack
// and the inner parts of spin boxes and combo boxes. A button's text counts as its name. More than
// 100 matches shows the filter didn't drop every control.
TEST_F(PreferencesTest, EveryControlHasAnAccessibleName) {
    open();
    window_->show();
    int controls = 0;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QLabel*>(widget) &&
            !widget->inherits("QScrollArea") && !widget->inherits("QScrollBar") &&
            !widget->inherits("QStackedWidget") && widget->parentWidget() &&
            !widget->parentWidget()->inherits("QAbstractSpinBox") &&
            !widget->parentWidget()->inherits("QComboBox")) {
            ++controls;
            const bool named = !widget->accessibleName().isEmpty() ||
                               (qobject_cast<QAbstractButton*>(widget) &&
                                !qobject_cast<QAbstractButton*>(widget)->text().isEmpty());
            EXPECT_TRUE(named) << widget->metaObject()->className() << " "
                               << widget->objectName().toStdString();
        }
    }
    EXPECT_GT(controls, 100);
}

// A file timestamp of 2 enables Custom Timestamp so that it joins the Tab chain. At most 40 Tabs
// are sent, which stops the loop if the focus never returns to the page list.
TEST_F(PreferencesTest, TabReachesEveryControlOfThePageInOrder) {
    settings_.conversion.advanced.fileTimestamp = 2;
    open(PreferencesWindow::AdvancedPage);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_EQ(QApplication::focusWidget(), find("pageList"));
    // Tab until the page list has the focus again. The date field takes a
    // Tab per section before it lets go; the slider pair's parts are unnamed.
    QStringList reached;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (name == QStringLiteral("pageList")) {
            break;
        }
        // Unnamed widgets are skipped, and a repeated name is recorded once, for the date field's
        // sections.
        if (!name.isEmpty() && (reached.isEmpty() || reached.last() != name)) {
            reached << name;
        }
    }
    EXPECT_EQ(reached.join(QLatin1Char(',')),
              QStringLiteral("Advanced/Filename Mask,Advanced/File Timestamp,Advanced/Custom "
                             "Timestamp,Advanced/Out Folders History,Advanced/Keep "
                             "Subfolders,defaultsButton,okButton,cancelButton"));
}

} // namespace
} // namespace zd
