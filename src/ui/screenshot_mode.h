#pragma once

#include <string>

class QImage;

namespace zd {

// The maker's address stamped on `shot`, saved as `folder` + "ziridudadu1.jpg"
// and again 180 pixels wide as "ziridudadu1x.jpg". `folder` ends in "/".
// False, with the reason on standard error, when a file cannot be written.
bool SaveScreenshots(const QImage& shot, const std::string& folder);

// The "-T FOLDER" action: the main window with sample rows, photographed
// after half a second into FOLDER (an empty value means the program's
// folder). A FOLDER that is not an existing folder does nothing. Reads and
// writes no settings file. Returns the exit status.
int RunScreenshotMode(const std::string& folderValue);

} // namespace zd
