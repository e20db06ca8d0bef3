/*
 * Assembles the preferences dialog: a page list, a header, and a stack of scrollable pages built
 * over a PreferencesBinder that edits a copy of the settings. The constructor builds the pages,
 * runs the binder's enabling rules, then wires every control to a debounce timer that emits
 * settingsEdited with the controls stored into the copy. After layout it aligns label columns
 * across pages and grows the fixed 600x350 size to fit the tallest page. OK stores the copy into
 * the settings and saves them; Defaults resets the original settings directly. The page last shown
 * is kept in a file-level variable shared by every window.
 */
#include "ui/preferences/preferences_window.h"

#include "settings/settings_file.h"
#include "ui/common/button_mnemonics.h"
#include "ui/common/desktop_seam.h"
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_pages.h"
#include "ui/preferences/preferences_text.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include <array>

namespace zd {

namespace {

// Shared by every window in the process; the constructor overwrites it whenever a valid page is
// asked for.
int rememberedPage = PreferencesWindow::GeneralPage;

// The order matches the Page enum and the builders in the constructor, so the index of a key is
// its page number and its stack index.
constexpr std::array<const char*, PreferencesWindow::PageCount> kPageKeys = {
    "General",    "Interface", "Input",     "Output",  "Transform",
    "Adjustment", "Frame",     "Watermark", "Advanced"};

// Wraps a page so that it scrolls vertically only; the area is named "scroll:" followed by the
// page's own object name.
QWidget* Scrollable(QWidget* page) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scroll:") + page->objectName());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls, not the area
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    return scroll;
}

// One label column across all pages: the controls start at the same place
// whichever page is shown.
void AlignLabelColumns(const QStackedWidget& pages) {
    // findChildren searches recursively, so grids nested inside sections and panels are collected
    // too.
    QList<QGridLayout*> grids;
    for (int i = 0; i < pages.count(); ++i) {
        grids += pages.widget(i)->findChildren<QGridLayout*>();
    }
    int widest = 0;
    for (const QGridLayout* grid : grids) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Only column 0 is measured; rows with nothing, or only a layout, in that column are
            // skipped.
            if (QLayoutItem* item = grid->itemAtPosition(row, 0); item && item->widget()) {
                widest = std::max(widest, item->widget()->sizeHint().width());
            }
        }
    }
    for (QGridLayout* grid : grids) {
        // Every grid gets the widest width as its first column's minimum. For example, labels of
        // 80 and 120 pixels on different pages both put their controls at 120.
        grid->setColumnMinimumWidth(0, widest);
    }
}

// The size a page needs in its tallest state: the sections every state
// shows, and the tallest of the panels that a choice shows one at a time.
QSize PageNeeds(const QScrollArea& scroll) {
    const QWidget* page = scroll.widget();
    const auto* layout = qobject_cast<const QBoxLayout*>(page->layout());
    // A page whose layout is not a box layout falls back to its own size hint.
    if (!layout) {
        return page->sizeHint();
    }
    const QMargins margins = layout->contentsMargins();
    int height = margins.top() + margins.bottom();
    int width = 0;
    int panel = 0;
    int sections = 0;
    for (int i = 0; i < layout->count(); ++i) {
        const QWidget* section = layout->itemAt(i)->widget();
        if (!section) {
            continue;
        }
        // The width is that of the widest section. Heights add up, except for sections named
        // "panel:", which only compete for the tallest.
        const QSize wants = section->layout() ? section->layout()->sizeHint() : section->sizeHint();
        width = std::max(width, wants.width());
        if (section->objectName().startsWith(QLatin1String("panel:"))) {
            panel = std::max(panel, wants.height());
        } else {
            height += wants.height();
            ++sections;
        }
    }
    // All panels together add one section. For example, take sections of 40 and 60, panels of 200
    // and 300, margins of 9 top and bottom, and spacing 6. The height is then 18 + 40 + 60 + 300 +
    // 2 * 6 = 430.
    if (panel > 0) {
        height += panel;
        ++sections;
    }
    // Spacing counts only between sections, and a negative spacing counts as 0.
    height += std::max(0, sections - 1) * std::max(0, layout->spacing());
    return {width + margins.left() + margins.right(), height};
}

} // namespace

void ForgetPreferencesPage() {
    rememberedPage = PreferencesWindow::GeneralPage;
}

PreferencesWindow::PreferencesWindow(Settings& settings, DesktopSeam& seam, QWidget* parent,
                                     int page, PreferencesSeam& choosers)
    : QDialog(parent), settings_(settings), copy_(settings), seam_(seam) {
    setObjectName(QStringLiteral("preferencesWindow"));
    setWindowTitle(prefs::Text("Title"));
    // A fixed-size dialog: a title, a close box, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // This is the starting size; fitTallestPage replaces it once the pages and layout exist.
    setFixedSize(600, 350);
    // The binder gets both the copy and the original, because palette and font entries are added
    // to the original at once.
    binder_ = std::make_unique<PreferencesBinder>(copy_, settings_, seam, choosers, this);

    pageList_ = new QListWidget(this);
    pageList_->setObjectName(QStringLiteral("pageList"));
    pageList_->setAccessibleName(prefs::Text("Title"));
    int listWidth = 0;
    for (const char* key : kPageKeys) {
        pageList_->addItem(prefs::Text(key));
        listWidth =
            std::max(listWidth, pageList_->fontMetrics().horizontalAdvance(prefs::Text(key)));
    }
    // The list is as wide as its longest page name plus 40 pixels.
    pageList_->setFixedWidth(listWidth + 40);

    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("pageHeader"));
    QFont headerFont = QApplication::font();
    headerFont.setPointSize(10);
    headerFont.setBold(true);
    header_->setFont(headerFont);
    // Auto-fill makes the label paint its white Window colour behind the header text.
    header_->setAutoFillBackground(true);
    QPalette white = header_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header_->setPalette(white);
    header_->setFrameShape(QFrame::StyledPanel);
    header_->setContentsMargins(8, 6, 8, 6);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    // Themes are scanned once here and handed only to the Interface page builder.
    const ThemeTable themes = ScanThemes();
    // The builders run in the order of kPageKeys and the Page enum, so the stack index equals the
    // page number. All builders share one binder, which collects the rules and storers of every
    // page.
    for (QWidget* built :
         {BuildGeneralPage(*binder_), BuildInterfacePage(*binder_, themes),
          BuildInputPage(*binder_), BuildOutputPage(*binder_), BuildTransformPage(*binder_),
          BuildAdjustmentPage(*binder_), BuildFramePage(*binder_), BuildWatermarkPage(*binder_),
          BuildAdvancedPage(*binder_)}) {
        pages_->addWidget(Scrollable(built));
    }
    // This runs after every page exists, so each recorded rule sets its rows' enabled or visible
    // state from the values loaded into the copy.
    binder_->applyRules();
    // This must follow the page building: it finds controls with findChildren on pages_, so a
    // control created later would not be watched.
    watchControls();

    auto* defaults = new QPushButton(prefs::Text("Dialog", "Defaults"), this);
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    auto* ok = new QPushButton(prefs::Text("Dialog", "OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(prefs::Text("Dialog", "Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(defaults, &QPushButton::clicked, this, &PreferencesWindow::restoreDefaults);
    connect(ok, &QPushButton::clicked, this, &PreferencesWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &PreferencesWindow::reject);
    GiveButtonsMnemonics({defaults, ok, cancel});

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(header_);
    right->addWidget(pages_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(pageList_);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // This is connected before setCurrentRow so that choosing a row switches the stack. showPage
    // is also called directly, which covers a row that was already current and so fires no signal.
    connect(pageList_, &QListWidget::currentRowChanged, this, &PreferencesWindow::showPage);
    // An out-of-range page, such as the default -1, keeps the remembered one.
    if (page >= 0 && page < PageCount) {
        rememberedPage = page;
    }
    pageList_->setCurrentRow(rememberedPage);
    showPage(rememberedPage);
    // Labels are measured once all pages exist, and before fitTallestPage, so the widened label
    // columns are part of the sizes it measures.
    AlignLabelColumns(*pages_);
    fitTallestPage();
    pageList_->setFocus();
}

// 600 x 350 at the usual font; where the tallest page (or a larger font)
// needs more, the window grows so that no page scrolls, as far as the
// screen allows.
void PreferencesWindow::fitTallestPage() {
    // Activating the layout first gives pages_ its real size within 600x350, and the growth is
    // measured against that size.
    layout()->activate();
    QSize needs;
    for (int i = 0; i < pages_->count(); ++i) {
        if (const auto* scroll = qobject_cast<const QScrollArea*>(pages_->widget(i))) {
            needs = needs.expandedTo(PageNeeds(*scroll));
        }
    }
    const QSize area = pages_->size();
    // The window grows by what the neediest page lacks. For example, pages_ at 430x290 and a need
    // of 430x330 give 600x390.
    QSize size(600 + std::max(0, needs.width() - area.width()),
               350 + std::max(0, needs.height() - area.height()));
    // The parent's screen is used when there is a parent, since showEvent centres the dialog over
    // the parent.
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    if (shown) {
        // Room for the title bar and the frame the window manager adds.
        const QSize room = shown->availableGeometry().size() - QSize(16, 48);
        // The size is bounded by the screen room, then raised back to 600x350, so on a screen
        // smaller than that the minimum wins.
        size = size.boundedTo(room).expandedTo(QSize(600, 350));
    }
    setFixedSize(size);
}

// binder_ is a member and is destroyed right after this body, while QObject children would only go
// later in the base destructor. Deleting pages_ here puts its controls and their connections
// before the binder.
PreferencesWindow::~PreferencesWindow() {
    // The pages' connections call the binder: they go before it does.
    delete pages_;
}

int PreferencesWindow::currentPage() const {
    return pages_->currentIndex();
}

void PreferencesWindow::showPage(int page) {
    // Out-of-range pages are ignored, leaving the header and stack as they were.
    if (page < 0 || page >= PageCount) {
        return;
    }
    header_->setText(prefs::Text(kPageKeys[static_cast<size_t>(page)]));
    pages_->setCurrentIndex(page);
    // When called from the list's signal the row already matches and nothing is set again. When
    // called by code, the list is moved to match the stack.
    if (pageList_->currentRow() != page) {
        pageList_->setCurrentRow(page);
    }
}

void PreferencesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is centred over the parent's top-level window on the first show only; later shows
    // keep wherever it was moved.
    if (!centred_ && parentWidget()) {
        centred_ = true;
        QRect frame = frameGeometry();
        frame.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    // Focus goes to the page list on every show, not only the first.
    pageList_->setFocus();
}

void PreferencesWindow::watchControls() {
    // The pages are built from tables that change; every kind of control
    // they use is watched here, so that a new row needs nothing of its own.
    // A burst of changes (typing a number) is sent once.
    editTimer_ = new QTimer(this);
    // The timer is single-shot and restarted by every change, so changes less than 120 ms apart
    // give one emit, 120 ms after the last.
    editTimer_->setSingleShot(true);
    editTimer_->setInterval(120);
    // The timer belongs to the window, so a pending emit is dropped with the window.
    connect(editTimer_, &QTimer::timeout, this, [this] { emit settingsEdited(editedSettings()); });
    auto edited = [this] { editTimer_->start(); };
    for (auto* button : pages_->findChildren<QAbstractButton*>()) {
        // Only checkable buttons carry a value; plain push buttons are not watched.
        if (button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, edited);
        }
    }
    for (auto* combo : pages_->findChildren<QComboBox*>()) {
        connect(combo, &QComboBox::currentIndexChanged, this, edited);
        // editTextChanged covers editable drop-downs, whose typed text does not change the current
        // index.
        connect(combo, &QComboBox::editTextChanged, this, edited);
    }
    for (auto* line : pages_->findChildren<QLineEdit*>()) {
        connect(line, &QLineEdit::textChanged, this, edited);
    }
    for (auto* spin : pages_->findChildren<QSpinBox*>()) {
        connect(spin, &QSpinBox::valueChanged, this, edited);
    }
    for (auto* spin : pages_->findChildren<QDoubleSpinBox*>()) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, edited);
    }
    for (auto* slider : pages_->findChildren<QAbstractSlider*>()) {
        connect(slider, &QAbstractSlider::valueChanged, this, edited);
    }
}

void PreferencesWindow::storeControls() {
    // The binder writes every bound control, and runs every onStore storer, into copy_.
    binder_->store();
    // The language is set to "en" on every store, whatever the copy held.
    copy_.interface.language = "en";

    AdjustmentSettings& adjustment = copy_.conversion.adjustment;
    // Colour correction is on exactly when some adjustment is not neutral. Brightness 0, contrast
    // 0, gamma 1.0 and no invert turn it off; gamma 1.2 alone turns it on.
    adjustment.doImageColorCorrection = adjustment.imageBrightness != 0 ||
                                        adjustment.imageContrast != 0 ||
                                        adjustment.imageGamma != 1.0f || adjustment.imageInvert;
}

ConversionSettings PreferencesWindow::editedSettings() {
    // The copy is only ever written back on OK, which stores the controls
    // again; storing them into it now changes nothing the user keeps.
    storeControls();
    // The settings are returned by value, so each listener gets a snapshot that later edits leave
    // alone.
    return copy_.conversion;
}

void PreferencesWindow::apply() {
    storeControls();

    // The flags compare the copy with the settings as opened. A theme change takes precedence:
    // when theme and size both changed, only themeChanged_ is set.
    themeChanged_ = copy_.interface.uiTheme != settings_.interface.uiTheme;
    iconSizeChanged_ = !themeChanged_ && copy_.interface.uiSize != settings_.interface.uiSize;
    // The whole copy replaces the settings, including palette and font entries that were added to
    // both at once.
    settings_ = copy_;
    SaveSettings(settings_); // an unwritable file loses the changes silently at the next start
}

void PreferencesWindow::accept() {
    apply();
    QDialog::accept();
}

void PreferencesWindow::restoreDefaults() {
    // Declining leaves the window open, with the copy and the settings unchanged.
    if (!seam_.askYesNo(this, prefs::Text("Msg", "Reset to Defaults"),
                        prefs::Text("Msg", "Ask reset to defaults"))) {
        return;
    }
    // Compared with what the main window shows, which is the settings as
    // opened, not choices made in this window and never applied.
    const ResetOutcome outcome = ResetToDefaults(settings_);
    // Neither the copy nor the controls are touched here; the outcome alone tells the caller what
    // to reload.
    themeChanged_ = outcome.themeChanged;
    iconSizeChanged_ = !themeChanged_ && outcome.iconSizeChanged;
    // QDialog::accept is called directly, skipping this class's accept. Otherwise apply() would
    // overwrite the reset with the copy and save it.
    QDialog::accept();
}

} // namespace zd
