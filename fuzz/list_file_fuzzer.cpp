// The list-file reader: byte-order marks, UTF-16 in both byte orders, line
// ends, blanks; and the line count that sizes the progress bar.

#include "fuzz_file.h"
#include "inputs/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = zd::fuzz::WriteScratch(data, size, ".lst");
    zd::Status read;
    const std::vector<std::string> lines =
        zd::ReadListLines(path, &read, [](const zd::Failure&) {});
    for (const std::string& line : lines) {
        if (line.empty() || line.find('\n') != std::string::npos || line.size() > 4095) {
            __builtin_trap(); // empty and over-long lines are dropped, line ends split lines
        }
    }
    (void)zd::CountLines(path);
    return 0;
}
