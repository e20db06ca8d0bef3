// Every control of every page: filled from the settings when the window
// opens, and stored into the settings file by OK.

#include "preferences_support.h"

#include "settings/settings_table.h"
#include "ui/preferences/preferences_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <algorithm>

namespace zd {
namespace {

using test::PreferencesTest;

// What a control shows: a drop-down its position (or, for items that carry
// a name or colour, that), a check box 0 or 1, a slider pair its spin box's
// value, a colour its hex digits, a date its seconds.
QString Shown(QWidget* control) {
    // Checks go from the custom controls down to QLineEdit; a control that matches none returns
    // "?", which no row expects, so the comparison fails and names the setting.
    if (auto* swatch = qobject_cast<ColourSwatch*>(control)) {
        // The swatch's hex field is the value compared; the Frame row that stores "ffffff" expects
        // "FFFFFF" here, so the field shows upper-case digits whatever case was stored.
        return swatch->hexField()->text();
    }
    if (auto* colours = qobject_cast<ColourDropDown*>(control)) {
        // A colour drop-down with nothing selected reports "none", so a missing colour is told
        // apart from any real hex value.
        return QString::fromStdString(colours->selectedHex().value_or("none"));
    }
    if (auto* pair = qobject_cast<SliderPair*>(control)) {
        return QString::number(pair->value());
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Items whose data is a string are reported by that string, so a row such as Interface/UI
        // Theme expects "handdrawn" rather than a position.
        if (combo->currentData().typeId() == QMetaType::QString) {
            return combo->currentData().toString();
        }
        // The position is used when the item has non-string data, when nothing is selected (giving
        // "-1"), or for any drop-down other than the font one.
        if (combo->currentData().isValid() || combo->currentIndex() < 0 ||
            combo->objectName() != QStringLiteral("Watermark/Font")) {
            return QString::number(combo->currentIndex());
        }
        // Only Watermark/Font with a selected item that has no data reaches here, so its row
        // compares the font name, e.g. "Tahoma".
        return combo->currentText();
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // Checked state becomes "1" or "0", the same strings the rows store for flags.
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (auto* when = qobject_cast<QDateTimeEdit*>(control)) {
        // The date is compared as whole seconds since the epoch, e.g. "1700000000" for
        // Advanced/Custom Timestamp.
        return QString::number(when->dateTime().toSecsSinceEpoch());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The text is returned untrimmed, so any cleaning the window does can only show up in the
        // stored value, not here.
        return edit->text();
    }
    return QStringLiteral("?");
}

// Sets a control as a person would leave it.
void Set(QWidget* control, const QString& value) {
    // The "#" prefix turns the row's bare digits, e.g. "FF8000", into a form QColor parses.
    if (auto* swatch = qobject_cast<ColourSwatch*>(control)) {
        swatch->setColour(QColor(QStringLiteral("#") + value));
    } else if (auto* colours = qobject_cast<ColourDropDown*>(control)) {
        // The item is found by its hex data; a value not offered makes findData return -1, which
        // leaves the drop-down with no selection.
        colours->comboBox()->setCurrentIndex(colours->comboBox()->findData(value));
    } else if (auto* pair = qobject_cast<SliderPair*>(control)) {
        // Setting the spin box, not the slider, enters the value in the units the spin box shows,
        // e.g. 101 for a stored gamma of 1.01.
        pair->spinBox()->setValue(value.toInt());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A value that parses as a whole number is always used as a position, so "1" for
        // Output/JPG BPP picks the second item, whose code 8 is what OK stores.
        bool number = false;
        // Non-numbers are tried first as item data, e.g. "tango", then as item text, e.g.
        // "Verdana"; if neither matches, the index is -1.
        const int index = value.toInt(&number);
        combo->setCurrentIndex(number                        ? index
                               : combo->findData(value) >= 0 ? combo->findData(value)
                                                             : combo->findText(value));
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // Any value other than exactly "1" leaves the box unchecked.
        box->setChecked(value == QStringLiteral("1"));
    } else if (auto* when = qobject_cast<QDateTimeEdit*>(control)) {
        // Seconds are read as UTC, matching how Shown reports them.
        when->setDateTime(QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The text goes in verbatim with its spaces, tabs and line breaks, so the rows can check
        // what OK strips from it.
        edit->setText(value);
    }
}

// One setting followed through the test; every value is the string form that test::SetValue takes
// and test::ValueOf returns.
struct Row {
    // "Group/Key", used both to reach the setting and as the object name that find() looks the
    // control up by.
    std::string setting;
    std::string before; // in the settings when the window opens
    // Can differ from before: a stored gamma of "2.5" is shown as "250", and a TIFF colour model
    // of "2" is shown as "-1".
    QString shown;      // what the control shows then
    QString entered;    // what the user leaves in it
    // Can differ from entered: an empty field stores "0", "0600" stores "600", "  Hi\tthere \r\n"
    // stores "Hithere", and BPP positions store bit depths such as "32".
    std::string after;  // what OK stores
};

// One page of the window with the rows of its settings; page also names the test instance.
struct PageCase {
    const char* page;
    std::vector<Row> rows;
};

// Lets GoogleTest print a case by its page name instead of dumping the struct's bytes.
void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.page;
}

// Joins the shared window fixture (settings_, open, find, click, saved) with a PageCase parameter,
// one instance per page.
class PageRoundTrip : public PreferencesTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageRoundTrip, ControlsShowTheSettingsAndOkStoresThem) {
    // The before values must be in settings_ before open(), since the window fills its controls
    // from the settings when it opens.
    for (const Row& row : GetParam().rows) {
        test::SetValue(settings_, row.setting, row.before);
    }
    open();
    // Each control is compared and then changed in the same pass, so a row sees earlier rows'
    // edits already made in the window.
    for (const Row& row : GetParam().rows) {
        SCOPED_TRACE(row.setting);
        QWidget* control = find(row.setting);
        // A missing control stops this case, since Shown and Set would otherwise be given null.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Shown(control), row.shown);
        Set(control, row.entered);
    }
    // OK stores the controls into settings_ and writes the settings file; both are checked below.
    click("okButton");
    EXPECT_EQ(window_->result(), QDialog::Accepted);

    // The file is read back as a new start would read it, separate from the in-memory settings_.
    Settings file = saved();
    for (const Row& row : GetParam().rows) {
        SCOPED_TRACE(row.setting);
        // In memory every row must hold its after value, whatever format the setting belongs to.
        EXPECT_EQ(test::ValueOf(settings_, row.setting), row.after);
        // The file keeps the options of the offered formats only.
        const size_t slash = row.setting.find('/');
        const std::string format =
            FindSetting(row.setting.substr(0, slash), row.setting.substr(slash + 1))->format;
        // Settings with no format, or for gif or jpg, are checked in the file too; others, such as
        // Output/BMP BPP, are checked only in memory.
        const bool kept = format.empty() || format == "gif" || format == "jpg";
        if (kept) {
            EXPECT_EQ(test::ValueOf(file, row.setting), row.after);
        }
    }
}

// One test instance for each page, named by PageCase::page through the lambda at the end, so a
// failure names the page that broke.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRoundTrip,
    ::testing::Values(
        PageCase{"General",
                 {{"General/Language", "de", "0", "0", "en"},
                  {"General/Update Range", "1", "1", "5", "5"},
                  {"General/Save Window Position", "1", "1", "0", "0"}}},
        PageCase{"Interface",
                 {{"Interface/UI Theme", "handdrawn", "handdrawn", "tango", "tango"},
                  {"Interface/UI Size", "2", "2", "4", "4"}}},
        PageCase{"Input",
                 {{"Input/Format", "gif", "gif", "gif", "gif"},
                  {"Input/GIF Frame Loading", "3", "3", "4", "4"},
                  {"Input/DDS Load As", "1", "1", "2", "2"},
                  {"Input/ICO Frame Loading", "1", "1", "2", "2"},
                  {"Input/TIFF Frame Loading", "2", "2", "3", "3"},
                  {"Input/RAW Load As", "1", "1", "5", "5"},
                  {"Input/RAW Header Size", "12", "12", "", "0"},
                  {"Input/RAW Image Width", "640", "640", "800", "800"},
                  {"Input/RAW Image Height", "480", "480", "0600", "600"},
                  {"Input/RAW Tone Mapping", "2", "2", "4", "4"}}},
        PageCase{"Output",
                 {{"Output/Format", "jpg", "jpg", "jpg", "jpg"},
                  {"Output/JPG BPP", "24", "2", "1", "8"},
                  {"Output/JPG Quality", "80", "80", "60", "60"},
                  {"Output/JPG Chroma", "1", "1", "3", "3"},
                  {"Output/JPG Save As", "2", "2", "3", "3"},
                  {"Output/BMP BPP", "0", "0", "6", "32"},
                  {"Output/BMP Compression", "1", "1", "0", "0"},
                  {"Output/BMP Color Table", "0", "0", "1", "1"},
                  {"Output/EXR Compression", "3", "3", "4", "4"},
                  {"Output/PNG Compression", "2", "2", "3", "3"},
                  {"Output/PNG Interlaced", "1", "1", "0", "0"},
                  {"Output/TGA Compression", "1", "1", "0", "0"},
                  {"Output/TIFF Compression", "6", "6", "8", "8"},
                  // LAB comes only from the command line: kept while untouched.
                  {"Output/TIFF Color Model", "2", "-1", "-1", "2"},
                  {"Output/PCX BPP", "0", "0", "0", "0"}}},
        PageCase{"Transform",
                 {{"Transform/Do Image Rotation", "0", "0", "1", "1"},
                  {"Transform/Image Rotation Type", "1", "1", "0", "0"},
                  {"Transform/Image Rotation", "90", "90", "270", "270"},
                  {"Transform/Image Rotation Back Color", "00FF00", "00FF00", "FF8000", "FF8000"},
                  {"Transform/Do Image Resize", "1", "1", "0", "0"},
                  {"Transform/Image Width", "640", "640", "50", "50"},
                  {"Transform/Image Width Unit", "0", "0", "1", "1"},
                  {"Transform/Image Height", "480", "480", "", "0"},
                  {"Transform/Image Height Unit", "1", "1", "0", "0"},
                  {"Transform/Keep Aspect Ratio", "1", "1", "0", "0"},
                  {"Transform/Image Resize Type", "0", "0", "1", "1"},
                  {"Transform/Image Resize Algorithm", "3", "3", "5", "5"},
                  {"Transform/Do Image Flip Horizontal", "0", "0", "1", "1"},
                  {"Transform/Do Image Flip Vertical", "1", "1", "0", "0"}}},
        PageCase{"Adjustment",
                 {{"Adjustment/Image Brightness", "-20", "-20", "35", "35"},
                  {"Adjustment/Image Contrast", "10", "10", "-100", "-100"},
                  {"Adjustment/Image Gamma", "2.5", "250", "101", "1.01"},
                  {"Adjustment/Image Invert", "1", "1", "0", "0"},
                  {"Adjustment/Do Image Greyscale", "0", "0", "1", "1"},
                  {"Adjustment/Do Image Threshold", "1", "1", "0", "0"},
                  {"Adjustment/Image Threshold", "128", "128", "200", "200"}}},
        PageCase{"Frame",
                 {{"Frame/Do Frame", "1", "1", "0", "0"},
                  {"Frame/Solid Left", "5", "5", "7", "7"},
                  {"Frame/Solid Right", "6", "6", "8", "8"},
                  {"Frame/Solid Top", "0", "0", "12", "12"},
                  {"Frame/Solid Bottom", "3", "3", "", "0"},
                  {"Frame/Solid Left Color", "FF0000", "FF0000", "00FF00", "00FF00"},
                  {"Frame/Solid Right Color", "000000", "000000", "ABCDEF", "ABCDEF"},
                  {"Frame/Solid Top Color", "ffffff", "FFFFFF", "FFFFFF", "FFFFFF"},
                  {"Frame/Solid Bottom Color", "123456", "123456", "654321", "654321"},
                  {"Frame/Solid Opacity", "200", "200", "1", "1"}}},
        PageCase{"Watermark",
                 {{"Watermark/Do Watermark", "2", "2", "1", "1"},
                  {"Watermark/Text", "Hello", "Hello", "  Hi\tthere \r\n", "Hithere"},
                  {"Watermark/Font", "Tahoma", "Tahoma", "Verdana", "Verdana"},
                  {"Watermark/Font Size", "14", "14", "30", "30"},
                  {"Watermark/Font Leading", "3", "3", "", "0"},
                  {"Watermark/Font Color", "FF0000", "FF0000", "0000FF", "0000FF"},
                  {"Watermark/Font Style", "3", "3", "1", "1"},
                  {"Watermark/Font Effect", "2", "2", "1", "1"},
                  {"Watermark/Text Antialiasing", "1", "1", "0", "0"},
                  {"Watermark/Text Alignment", "2", "2", "1", "1"},
                  {"Watermark/Text Padding", "4", "4", "9", "9"},
                  {"Watermark/Text Opacity", "100", "100", "255", "255"},
                  {"Watermark/Back Color", "FFFF00", "FFFF00", "008000", "008000"},
                  {"Watermark/Back Opacity", "1", "1", "128", "128"},
                  {"Watermark/Text Boundary", "1", "1", "0", "0"},
                  {"Watermark/Text Position", "8", "8", "4", "4"},
                  {"Watermark/Text X Offset", "10", "10", "25", "25"},
                  {"Watermark/Text Y Offset", "10", "10", "0", "0"},
                  {"Watermark/Text Rotation", "45", "45", "360", "360"},
                  {"Watermark/Text Size", "0", "0", "0", "0"},
                  {"Watermark/Text Scale", "10", "10", "200", "200"},
                  {"Watermark/Image", "a.png", "a.png", " /x/b.png\t", "/x/b.png"},
                  {"Watermark/Image Greyscale", "0", "0", "1", "1"},
                  {"Watermark/Image Opacity", "255", "255", "50", "50"},
                  {"Watermark/Image Boundary", "0", "0", "1", "1"},
                  {"Watermark/Image Position", "8", "8", "0", "0"},
                  {"Watermark/Image X Offset", "10", "10", "3", "3"},
                  {"Watermark/Image Y Offset", "10", "10", "4", "4"},
                  {"Watermark/Image Rotation", "0", "0", "180", "180"},
                  {"Watermark/Image Size", "0", "0", "0", "0"},
                  {"Watermark/Image Scale", "10", "10", "150", "150"}}},
        PageCase{
            "Advanced",
            {{"Advanced/Filename Mask", "%filename%.%ext%", "%filename%.%ext%",
              "%filename%_x.%ext% \t", "%filename%_x.%ext%"},
             {"Advanced/File Timestamp", "0", "0", "2", "2"},
             {"Advanced/Custom Timestamp", "1700000000", "1700000000", "1700000060", "1700000060"},
             {"Advanced/Out Folders History", "1", "1", "0", "0"},
             {"Advanced/Out Folders Number", "5", "5", "50", "50"},
             {"Advanced/Keep Subfolders", "1", "1", "0", "0"}}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.page); });

} // namespace
} // namespace zd
