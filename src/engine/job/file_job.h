#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

// The name variables that run on from file to file: %n% and %rnd%. They move
// on only after a converted file and live as long as their owner wants them
// to (a console run; the desktop until its New command).
struct NameCounters {
    int32_t fileCounter = 1;  // %n%
    int32_t randomNumber = 1; // %rnd%, 1 to 99999
};

// Counter 1 and a newly drawn random number.
NameCounters FreshNameCounters();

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
    // Damage the file's pictures were drawn around ("frame 3: the image data
    // end early"): the file still counts as converted.
    std::vector<std::string> warnings;
};

// A fresh %rnd% value, uniform in 1..99999. Safe from any thread.
int32_t DrawRandomNumber();

} // namespace zd
