#pragma once

#include "settings/product_names.h"

#include <string>
#include <vector>

namespace zd {

// Identity of the build: what the banner, the window titles, the lock and the
// settings folder are named after.
inline constexpr int kVersionNumber = 280;
inline constexpr const char* kWebAddress = "http://www.marvost.example";
inline constexpr const char* kCopyright = "Copyright \u00a9 2010-2026 Marvost";
// Addresses on the maker's site (paths below kWebAddress) and its mail.
inline constexpr const char* kProductPage = "/frondel/pro/";
inline constexpr const char* kUninstallPage = "/frondel/pro/uninstall.html";
inline constexpr const char* kVersionFile = "/files/ziridudadu.dat";
inline constexpr const char* kSupportMail = "support@marvost.example";

// 280 gives "2.8", 281 gives "2.8.1".
std::string VersionText(int versionNumber);
// Product title, a blank and the version text.
std::string TitleText();
// The four banner lines printed before a console run.
std::vector<std::string> BannerLines();

} // namespace zd
