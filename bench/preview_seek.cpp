// How soon the preview has a frame of a long animation ready, with the
// settings a new user of the window has: the file opened at its last frame
// (composed from the first, keeping key frames on the way), then frames a
// slider stops at in a seeded random order, then a drag frame by frame.
// Each request is what the window asks of the engine: the job prepared,
// the frame made and encoded. Prints milliseconds.
// Usage: bench_preview_seek FILE [STOPS]

#include "engine/preview.h"
#include "settings/defaults.h"
#include "settings/image_format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct Timed {
    double milliseconds = 0;
    zd::PreviewResult preview;
};

Timed Request(const zd::ConversionSettings& settings, const std::string& path, int frame) {
    const auto start = std::chrono::steady_clock::now();
    Timed timed;
    zd::PreparedJob prepared = zd::PrepareJob(settings, {"/", settings.output.format});
    if (prepared.job) {
        timed.preview = zd::PreviewFrame(*prepared.job, path, frame);
    } else {
        timed.preview.status =
            zd::Failure{zd::FailureCode::InternalError, path, "the default settings make no job"};
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    timed.milliseconds = took.count();
    return timed;
}

// The request's time, or -1 with the reason on standard error.
double Milliseconds(const Timed& timed, const std::string& path) {
    if (!timed.preview.status.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), timed.preview.reason().c_str());
        return -1;
    }
    return timed.milliseconds;
}

// Median, 95th percentile and slowest of `times`, in place.
void Print(const char* what, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
    };
    std::printf("%-34s %5zu requests: median %6.1f ms, p95 %6.1f ms, slowest %6.1f ms\n", what,
                times.size(), at(0.5), at(0.95), times.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_preview_seek FILE [STOPS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int stops = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    zd::BuildFormatTables();
    const zd::ConversionSettings settings = zd::DefaultSettings(false).conversion;

    const Timed last = Request(settings, path, 1 << 30);
    if (Milliseconds(last, path) < 0) {
        return 1;
    }
    const int count = last.preview.frameCount;
    std::printf("%d frames %dx%d; opened at frame %d in %.1f ms\n", count, last.preview.inputWidth,
                last.preview.inputHeight, last.preview.frameIndex + 1, last.milliseconds);

    std::mt19937 random(36);
    std::uniform_int_distribution<int> anywhere(0, count - 1);
    std::vector<double> stopped;
    for (int i = 0; i < stops; ++i) {
        stopped.push_back(Milliseconds(Request(settings, path, anywhere(random)), path));
        if (stopped.back() < 0) {
            return 1;
        }
    }
    Print("the slider stopping anywhere", stopped);

    std::vector<double> dragged;
    for (int frame = count / 3; frame < count / 3 + 100 && frame < count; ++frame) {
        dragged.push_back(Milliseconds(Request(settings, path, frame), path));
        if (dragged.back() < 0) {
            return 1;
        }
    }
    Print("a drag, frame after frame", dragged);
    return 0;
}
