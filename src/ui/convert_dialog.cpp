#include "ui/convert_dialog.h"

#include "engine/conversion_run.h"
#include "inputs/input_list.h"
#include "platform/path_words.h"
#include "strings/string_table.h"
#include "ui/desktop_seam.h"
#include "ui/ui_text.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zd {

namespace {

constexpr int kLabelWidth = 280;

} // namespace

ConvertDialog::ConvertDialog(QWidget* parent, DesktopSeam& seam, const ConversionJob& job,
                             const InputList& list, NameCounters& counters)
    : QDialog(parent), seam_(seam), job_(job), list_(list), counters_(counters),
      label_(new QLabel(this)), bar_(new QProgressBar(this)), ok_(new QPushButton(this)),
      details_(new QPushButton(this)) {
    outcome_.total = static_cast<int>(list.size());
    setWindowTitle(UiText("Dialog", "Convert Progress"));
    setModal(true);
    // A fixed-size window: a title and a close button, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(300, 110);
    label_->setObjectName(QStringLiteral("currentFile"));
    label_->setGeometry(10, 13, kLabelWidth, 20);
    bar_->setObjectName(QStringLiteral("convertBar"));
    bar_->setGeometry(10, 40, kLabelWidth, 20);
    bar_->setRange(0, outcome_.total + 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(windowTitle());
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setText(UiText("Dialog", "OK"));
    ok_->setGeometry(110, 75, 80, 25);
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Which files failed and why: only there after a run with failures.
    details_->setObjectName(QStringLiteral("failures"));
    details_->setText(UiText("Dialog", "Failed Files"));
    details_->setAccessibleName(UiText("Dialog", "Failed Files Title"));
    details_->setGeometry(200, 75, 90, 25);
    details_->hide();
    connect(details_, &QPushButton::clicked, this, &ConvertDialog::showFailures);
    characterWidth_ = AverageCharacterWidth(label_->font());
}

double ConvertDialog::AverageCharacterWidth(const QFont& font) {
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
    return width > 0 ? width : 7;
}

ConvertOutcome ConvertDialog::run() {
    background_.start({[this] {
                           RunConversion(job_, list_, progress_, counters_, &failures_,
                                         DefaultWorkerCount());
                       },
                       [this] { tick(); }, [this] { showEnd(); }});
    exec();
    return outcome_;
}

QString ConvertDialog::progressTitle(const QString& head, int processed) const {
    return head + QLatin1Char(' ') +
           ToQString(Substitute(T("Msg", "Progress"), std::to_string(processed),
                                std::to_string(outcome_.total)));
}

void ConvertDialog::tick() {
    const auto [processed, item] = progress_.readProcessedItem();
    if (processed <= shown_) {
        return;
    }
    shown_ = processed;
    setWindowTitle(progressTitle(UiText("Dialog", "Convert Progress"), processed));
    std::string text = item;
    if (kLabelWidth < characterWidth_ * static_cast<double>(text.size())) {
        text = ShortenPath(text, static_cast<int>(kLabelWidth / characterWidth_));
    }
    label_->setText(ToQString(text));
    bar_->setValue(processed);
}

void ConvertDialog::showEnd() {
    outcome_.processed = progress_.readProcessed();
    outcome_.converted = progress_.readDone();
    outcome_.failures = std::move(failures_.all);
    if (outcome_.stopped) {
        setWindowTitle(
            progressTitle(UiText("Msg", "Conversion is not complete"), outcome_.processed));
        label_->setText(UiText("Msg", "Conversion is not complete"));
    } else {
        setWindowTitle(progressTitle(UiText("Msg", "Conversion complete"), outcome_.processed));
        label_->setText(
            ToQString(Substitute(T("Msg", "Files converted"), std::to_string(outcome_.converted),
                                 std::to_string(outcome_.total))));
        bar_->setValue(outcome_.total + 1);
    }
    details_->setVisible(!outcome_.failures.empty());
    ok_->setEnabled(true);
    ok_->setFocus();
}

void ConvertDialog::askToStop() {
    // The workers start no new file while the question is open; the files in
    // hand finish either way.
    if (background_.askToStop([this] {
            return seam_.askYesNo(this, UiText("Msg", "Warning"),
                                  UiText("Msg", "Ask break conversion"));
        })) {
        outcome_.stopped = true;
    }
}

void ConvertDialog::showFailures() {
    QString text;
    for (const FileOutcome& failure : outcome_.failures) {
        text += ToQString(failure.inputPath) + QStringLiteral(": ") + ToQString(failure.reason()) +
                QLatin1Char('\n');
    }
    seam_.showMessage(this, DesktopSeam::Kind::Information, details_->accessibleName(), text);
}

void ConvertDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void ConvertDialog::reject() {
    if (background_.ended()) {
        accept();
    } else {
        askToStop();
    }
}

} // namespace zd
