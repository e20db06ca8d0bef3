/*
 * Bridges string-table texts and UTF-8 paths to Qt strings. It also adds Alt mnemonics to button
 * and menu texts, and turns pipe-separated filter strings into the filter form the Qt choosers
 * take.
 */
#include "ui/common/ui_text.h"

#include "strings/string_table.h"

#include <QStringList>

namespace zd {

QString UiText(std::string_view section, std::string_view key) {
    QString text = ToQString(T(section, key));
    // Table texts carry CR LF line ends; Qt wants a bare LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString WithMnemonic(const QString& text, QString& taken) {
    // Only the part before a tab may get the mark, so a shortcut such as "Ctrl+N" is never marked.
    const qsizetype end =
        text.contains(QLatin1Char('\t')) ? text.indexOf(QLatin1Char('\t')) : text.size();
    for (qsizetype at = 0; at < end; ++at) {
        // Letters are compared in lower case, so "Save" and "save" contend for the same s.
        const QChar letter = text[at].toLower();
        if (letter.isLetterOrNumber() && !taken.contains(letter)) {
            taken += letter;
            // For example, "Copy" with taken "c" gives "C&opy", and taken becomes "co".
            return text.left(at) + QLatin1Char('&') + text.mid(at);
        }
    }
    return text;
}

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(const QString& text) {
    return text.toUtf8().toStdString();
}

QString ChooserFilter(const std::string& pipeFilter) {
    QStringList fields = ToQString(pipeFilter).split(QLatin1Char('|'));
    QStringList choices;
    // Fields are read in label and pattern pairs; the empty field after a trailing "|" is left
    // over and dropped. For example, "Text|*.txt|" splits into three fields, which make one
    // choice.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QString label = fields[i];
        QStringList patterns = fields[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        const QString shown = QStringLiteral("(") + fields[i + 1] + QStringLiteral(")");
        // A label "Text (*.txt)" loses its bracket, then gets it back with the converted,
        // space-separated patterns.
        if (label.endsWith(shown)) {
            label.chop(shown.size());
            label = label.trimmed();
        }
        choices << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QStringLiteral(")");
    }
    return choices.join(QStringLiteral(";;"));
}

} // namespace zd
