#pragma once

#include "engine/job/conversion_job.h"

#include <optional>
#include <string>

namespace zd {

class ConsoleChannel;

// The debug echo of a console run: every setting that matters for the chosen
// formats, in the order the job's checks are made. When the job was refused,
// the echo ends with the line of the setting that failed, so that the error
// line follows it as if each setting had been checked as it was shown.
void EchoSettings(ConsoleChannel& console, const ConversionSettings& settings,
                  const std::string& inputFormat, const std::string& conversionType,
                  const std::optional<JobProblem>& problem);

} // namespace zd
