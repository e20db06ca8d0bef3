// The option parser: the input is split into arguments at NUL bytes and
// parsed as a command line; then the job checks run on what it set, short
// of loading a font (the output folder is the current one).

#include "cli/parse_arguments.h"
#include "engine/job/conversion_job.h"
#include "settings/defaults.h"

#include <FreeImage.h>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FreeImage_Initialise(FALSE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    zd::Settings records;
    zd::SetDefaults(records, true);
    zd::RunState state;
    zd::ParsedArguments result = zd::ParseArguments(arguments, state, records.conversion);
    (void)result;
    // Profiles named on the fuzzed command line are read from the disk as
    // found; a watermark would load fonts, which is slow and not under test.
    records.conversion.watermark.doWatermark = 0;
    zd::PrepareJob(records.conversion, {".", "jpg"});
    return 0;
}
