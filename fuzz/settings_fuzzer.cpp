// The settings file and the command-line profile: the same text read as a
// settings file (every key through the descriptor table, migration, range
// clamping) and as a profile (its CLI group through the option table).

#include "cli/cli_profile.h"
#include "fuzz_file.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = zd::fuzz::WriteScratch(data, size, ".ini");
    zd::Settings records;
    records.interface.settingsFilePath = path;
    zd::LoadSettings(records);

    zd::ConversionSettings settings = records.conversion;
    zd::ParsedArguments result;
    zd::ApplyCliProfile(path, settings, result);
    return 0;
}
