#pragma once
// What tavrin-burn shows while it burns: a line per stage (caching, writing, closing track,
// closing session, finished), a live bar for the current track and the whole burn when the
// output is a terminal, and every error the burner reports.

#include <cstdio>
#include <string>

#include "burner/control/cAudioBurner.h"

namespace tavrin::cli {

class ProgressDisplay final : public cAudioBurnerEvents {
public:
    ProgressDisplay(std::FILE* out, std::FILE* err, int trackCount, bool decoding, bool liveBars);

    void BurnProgress(std::int16_t Percent, std::int16_t Track) override;
    void CacheProgress(std::int16_t Percent, std::int16_t Track) override;
    void ClosingSession() override;
    void ClosingTrack(std::int16_t Track) override;
    void StartCaching() override;
    void StartWriting() override;
    void Finished() override;
    void Error(std::int32_t errnum, const std::string& ErrDescription) override;

    void Note(const std::string& text);
    bool SawFinished() const { return finished_; }
    int ErrorCount() const { return errors_; }
    // Percent of the whole burn for a stage percent of the current track.
    int OverallPercent(bool writing, int percent) const;

private:
    void Stage(const std::string& text);
    void Bar(bool writing, int percent, int track);
    void EndBarLine();

    std::FILE* out_;
    std::FILE* err_;
    int trackCount_;
    bool decoding_;
    bool liveBars_;
    bool barShown_ = false;
    int lastShown_ = -1;
    int track_ = 1;  // the track being cached or written
    bool finished_ = false;
    int errors_ = 0;
};

// "[#####     ]" of the given width.
std::string BarText(int percent, int width);

}  // namespace tavrin::cli
