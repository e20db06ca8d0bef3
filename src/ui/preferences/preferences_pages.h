#pragma once

// The nine pages of the preferences window. Each builder makes its page's
// controls, filled from the binder's copy of the settings, and registers how
// they are stored and which enabling rules they carry.

#include "ui/themes/theme_images.h"

class QVBoxLayout;
class QWidget;

namespace zd {

class PreferencesBinder;

QWidget* BuildGeneralPage(PreferencesBinder& binder);
QWidget* BuildInterfacePage(PreferencesBinder& binder, const ThemeTable& themes);
QWidget* BuildInputPage(PreferencesBinder& binder);
QWidget* BuildOutputPage(PreferencesBinder& binder);
QWidget* BuildTransformPage(PreferencesBinder& binder);
QWidget* BuildAdjustmentPage(PreferencesBinder& binder);
QWidget* BuildFramePage(PreferencesBinder& binder);
QWidget* BuildWatermarkPage(PreferencesBinder& binder);
QWidget* BuildAdvancedPage(PreferencesBinder& binder);

// A page whose sections stack from the top; `section` adds one and makes
// the binder put the next rows into it.
class PageLayout {
public:
    PageLayout(PreferencesBinder& binder, const char* name);
    QWidget* section();
    // Ends the page: rows of all sections line up, space goes below.
    QWidget* finish();
    QWidget* page() const { return page_; }

private:
    PreferencesBinder& binder_;
    QWidget* page_;
    QVBoxLayout* layout_;
};

} // namespace zd
