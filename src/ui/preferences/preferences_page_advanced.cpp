#include "settings/setting_codes.h"
#include "ui/preferences/preferences_binder.h"
#include "ui/preferences/preferences_controls.h"
#include "ui/preferences/preferences_pages.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QTimeZone>

#include <cstdint>

namespace zd {

QWidget* BuildAdvancedPage(PreferencesBinder& binder) {
    PageLayout page(binder, "Advanced");
    AdvancedSettings& av = binder.copy().conversion.advanced;
    page.section();
    binder.textRow(av.filenameMask, true);
    QComboBox* timestamp = binder.comboRow(av.fileTimestamp).control;

    // The stored seconds count local wall-clock time as if it were UTC, so the
    // field shows them in UTC and no time zone shifts them.
    int32_t& stored = av.customTimestamp;
    auto* when = new QDateTimeEdit(binder.window());
    when->setObjectName(binder.nameOf(stored));
    when->setTimeSpec(Qt::UTC);
    when->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    when->setCalendarPopup(true);
    when->setDateTimeRange(QDateTime::fromSecsSinceEpoch(INT32_MIN, Qt::UTC),
                           QDateTime::fromSecsSinceEpoch(INT32_MAX, Qt::UTC));
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(stored, Qt::UTC);
    when->setDateTime(shown);
    // Edited to the minute: an untouched field keeps the stored seconds.
    binder.onStore([when, shown, &stored] {
        if (when->dateTime() != shown) {
            stored = static_cast<int32_t>(when->dateTime().toSecsSinceEpoch());
        }
    });
    FormRow custom = binder.addRow(binder.labelOf(stored), when);
    binder.addRule(
        [timestamp, custom] { custom.setEnabled(SelectedCode(timestamp) == kCustomTime); });
    QObject::connect(timestamp, &QComboBox::currentIndexChanged, timestamp,
                     [&binder] { binder.applyRules(); });

    binder.comboRow(av.outFoldersHistory);
    binder.sliderRow(av.outFoldersNumber);
    binder.checkRow(av.keepSubfolders);
    return page.finish();
}

} // namespace zd
