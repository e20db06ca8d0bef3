#pragma once

#include "engine/conversion_observer.h"
#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"

namespace zd {

class InputList;
struct RunProgress;

// One pass of the conversion worker over `list`, in list order, with what
// `job` holds and nothing else. Publishes progress, stops before the next
// file once a stop is requested, advances `counters` after each converted
// file, tells `observer` (may be null) of every file in list order, and
// leaves the number of converted files in progress.done. `workers` files are
// converted side by side (below 1: one per core); the outcome is the same as
// with one worker. A failure of one file, an exception included, never ends
// the run.
void RunConversion(const ConversionJob& job, const InputList& list, RunProgress& progress,
                   NameCounters& counters, ConversionObserver* observer, int workers = 1);

// One worker per processor core.
int DefaultWorkerCount();

} // namespace zd
