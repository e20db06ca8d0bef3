#pragma once

#include <string>

namespace zd {

// What a console call asks for, as the arguments gave it and the console run
// then resolves it.
struct RunState {
    std::string programFolder; // with trailing "/"
    std::string inputPath;     // the -i file or list file
    std::string baseFolder;    // resolved input folder with trailing "/", or empty
    std::string outputFolder;  // with trailing "/" once resolved
    std::string inputFormat;
    std::string conversionType; // output extension, e.g. "jpg"
};

} // namespace zd
