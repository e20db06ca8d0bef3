#pragma once

#include <QLabel>
#include <QString>

namespace zd {

// A one-line label that, when narrower than its text, shows the start of it
// with an ellipsis and the whole text as its tooltip, instead of cutting
// letters off under whatever stands beside it (the status line next to the
// file count, at large fonts).
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitting();

    QString full_;
};

} // namespace zd
