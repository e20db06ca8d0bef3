#pragma once

#include "engine/run_state.h"

namespace zd {

// Fills the output fields of a run for run.conversionType from the settings:
// the library format id, the target depth (the type's "EXT BPP" setting),
// automatic depth when that is 0, and the save flags.
void PrepareOutput(RunState& run);

// The "EXT BPP" setting of an output type; 0 when the type has none.
int32_t BitDepthSettingOf(const std::string& conversionType);

} // namespace zd
