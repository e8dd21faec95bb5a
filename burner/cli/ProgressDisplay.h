#pragma once
// What tavrin-burn shows while it burns: a line per stage (caching, writing, closing track,
// closing session, finished), a live bar for the current track and the whole burn when the
// output is a terminal, and every error the burner reports. The whole burn is measured in
// audio, so a long track counts for more than a short one; the bar line also shows the time
// left and, while writing, the write speed as a multiple of CD speed.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "burner/control/cAudioBurner.h"

namespace tavrin::cli {

class ProgressDisplay final : public cAudioBurnerEvents {
public:
    // Seconds on a steady clock; tests give their own.
    using Clock = std::function<double()>;
    static double SteadySeconds();

    // `trackSeconds`: each track's length, in burn order (0 where unknown).
    ProgressDisplay(std::FILE* out, std::FILE* err, std::vector<int> trackSeconds, bool decoding, bool liveBars,
                    Clock clock = SteadySeconds);

    void BurnProgress(std::int16_t Percent, std::int16_t Track) override;
    void CacheProgress(std::int16_t Percent, std::int16_t Track) override;
    void ClosingSession() override;
    void ClosingTrack(std::int16_t Track) override;
    void StartCaching() override;
    void StartWriting() override;
    void Finished() override;
    void TrackPadded(std::int16_t Track, std::int32_t Milliseconds) override;
    void TrackWarning(std::int16_t Track, const std::string& Text) override;
    void Error(std::int32_t errnum, const std::string& ErrDescription) override;
    void StartVerifying() override;
    void VerifyProgress(std::int16_t Percent, std::int16_t Track) override;
    void Verified(const std::string& Text) override;
    void Simulated(const std::string& Text) override;

    void Note(const std::string& text);
    bool SawFinished() const { return finished_; }
    // The burn was a test write: nothing is on the disc, no image was made.
    bool SawSimulated() const { return simulated_; }
    // A cancelled burn ends with the caller's "Cancelled.", not with "Finished".
    void Cancelling() { cancelling_ = true; }
    int ErrorCount() const { return errors_; }
    // Percent of the whole burn for a stage percent of the current track.
    int OverallPercent(bool writing, int percent) const;

private:
    double TrackWeight(int track) const;
    void Stage(const std::string& text);
    void Bar(bool writing, int percent, int track);
    void EndBarLine();
    std::string TimeLeftText(int overall) const;
    std::string SpeedText(int percent) const;

    std::FILE* out_;
    std::FILE* err_;
    std::vector<int> trackSeconds_;
    int trackCount_;
    double totalWeight_ = 0;
    bool decoding_;
    bool liveBars_;
    Clock clock_;
    double started_ = -1;       // clock at the first progress of the burn
    double writeStarted_ = -1;  // clock when the current track began writing
    bool barShown_ = false;
    int lastShown_ = -1;
    int track_ = 1;  // the track being cached or written
    bool finished_ = false;
    bool simulated_ = false;
    bool cancelling_ = false;
    int errors_ = 0;
};

// "[#####     ]" of the given width.
std::string BarText(int percent, int width);

}  // namespace tavrin::cli
