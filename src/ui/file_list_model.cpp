#include "ui/file_list_model.h"

#include "ui/common/ui_text.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

namespace zd {

namespace {

// As large as the warning sign, and nothing on it.
QIcon BlankIcon() {
    static const QIcon blank = [] {
        QPixmap empty(QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize),
                      QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize));
        empty.fill(Qt::transparent);
        return QIcon(empty);
    }();
    return blank;
}

} // namespace

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::string& path = rows_[static_cast<size_t>(index.row())];
    const auto failed = failures_.find(path);
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(path);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // The whole path: the row cuts long ones in the middle. A file the
        // last run could not convert says why under it. A screen reader
        // reads the same.
        return failed == failures_.end() ? ToQString(path)
                                         : ToQString(path + "\n" + failed->second);
    case Qt::DecorationRole:
        // While any row is marked, every row has a picture's room, so that
        // the paths start in one column.
        if (failed != failures_.end()) {
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        if (!failures_.empty()) {
            return BlankIcon();
        }
        return {};
    default:
        return {};
    }
}

const std::string* FileListModel::failureReason(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    const auto failed = failures_.find(path(row));
    return failed == failures_.end() ? nullptr : &failed->second;
}

void FileListModel::markFailures(std::unordered_map<std::string, std::string> reasons) {
    if (failures_.empty() && reasons.empty()) {
        return;
    }
    failures_ = std::move(reasons);
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1),
                         {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return UiText("General", "Filename");
    }
    return {};
}

void FileListModel::queuePath(const std::string& path) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(path);
}

size_t FileListModel::appendQueued(std::string* first) {
    std::vector<std::string> taken;
    {
        std::lock_guard lock(queueMutex_);
        taken.swap(queue_);
    }
    if (taken.empty()) {
        return 0;
    }
    if (first) {
        *first = taken.front();
    }
    const int at = rowCount();
    beginInsertRows({}, at, at + static_cast<int>(taken.size()) - 1);
    rows_.reserve(rows_.size() + taken.size());
    for (std::string& path : taken) {
        rows_.push_back(std::move(path));
    }
    endInsertRows();
    return taken.size();
}

void FileListModel::clear() {
    beginResetModel();
    rows_.clear();
    failures_.clear();
    endResetModel();
}

void FileListModel::removeRowsAt(const std::vector<int>& sortedRows) {
    if (sortedRows.empty()) {
        return;
    }
    const bool contiguous =
        sortedRows.back() - sortedRows.front() + 1 == static_cast<int>(sortedRows.size());
    if (contiguous) {
        beginRemoveRows({}, sortedRows.front(), sortedRows.back());
        rows_.erase(rows_.begin() + sortedRows.front(), rows_.begin() + sortedRows.back() + 1);
        endRemoveRows();
        return;
    }
    // Scattered rows go in one pass: removing them one by one would move the
    // tail of a long list once per row.
    beginResetModel();
    std::vector<std::string> kept;
    kept.reserve(rows_.size() - sortedRows.size());
    size_t next = 0;
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (next < sortedRows.size() && static_cast<size_t>(sortedRows[next]) == row) {
            ++next;
        } else {
            kept.push_back(std::move(rows_[row]));
        }
    }
    rows_.swap(kept);
    endResetModel();
}

} // namespace zd
