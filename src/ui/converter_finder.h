#pragma once

#include <QDialog>

class QLineEdit;

namespace zd {

class DesktopSeam;

// What a Find a File Converter field becomes in the address: lower case,
// the first 12 characters, then only 0-9, A-Z and a-z.
QString ConverterSearchWord(const QString& field);

// The maker's converter search page for a pair of extensions.
QString ConverterSearchAddress(const QString& from, const QString& to);

// The Find a File Converter window: two extensions and Search, which opens
// the maker's search page for the pair.
class ConverterFinder : public QDialog {
    Q_OBJECT

public:
    ConverterFinder(QWidget* parent, DesktopSeam& seam);

    QLineEdit* fromField() const { return from_; }
    QLineEdit* toField() const { return to_; }

private:
    void search();

    DesktopSeam& seam_;
    QLineEdit* from_;
    QLineEdit* to_;
};

} // namespace zd
