#pragma once

#include "engine/conversion_observer.h"
#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"
#include "platform/run_progress.h"
#include "ui/background_run.h"

#include <QDialog>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zd {

class DesktopSeam;
class InputList;

// How a conversion from the window ended.
struct ConvertOutcome {
    bool stopped = false; // the user answered Yes to the stop question
    int processed = 0;    // files started
    int converted = 0;    // files converted (done)
    int total = 0;
    std::vector<FileOutcome> failures; // in list order, with their reasons
};

// The modal window of a conversion: the file in hand, a bar over the files,
// the count in the title, OK once the run has ended. The conversion runs in
// the background (BackgroundRun) with every core; the window polls it every
// 15 ms and never waits on it. Closing the window while files convert holds the
// workers before their next file, asks whether to stop, and lets them go on.
class ConvertDialog : public QDialog {
    Q_OBJECT

public:
    ConvertDialog(QWidget* parent, DesktopSeam& seam, const ConversionJob& job,
                  const InputList& list, NameCounters& counters);

    // Starts the conversion and returns when the window has closed.
    ConvertOutcome run();

    // The average width of a character of the label's font, 7 when it
    // cannot be measured.
    static double AverageCharacterWidth(const QFont& font);

    // A close request: the stop question while files convert, else closing.
    void reject() override;

signals:
    // The run has ended: the window shows its totals and waits for OK.
    void ended(const ConvertOutcome& outcome);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Keeps the failed files for the end of the run (on the conversion
    // thread, read only after it has ended).
    class Failures : public ConversionObserver {
    public:
        void fileFinished(const FileOutcome& outcome) override {
            if (!outcome.converted) {
                all.push_back(outcome);
            }
        }
        std::vector<FileOutcome> all;
    };

    void tick();
    void showEnd();
    void askToStop();
    void showFailures();
    // `failedRow`: room for the count of failed files under the bar.
    void placeControls(bool failedRow);
    QString progressTitle(const QString& head, int processed) const;

    DesktopSeam& seam_;
    const ConversionJob& job_;
    const InputList& list_;
    NameCounters& counters_;
    RunProgress progress_;
    Failures failures_;
    QLabel* label_;
    QLabel* failed_;
    QProgressBar* bar_;
    QPushButton* ok_;
    QPushButton* details_;
    double characterWidth_ = 7;
    int labelWidth_ = 280;
    int shown_ = 0;
    ConvertOutcome outcome_;
    // Last: the run is stopped and waited for before anything it reports to
    // goes away.
    BackgroundRun background_{nullptr, progress_};
};

} // namespace zd
