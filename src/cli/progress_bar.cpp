/*
 * Draws a one-line progress bar on standard error as files start and finish. fileStarted records
 * the file in hand, fileFinished counts it, and both go through draw, which throttles redraws and
 * builds the text with Line from the counters and the start time. Each write returns to column 0
 * and erases the line first, so the bar overwrites itself. The destructor erases it once more if
 * anything was drawn.
 */
#include "cli/progress_bar.h"

#include "platform/path_words.h"

#include <cmath>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zd {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr int kBarCells = 20;

// Falls back to 80 columns when standard error gives no window size or reports zero columns.
int TerminalWidth() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

// Rounds to whole seconds and shows hours only from one hour up: 3725 seconds gives "1:02:05", 65
// gives "1:05".
std::string ClockText(double seconds) {
    const long long whole = std::llround(seconds);
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

void Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

ProgressBar::ProgressBar(int total) : total_(total) {}

ProgressBar::~ProgressBar() {
    if (shown_) {
        Write("\r\033[K");
    }
}

bool ProgressBar::WantedHere() {
    return isatty(STDERR_FILENO) == 1;
}

std::string ProgressBar::Line(int done, int total, double seconds, const std::string& current,
                              int width) {
    // Integer division rounds the filled cells down: 5 of 20 files fill 5 of 20 cells, and 1 of 3
    // fills 6.
    const int filled = total > 0 ? done * kBarCells / total : 0;
    // Appended piece by piece: a literal inserted in front of a temporary is
    // an overlapping copy to g++ 12 at -O3 (-Wrestrict).
    std::string line = "[";
    line.append(filled, '#').append(kBarCells - filled, '.').append("] ");
    line.append(std::to_string(done)).append("/").append(std::to_string(total));
    if (done > 0 && seconds > 0) {
        const double rate = done / seconds;
        char text[64];
        std::snprintf(text, sizeof text, "  %.1f files/s  %s left", rate,
                      ClockText((total - done) / rate).c_str());
        line += text;
    }
    if (!current.empty()) {
        line += "  " + FileNameOf(current);
    }
    // One column less than the terminal, so the cursor never wraps.
    const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 0;
    if (line.size() > room) {
        line.resize(room);
    }
    return line;
}

void ProgressBar::draw(bool force) {
    const Clock::time_point now = Clock::now();
    // A redraw within 200 ms of the last one is dropped unless forced, but the very first draw
    // always goes through.
    if (!force && shown_ && now - drawn_ < kRedrawEvery) {
        return;
    }
    drawn_ = now;
    shown_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    Write("\r\033[K" + Line(done_, total_, seconds, current_, TerminalWidth()));
}

void ProgressBar::fileStarted(const std::string& inputPath) {
    current_ = inputPath;
    draw(false);
}

void ProgressBar::fileFinished(const FileOutcome&) {
    ++done_;
    // Forcing the draw on the last file means the final count is shown even inside the throttle
    // window.
    draw(done_ == total_);
}

} // namespace zd
