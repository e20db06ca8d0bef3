// Converts GIF files to JPEG through the conversion engine, as the program's
// console run would: quality 95, no chroma subsampling, every frame.
// Usage: zd_bench_convert OUTPUT_FOLDER FILE...
// Prints the number of files converted; exits 1 when any file failed.

#include "engine/conversion_run.h"
#include "engine/run_preparation.h"
#include "inputs/input_list.h"
#include "platform/run_progress.h"
#include "settings/conversion_settings.h"
#include "settings/defaults.h"
#include "settings/image_format.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FILE...\n", argv[0]);
        return 2;
    }
    using namespace zd;
    BuildFormatTables();
    SetDefaults(true);
    settings.input.gifFrameLoading = 0;
    settings.output.jpgQuality = 95;
    settings.output.jpgChroma = 0; // JPEG_SUBSAMPLING_444

    RunState run;
    ResetRunState(run);
    run.outputFolder = argv[1];
    if (run.outputFolder.back() != '/') {
        run.outputFolder += '/';
    }
    run.conversionType = "jpg";
    PrepareOutput(run);

    InputList list;
    for (int i = 2; i < argc; ++i) {
        AddFile(list, argv[i], "");
    }
    RunProgress progress;
    progress.reset();
    RunConversion(run, list, progress, nullptr);
    const int done = progress.readDone();
    std::printf("%d of %zu files converted\n", done, list.size());
    return done == static_cast<int>(list.size()) ? 0 : 1;
}
