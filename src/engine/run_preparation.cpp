/*
 * Fills a run's output fields from the format table and the type's "BPP" setting; the depth is
 * read before automatic depth, which is derived from it.
 */
#include "engine/run_preparation.h"

#include "engine/encoding.h"
#include "platform/text.h"
#include "settings/image_format.h"
#include "settings/settings_table.h"

namespace zd {

int32_t BitDepthSettingOf(const std::string& conversionType) {
    // "jpg" is looked up as "JPG BPP" in the Output section.
    const SettingDescriptor* setting = FindSetting("Output", ToUpperAscii(conversionType) + " BPP");
    if (!setting) {
        return 0;
    }
    auto* field = std::get_if<int32_t*>(&setting->field);
    // A setting that holds no 32-bit integer counts as none.
    return field ? **field : 0;
}

void PrepareOutput(RunState& run) {
    run.outputFormatId = LookupImageFormat(run.conversionType).libraryFormatId;
    run.targetDepth = BitDepthSettingOf(run.conversionType);
    run.automaticDepth = run.targetDepth == 0;
    run.saveFlags = SaveFlagsFor(run.conversionType);
}

} // namespace zd
