// The Convert command of the main window: the checks, with their warnings
// and status-bar texts, and the conversion behind its progress window.

#include "engine/job/conversion_job.h"
#include "inputs/input_list.h"
#include "inputs/output_history.h"
#include "platform/path_words.h"
#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/settings_table.h"
#include "strings/string_table.h"
#include "ui/common/desktop_seam.h"
#include "ui/common/ui_text.h"
#include "ui/convert_dialog.h"
#include "ui/file_list_model.h"
#include "ui/main_window.h"

#include <QComboBox>

#include <unordered_map>

namespace zd {

bool MainWindow::warnAbout(const JobProblem& problem) {
    auto warn = [&](const std::string& text) {
        // CR LF in a table text is a line break on the screen.
        seam_.showMessage(this, DesktopSeam::Kind::Warning, UiText("Msg", "Warning"),
                          ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    };
    auto message = [](const char* key, const std::string& subject = {}) {
        return Substitute(T("Msg", key), subject);
    };
    switch (problem.check) {
    case JobCheck::OutputFolder:
        warn(message("Invalid output folder", problem.subject));
        return true;
    case JobCheck::Width:
        warn(message("Invalid width"));
        return true;
    case JobCheck::Height:
        warn(message("Invalid height"));
        return true;
    case JobCheck::WatermarkFont:
        warn(message("Invalid watermark font", problem.subject));
        return false;
    case JobCheck::WatermarkImage:
        warn(problem.subject.empty() ? message("Empty watermark image")
                                     : message("Invalid watermark image", problem.subject));
        return false;
    case JobCheck::ConversionType:
        warn(message("Invalid conversion type"));
        return true;
    default:
        // Settings the preferences keep in range, out of it after a hand
        // edit of the settings file: say which one rather than convert.
        // Only a clamped range's check names its setting here.
        const bool named = problem.check == JobCheck::OutOfRange && problem.setting;
        warn(message("Invalid setting",
                     named ? std::string(problem.setting->group) + "/" + problem.setting->key
                           : problem.subject));
        return true;
    }
}

void MainWindow::convert() {
    std::string folder = std::string(TrimBlanks(ToStdString(outputFolderBox_->currentText())));
    const int format = outputFormatBox_->currentData().toInt();
    const auto formats = ProductOutputFormats();
    const std::string type = format >= 0 && static_cast<size_t>(format) < formats.size()
                                 ? std::string(formats[static_cast<size_t>(format)])
                                 : std::string();
    setStatus(UiText("General", "Preparing"));
    const QString stopped = UiText("Msg", "Conversion is not complete");
    auto refuse = [&](const char* key) {
        setStatus(stopped);
        seam_.showMessage(this, DesktopSeam::Kind::Warning, UiText("Msg", "Warning"),
                          UiText("Msg", key));
    };
    if (list_.empty()) {
        refuse("Empty input files");
        return;
    }
    if (folder.empty()) {
        refuse("Empty output folder");
        return;
    }
    folder = WithTrailingSlash(folder);
    // The job's own checks; it keeps the watermark font loaded for the run
    // and lets it go when it goes.
    PreparedJob prepared = PrepareJob(settings_, {folder, type});
    if (prepared.problem) {
        if (warnAbout(*prepared.problem)) {
            setStatus(stopped);
        }
        return;
    }
    if (AddOutputFolder(records_, folder)) {
        outputFolder_ = folder;
        fillOutputFolderBox();
        outputFolderBox_->setEditText(ToQString(folder));
    }
    setStatus(UiText("General", "Converting"));
    model_->markFailures({});
    ++busy_;
    ConvertDialog dialog(this, seam_, *prepared.job, list_, counters_);
    // The window behind the totals already says how the run ended, and
    // marks the files that failed.
    connect(&dialog, &ConvertDialog::ended, this, [this, stopped](const ConvertOutcome& outcome) {
        std::unordered_map<std::string, std::string> reasons;
        for (const FileOutcome& failed : outcome.failures) {
            reasons.emplace(failed.inputPath, failed.reason());
        }
        model_->markFailures(std::move(reasons));
        setStatus(outcome.stopped ? stopped : UiText("Msg", "Conversion complete"));
    });
    dialog.run();
    --busy_;
}

} // namespace zd
