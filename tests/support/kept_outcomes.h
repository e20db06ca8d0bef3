#pragma once

#include "engine/conversion_observer.h"

#include <vector>

namespace zd::test {

// Keeps what a run said of each file, in the order it said it.
class KeptOutcomes : public ConversionObserver {
public:
    void fileFinished(const FileOutcome& outcome) override { all.push_back(outcome); }
    std::vector<FileOutcome> all;
};

} // namespace zd::test
