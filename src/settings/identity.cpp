/*
 * Builds the version, title and banner strings from the build constants.
 */
#include "settings/identity.h"

namespace zd {

// 280 becomes "2.80", then "2.8.0", and the trailing 0 is cut to give "2.8". 281 becomes "2.8.1".
std::string VersionText(int versionNumber) {
    std::string text = std::to_string(versionNumber);
    if (text.size() >= 1) {
        text.insert(text.begin() + 1, '.');
    }
    if (text.size() >= 3) {
        text.insert(text.begin() + 3, '.');
    }
    if (!text.empty() && text.back() == '0') {
        text.resize(3);
    }
    return text;
}

std::string TitleText() {
    return std::string(kProductTitle) + " " + VersionText(kVersionNumber);
}

std::vector<std::string> BannerLines() {
    std::string copyright = kCopyright;
    const std::string sign = "\u00a9";
    if (auto at = copyright.find(sign); at != std::string::npos) {
        copyright.replace(at, sign.size(), "(c)");
    }
    return {TitleText(), copyright, kWebAddress, " "};
}

} // namespace zd
