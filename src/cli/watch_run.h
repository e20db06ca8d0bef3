#pragma once

#include "engine/conversion_observer.h"
#include "engine/job/conversion_job.h"
#include "engine/job/file_job.h"

#include <string>
#include <unordered_set>

namespace zd {

class FolderWatch;
class ReportWriter;
class StopSignal;

struct WatchRequest {
    const ConversionJob& job; // for the files that arrive
    // For a look over the whole folder when notices were lost: it leaves
    // alone the files whose outputs are up to date.
    const ConversionJob& catchUpJob;
    std::string baseFolder; // the watched folder, ending in "/"
    // Files the first pass left to hold still: converted with catchUpJob
    // when they complete, so that one converted before is not again.
    std::unordered_set<std::string> awaited;
    int workers;
    NameCounters& counters;
    ConversionObserver* observer; // the console's lines and the report; may be null
};

struct WatchOutcome {
    int total = 0;     // files taken up
    int converted = 0; // of those, converted (or up to date)
    bool folderGone = false;
};

// Converts the files `watch` reports complete, in the order they completed,
// in small batches on `request.workers` side by side, until a stop is
// requested on `stop` or the watched folder itself is gone. A stop lets
// the files in hand finish. What goes wrong with a folder below is said on
// standard error, and watching goes on.
WatchOutcome ConvertArrivals(FolderWatch& watch, const WatchRequest& request, StopSignal& stop);

} // namespace zd
