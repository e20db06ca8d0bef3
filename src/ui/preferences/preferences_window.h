#pragma once

#include "settings/settings.h"
#include "ui/preferences/preferences_seam.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace zd {

class DesktopSeam;
class PreferencesBinder;

// The nine-page preferences window. It edits a copy of `settings`; exec()
// returns Accepted when the settings were written back and saved (OK, or a
// confirmed Defaults), Rejected when they were left as they were (Cancel,
// the close box), apart from palette colours and fonts added through the
// "..." buttons, which join `settings` at once.
class PreferencesWindow : public QDialog {
    Q_OBJECT
public:
    enum Page {
        GeneralPage,
        InterfacePage,
        InputPage,
        OutputPage,
        TransformPage,
        AdjustmentPage,
        FramePage,
        WatermarkPage,
        AdvancedPage,
        PageCount
    };

    // `page` -1 opens the remembered page: 0 until a page is asked for, that
    // page from then on (the output-format options command asks for
    // OutputPage) until ForgetPreferencesPage().
    PreferencesWindow(Settings& settings, DesktopSeam& seam, QWidget* parent, int page = -1,
                      PreferencesSeam& choosers = SystemPreferencesSeam());
    ~PreferencesWindow() override;

    // After Accepted: the theme must be reloaded with all its pictures
    // (which covers a new toolbar size too).
    bool themeChanged() const { return themeChanged_; }
    // After Accepted: only the toolbar size changed; reload the toolbar icons.
    bool iconSizeChanged() const { return iconSizeChanged_; }

    int currentPage() const;
    void showPage(int page);

    // The conversion settings as the controls stand now, before OK: what a
    // conversion would use if the window were closed with OK.
    ConversionSettings editedSettings();

    // OK: every control into the copy, the copy into the settings, saved.
    void accept() override;
    // Defaults: asks, then resets and saves the settings and closes.
    void restoreDefaults();

signals:
    // A moment after any control changed, with editedSettings(), so that a
    // preview can show them before OK. Nothing is sent for Cancel: the
    // settings the window was opened on stand as they were.
    void settingsEdited(const zd::ConversionSettings& settings);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitTallestPage();
    void apply();
    // Every control into the copy, and what follows from them.
    void storeControls();
    // Any change of a control on the pages starts editTimer_.
    void watchControls();

    Settings& settings_;
    Settings copy_;
    DesktopSeam& seam_;
    std::unique_ptr<PreferencesBinder> binder_;
    QListWidget* pageList_ = nullptr;
    QLabel* header_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    bool themeChanged_ = false;
    bool iconSizeChanged_ = false;
    bool centred_ = false;
    QTimer* editTimer_ = nullptr;
};

// The New command starts the page memory afresh: the next window opened
// without a page shows the General page.
void ForgetPreferencesPage();

} // namespace zd
