#pragma once

#include <string>
#include <vector>

namespace zd {

// Identity of the build: what the banner, the window titles, the lock and the
// settings folder are named after.
inline constexpr const char* kProductTitle = "Marvost Frondel ZAV";
inline constexpr int kVersionNumber = 280;
inline constexpr const char* kShortName = "ziridudadu";
inline constexpr const char* kMakerWord = "Marvost";
inline constexpr const char* kWebAddress = "http://www.marvost.example";
inline constexpr const char* kCopyright = "Copyright \u00a9 2010-2026 Marvost";

// 280 gives "2.8", 281 gives "2.8.1".
std::string versionText(int versionNumber);
// Product title, a blank and the version text.
std::string titleText();
// The four banner lines printed before a console run.
std::vector<std::string> bannerLines();

} // namespace zd
