#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zd {

class ThemeImages;

// The window behind File > Add Input Files: two large buttons, one for files
// and one for a folder. It only reports the choice; the main window hides it
// and runs the chosen command.
class AddChooser : public QDialog {
    Q_OBJECT

public:
    enum class Choice { None, Files, Folder };

    AddChooser(const ThemeImages& images, QWidget* parent);

    Choice choice() const { return choice_; }
    QPushButton* filesButton() const { return filesButton_; }
    QPushButton* folderButton() const { return folderButton_; }

private:
    QPushButton* addButton(const ThemeImages& images, const char* image, const char* captionKey,
                           Choice choice, QLabel*& caption);
    void placeControls(QLabel* filesCaption, QLabel* folderCaption);

    Choice choice_ = Choice::None;
    QPushButton* filesButton_;
    QPushButton* folderButton_;
};

} // namespace zd
