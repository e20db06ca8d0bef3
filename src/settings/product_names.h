#pragma once

namespace zd {

// Names the settings folder is built from; the rest of the product's
// identity lives with the program entry.
inline constexpr const char* kProductTitle = "Marvost Frondel ZAV";
// The first blank-separated word of the title.
inline constexpr const char* kMakerWord = "Marvost";
inline constexpr const char* kShortName = "ziridudadu";

} // namespace zd
