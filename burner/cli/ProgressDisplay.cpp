/*
 * Turns the burner's listener calls into terminal output. Stage lines, warnings and errors are
 * printed whole, while caching, writing and verifying progress share one bar line redrawn in place
 * with a carriage return, kept open until the next whole line ends it. Bar records the current
 * track and the time of the first progress, and ClosingTrack moves on to the next track. From
 * these, the track lengths and the decoding flag it works out an overall percentage weighted by
 * track length, a time left and a write speed.
 */
#include "burner/cli/ProgressDisplay.h"

#include <algorithm>
#include <chrono>

namespace tavrin::cli {

// percent is clamped to 0..100 and the filled share rounds down: 55% of 30 columns is 1650 / 100 =
// 16 '#' followed by 14 spaces, inside brackets.
std::string BarText(int percent, int width) {
    const int filled = std::clamp(percent, 0, 100) * width / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), ' ') + "]";
}

// The steady clock's epoch is arbitrary, so only differences between two readings mean anything.
double ProgressDisplay::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressDisplay::ProgressDisplay(std::FILE* out, std::FILE* err, std::vector<int> trackSeconds, bool decoding,
                                 bool liveBars, Clock clock)
    : out_(out),
      err_(err),
      trackSeconds_(std::move(trackSeconds)),
      trackCount_(std::max(static_cast<int>(trackSeconds_.size()), 1)),
      decoding_(decoding),
      liveBars_(liveBars),
      clock_(std::move(clock)) {
    // trackCount_ is at least 1, so an empty track list still has a track 1 for labels and
    // weights. The sum of the weights is the denominator of OverallPercent.
    for (int t = 1; t <= trackCount_; ++t) totalWeight_ += TrackWeight(t);
}

double ProgressDisplay::TrackWeight(int track) const {
    // Without lengths every track weighs the same; a track of unknown length weighs a second.
    const bool anyLength = std::any_of(trackSeconds_.begin(), trackSeconds_.end(), [](int s) { return s > 0; });
    // Lengths 60 and 0 weigh 60 and 1. All lengths 0, or none given, make every track weigh 1.
    if (!anyLength) return 1.0;
    const std::size_t i = static_cast<std::size_t>(track - 1);
    return i < trackSeconds_.size() ? std::max(trackSeconds_[i], 1) : 1.0;
}

// Example with decoding and tracks of 60 and 120 s: track 2 writing at 50% stands at 75% of its
// share, so (60 × 100 + 75 × 120) / 180 = 83%, truncated.
int ProgressDisplay::OverallPercent(bool writing, int percent) const {
    percent = std::clamp(percent, 0, 100);
    // With decoding, caching is the first half of a track's share and writing the second.
    const double withinTrack = decoding_ ? (writing ? 50 + percent / 2.0 : percent / 2.0) : percent;
    double before = 0;
    for (int t = 1; t < track_; ++t) before += TrackWeight(t);
    return static_cast<int>((before * 100 + withinTrack * TrackWeight(track_)) / totalWeight_);
}

std::string ProgressDisplay::TimeLeftText(int overall) const {
    // Extrapolates linearly from the time since the first progress report: 90 s spent for 25%
    // leaves 90 × 75 / 25 = 270 s, shown as "4:30 left".
    const double elapsed = clock_() - started_;
    if (overall <= 0 || elapsed <= 0) return "--:-- left";
    const int left = static_cast<int>(elapsed * (100 - overall) / overall + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d left", left / 60, left % 60);
    return text;
}

std::string ProgressDisplay::SpeedText(int percent) const {
    const std::size_t i = static_cast<std::size_t>(track_ - 1);
    const double elapsed = clock_() - writeStarted_;
    // Empty until StartWriting records this track's start, again after ClosingTrack clears it, and
    // for tracks of unknown length. A 300 s track half written in 30 s shows 300 × 0.5 / 30 =
    // 5.0x.
    if (writeStarted_ < 0 || elapsed <= 0 || i >= trackSeconds_.size() || trackSeconds_[i] <= 0) return "";
    // Seconds of audio written per second of writing: 1x is CD playing speed.
    char text[32];
    std::snprintf(text, sizeof text, "  %.1fx", trackSeconds_[i] * std::clamp(percent, 0, 100) / 100.0 / elapsed);
    return text;
}

void ProgressDisplay::EndBarLine() {
    // The bar is drawn without a newline so the next redraw can overwrite it after '\r'. Every
    // whole line must end it first, or that line would be printed over the bar.
    if (!barShown_) return;
    std::fputc('\n', out_);
    barShown_ = false;
}

void ProgressDisplay::Stage(const std::string& text) {
    EndBarLine();
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

void ProgressDisplay::Note(const std::string& text) { Stage(text); }

void ProgressDisplay::Bar(bool writing, int percent, int track) {
    // The clock for the time left starts at the first progress report, whether or not bars are
    // drawn.
    if (started_ < 0) started_ = clock_();
    // The stage lines name this track too (a disc written at once closes no track in between).
    track_ = std::clamp(track, 1, trackCount_);
    if (!liveBars_) return;
    // Redrawn only when a figure changes: a fast drive reports many writes per percent.
    const int shown = (track_ * 2 + (writing ? 1 : 0)) * 1000 + std::clamp(percent, 0, 100);
    if (barShown_ && shown == lastShown_) return;
    lastShown_ = shown;
    const int overall = OverallPercent(writing, percent);
    std::fprintf(out_, "\r  %-7s %s %3d%%   all %s %3d%%  %s%s ", writing ? "writing" : "caching",
                 BarText(percent, 30).c_str(), std::clamp(percent, 0, 100), BarText(overall, 20).c_str(), overall,
                 TimeLeftText(overall).c_str(), writing ? SpeedText(percent).c_str() : "");
    std::fflush(out_);
    barShown_ = true;
}

namespace {
std::string TrackLabel(int track, int count) { return "Track " + std::to_string(track) + "/" + std::to_string(count); }
}  // namespace

void ProgressDisplay::StartCaching() { Stage(TrackLabel(track_, trackCount_) + ": caching"); }

void ProgressDisplay::StartWriting() {
    writeStarted_ = clock_();
    Stage(TrackLabel(track_, trackCount_) + ": writing");
}

void ProgressDisplay::CacheProgress(std::int16_t percent, std::int16_t track) { Bar(false, percent, track); }
void ProgressDisplay::BurnProgress(std::int16_t percent, std::int16_t track) { Bar(true, percent, track); }

void ProgressDisplay::ClosingTrack(std::int16_t track) {
    Stage(TrackLabel(track, trackCount_) + ": closing track");
    // The next track becomes current, capped at the count, and the write start is cleared so the
    // next track's speed is not measured from this track's start.
    track_ = std::min(track + 1, trackCount_);
    writeStarted_ = -1;
}

void ProgressDisplay::ClosingSession() { Stage("Closing session"); }

void ProgressDisplay::TrackWarning(std::int16_t, const std::string& text) {
    // The track number is not used. The open bar line on out_ is ended before the warning goes to
    // err_.
    EndBarLine();
    std::fprintf(err_, "tavrin-burn: warning: %s\n", text.c_str());
    std::fflush(err_);
}

void ProgressDisplay::TrackPadded(std::int16_t track, std::int32_t milliseconds) {
    Stage(cAudioBurner::TrackPaddedText(track, milliseconds));
}

void ProgressDisplay::Finished() {
    finished_ = true;
    // While a cancel is under way no Finished line is printed; only an open bar line is ended.
    if (cancelling_)
        EndBarLine();
    else
        Stage(simulated_ ? "Finished (simulation: nothing was burned)" : "Finished");
}

void ProgressDisplay::StartVerifying() { Stage("Verifying: reading the disc back"); }

void ProgressDisplay::VerifyProgress(std::int16_t percent, std::int16_t track) {
    if (!liveBars_) return;
    // Shares lastShown_ and barShown_ with Bar, keyed by track × 1000 + percent. It leaves track_
    // alone, so the label shows the track the burner names.
    const int shown = track * 1000 + std::clamp<int>(percent, 0, 100);
    if (barShown_ && shown == lastShown_) return;
    lastShown_ = shown;
    std::fprintf(out_, "\r  reading %s %3d%%  %s ", BarText(percent, 30).c_str(), std::clamp<int>(percent, 0, 100),
                 TrackLabel(track, trackCount_).c_str());
    std::fflush(out_);
    barShown_ = true;
}

void ProgressDisplay::Verified(const std::string& text) { Stage(text); }

void ProgressDisplay::Simulated(const std::string& text) {
    // Marks the burn as a simulation, so Finished says that nothing was burned.
    simulated_ = true;
    Stage(text);
}

void ProgressDisplay::Error(std::int32_t errnum, const std::string& description) {
    // Counts each error and ends any bar line on out_ before writing to err_, so on a terminal the
    // error starts on its own line.
    ++errors_;
    EndBarLine();
    std::fprintf(err_, "tavrin-burn: %s (error %d)\n", description.c_str(), static_cast<int>(errnum));
    std::fflush(err_);
}

}  // namespace tavrin::cli
