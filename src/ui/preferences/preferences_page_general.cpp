/*
 * Holds the PageLayout helper that the page builders share, and builds the General and Interface
 * pages. A PageLayout makes a new parentless page with a vertical layout. Each section() call adds
 * a section and points the binder's next rows into it, and finish() adds trailing stretch and
 * hands the page back to the caller.
 */
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_pages.h"
#include "ui/preferences/preferences_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zd {

PageLayout::PageLayout(PreferencesBinder& binder, const char* name)
    : binder_(binder), page_(new QWidget), layout_(new QVBoxLayout(page_)) {
    page_->setObjectName(QString::fromLatin1(name));
    layout_->setContentsMargins(10, 10, 10, 10);
    layout_->setSpacing(6);
}

QWidget* PageLayout::section() {
    auto* section = new QWidget(page_);
    layout_->addWidget(section);
    binder_.beginForm(section);
    // The cast relies on beginForm having given the section a grid layout. Margins are zeroed so
    // that only the page's 10-pixel margins frame the section.
    static_cast<QGridLayout*>(section->layout())->setContentsMargins(0, 0, 0, 0);
    return section;
}

QWidget* PageLayout::finish() {
    // The stretch takes the spare height, so the sections stay packed at the top.
    layout_->addStretch(1);
    return page_;
}

QWidget* BuildGeneralPage(PreferencesBinder& binder) {
    PageLayout page(binder, "General");
    InterfaceSettings& ui = binder.copy().interface;
    page.section();
    // One language only; its name is not translated, and OK stores "en".
    auto* language = new QComboBox(binder.window());
    language->setObjectName(binder.nameOf(ui.language));
    language->addItem(QStringLiteral("English"));
    binder.addRow(binder.labelOf(ui.language), language);
    binder.comboRow(ui.updateRange);
    binder.checkRow(ui.saveWindowPosition);
    return page.finish();
}

QWidget* BuildInterfacePage(PreferencesBinder& binder, const ThemeTable& themes) {
    PageLayout page(binder, "Interface");
    page.section();
    auto* theme = new QComboBox(binder.window());
    theme->setObjectName(binder.nameOf(binder.copy().interface.uiTheme));
    std::string& stored = binder.copy().interface.uiTheme;
    for (const ThemeEntry& entry : themes) {
        theme->addItem(prefs::ToQ(entry.displayName), prefs::ToQ(entry.fileName));
        // If several entries share the stored file name, the last of them stays selected.
        if (entry.fileName == stored) {
            theme->setCurrentIndex(theme->count() - 1);
        }
    }
    if (themes.empty()) {
        // Nothing to choose from: the stored name stays as it is.
        theme->addItem(prefs::Text("None"));
    } else if (std::none_of(themes.begin(), themes.end(),
                            [&](const ThemeEntry& e) { return e.fileName == stored; })) {
        // Needed because the first addItem already selected index 0. With no match, nothing is
        // selected, currentData is empty, and the store handler keeps the stored name.
        theme->setCurrentIndex(-1);
    }
    binder.onStore([theme, &stored] {
        const QString name = theme->currentData().toString();
        if (!name.isEmpty()) {
            stored = prefs::ToStd(name);
        }
    });
    binder.addRow(binder.labelOf(stored), theme);
    binder.comboRow(binder.copy().interface.uiSize);
    return page.finish();
}

} // namespace zd
