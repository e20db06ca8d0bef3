#pragma once

#include <QAbstractListModel>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zd {

// The rows of the file list: the input list's paths in the order they were
// added. The rows are the window's own copy, because a folder scan or a list
// import writes the InputList on its thread while the view paints: that
// thread only queues each added path (queuePath), and the window thread turns
// the queue into rows (appendQueued) on its timer, never reading the list
// while the thread writes it.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Any thread.
    void queuePath(const std::string& path);
    // Window thread: the queued paths become rows at the end. Returns how
    // many; `first` receives the first of them.
    size_t appendQueued(std::string* first = nullptr);

    const std::string& path(int row) const { return rows_[static_cast<size_t>(row)]; }
    const std::vector<std::string>& paths() const { return rows_; }

    // The files the last run could not convert, path to reason: marked with
    // a warning sign and their reason under the path. An empty map takes the
    // marks away.
    void markFailures(std::unordered_map<std::string, std::string> reasons);
    // Why the last run could not convert the row's file; null when it did.
    const std::string* failureReason(int row) const;

    void clear();
    // Removes the rows of `sortedRows` (ascending, no repeats).
    void removeRowsAt(const std::vector<int>& sortedRows);

private:
    std::vector<std::string> rows_;
    std::unordered_map<std::string, std::string> failures_;
    std::mutex queueMutex_;
    std::vector<std::string> queue_;
};

} // namespace zd
