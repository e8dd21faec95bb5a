#include "burner/cli/ProgressDisplay.h"

#include <algorithm>

namespace tavrin::cli {

std::string BarText(int percent, int width) {
    const int filled = std::clamp(percent, 0, 100) * width / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') + std::string(static_cast<std::size_t>(width - filled), ' ') + "]";
}

ProgressDisplay::ProgressDisplay(std::FILE* out, std::FILE* err, int trackCount, bool decoding, bool liveBars)
    : out_(out), err_(err), trackCount_(std::max(trackCount, 1)), decoding_(decoding), liveBars_(liveBars) {}

int ProgressDisplay::OverallPercent(bool writing, int percent) const {
    percent = std::clamp(percent, 0, 100);
    // With decoding, caching is the first half of a track's share and writing the second.
    const int withinTrack = decoding_ ? (writing ? 50 + percent / 2 : percent / 2) : percent;
    return ((track_ - 1) * 100 + withinTrack) / trackCount_;
}

void ProgressDisplay::EndBarLine() {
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
    if (!liveBars_) return;
    track_ = std::clamp(track, 1, trackCount_);
    // Redrawn only when a figure changes: a fast drive reports many writes per percent.
    const int shown = (track_ * 2 + (writing ? 1 : 0)) * 1000 + std::clamp(percent, 0, 100);
    if (barShown_ && shown == lastShown_) return;
    lastShown_ = shown;
    std::fprintf(out_, "\r  %-7s %s %3d%%   all %s %3d%% ", writing ? "writing" : "caching", BarText(percent, 30).c_str(),
                 std::clamp(percent, 0, 100), BarText(OverallPercent(writing, percent), 20).c_str(),
                 OverallPercent(writing, percent));
    std::fflush(out_);
    barShown_ = true;
}

namespace {
std::string TrackLabel(int track, int count) { return "Track " + std::to_string(track) + "/" + std::to_string(count); }
}  // namespace

void ProgressDisplay::StartCaching() { Stage(TrackLabel(track_, trackCount_) + ": caching"); }
void ProgressDisplay::StartWriting() { Stage(TrackLabel(track_, trackCount_) + ": writing"); }
void ProgressDisplay::CacheProgress(std::int16_t percent, std::int16_t track) { Bar(false, percent, track); }
void ProgressDisplay::BurnProgress(std::int16_t percent, std::int16_t track) { Bar(true, percent, track); }

void ProgressDisplay::ClosingTrack(std::int16_t track) {
    Stage(TrackLabel(track, trackCount_) + ": closing track");
    track_ = std::min(track + 1, trackCount_);
}

void ProgressDisplay::ClosingSession() { Stage("Closing session"); }

void ProgressDisplay::Finished() {
    finished_ = true;
    Stage("Finished");
}

void ProgressDisplay::Error(std::int32_t errnum, const std::string& description) {
    ++errors_;
    EndBarLine();
    std::fprintf(err_, "tavrin-burn: %s (error %d)\n", description.c_str(), static_cast<int>(errnum));
    std::fflush(err_);
}

}  // namespace tavrin::cli
