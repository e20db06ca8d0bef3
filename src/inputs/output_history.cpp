/*
 * Keeps the output-folder history as one TAB-separated settings string: OutputFolderEntries splits
 * it and AddOutputFolder rebuilds it with the new folder first.
 */
#include "inputs/output_history.h"

#include "platform/text.h"

namespace zd {

std::vector<std::string> OutputFolderEntries(const InterfaceSettings& interface) {
    std::vector<std::string> entries;
    const std::string& history = interface.recentOutFolders;
    // An empty string yields no entries, not one empty entry.
    if (history.empty()) {
        return entries;
    }
    size_t start = 0;
    for (;;) {
        size_t tab = history.find('\t', start);
        // E.g. "a\t\tb " gives "a", "" and "b".
        entries.emplace_back(TrimBlanks(std::string_view(history).substr(
            start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) {
            return entries;
        }
        start = tab + 1;
    }
}

bool AddOutputFolder(Settings& records, const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    const int limit = records.conversion.advanced.outFoldersNumber;
    std::string history = folder;
    // The new folder counts as the first entry; the limit is tested before each older one, so a
    // limit of 1 or less keeps only the new folder.
    int count = 1;
    const std::string key = ToUpperAscii(folder);
    for (const std::string& entry : OutputFolderEntries(records.interface)) {
        if (count >= limit) {
            break;
        }
        // Empty entries are dropped while rebuilding, and the folder's older spelling in other
        // letter case gives way to the new one.
        if (entry.empty() || ToUpperAscii(entry) == key) {
            continue;
        }
        history += "\t" + entry;
        ++count;
    }
    records.interface.recentOutFolders = history;
    return true;
}

} // namespace zd
