#pragma once

#include <cstdint>
#include <string>

namespace zd {

// The job-wide fields of a conversion run. The per-file fields live in
// FileJob, so that files never share mutable state.
struct RunState {
    std::string programFolder; // with trailing "/"
    std::string inputPath;     // the -i file or list file of a console run
    std::string baseFolder;    // resolved input folder with trailing "/", or empty
    std::string outputFolder;  // with trailing "/"
    int32_t randomNumber = 1;  // %rnd%, 1 to 99999
    int32_t fileCounter = 1;   // %n%
    std::string inputFormat;
    int32_t outputFormatId = 0;
    std::string conversionType; // output extension, e.g. "jpg"
    int32_t targetDepth = 0;    // bits per pixel from the settings; 0 = automatic
    int32_t saveFlags = 0;
    bool automaticDepth = false;
    bool consoleMode = false;
    std::string modeText; // "DEBUG" turns the debug lines on
};

// The file in hand and the image being written.
struct FileJob {
    std::string inputPath;
    std::string subfolder;   // below the base folder, ending in "/", or empty
    int32_t loadedDepth = 0; // bits per pixel as decoded
    int32_t width = 0;       // image size after the resize step
    int32_t height = 0;
    int32_t outputDepth = 0;  // depth this image is written with
    std::string outputPath;   // as built by the name mask, without frame number
    int32_t fileCounter = 1;  // %n% for this file
    int32_t randomNumber = 1; // %rnd% for this file
};

extern RunState runState;

// A fresh %rnd% value, uniform in 1..99999. Safe from any thread.
int32_t DrawRandomNumber();

// Starts a new job record: counter 1, a new random number, the accepted input
// extensions rebuilt.
void ResetRunState(RunState& state);

} // namespace zd
