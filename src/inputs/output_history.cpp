#include "inputs/output_history.h"

#include "platform/text.h"
#include "settings/conversion_settings.h"
#include "settings/interface_settings.h"

namespace zd {

std::vector<std::string> OutputFolderEntries() {
    std::vector<std::string> entries;
    const std::string& history = interfaceSettings.recentOutFolders;
    if (history.empty()) {
        return entries;
    }
    size_t start = 0;
    for (;;) {
        size_t tab = history.find('\t', start);
        entries.emplace_back(TrimBlanks(std::string_view(history).substr(
            start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) {
            return entries;
        }
        start = tab + 1;
    }
}

bool AddOutputFolder(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    const int limit = settings.advanced.outFoldersNumber;
    std::string history = folder;
    int count = 1;
    const std::string key = ToUpperAscii(folder);
    for (const std::string& entry : OutputFolderEntries()) {
        if (count >= limit) {
            break;
        }
        if (entry.empty() || ToUpperAscii(entry) == key) {
            continue;
        }
        history += "\t" + entry;
        ++count;
    }
    interfaceSettings.recentOutFolders = history;
    return true;
}

} // namespace zd
