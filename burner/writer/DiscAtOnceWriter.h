#pragma once
// Writes a whole disc laid out by PlanDiscAtOnce, after its cue sheet was sent: every sector
// from the silence before track 1 to the lead-out, in WRITE(10)s of 20 sectors, each filled
// from the track files that fall into it (silence elsewhere). A write may hold the end of one
// track and the start of the next: that is how audio without a pause runs on unbroken.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "burner/writer/DiscLayout.h"
#include "burner/writer/OverlappedFile.h"
#include "burner/writer/WriterEvents.h"

namespace tavrin {

class DiscAtOnceWriter {
public:
    enum class Outcome { Written, Cancelled, WriteFailed, ReadFailed };

    // Each track's audio comes from files[track.file], from its fileOffset on.
    DiscAtOnceWriter(std::string DrvID, const DiscLayout& layout, std::vector<std::string> files,
                     const std::atomic<bool>& cancel, clsCDCDWriterEvents& events);
    Outcome Write();
    // Appends, per track (from its index 01 to the next track's), the fingerprint of every
    // sector the drive takes (SectorSum.h), for reading the disc back; sums holds a vector
    // for every track of the layout.
    void KeepSectorSums(std::vector<std::vector<std::uint64_t>>* sums) { sums_ = sums; }
    // The file that could not be read when Write gave ReadFailed.
    const std::string& FailedFile() const { return failedFile_; }

private:
    // Copies what the tracks hold of disc bytes [from, from + bytes) into out (zeros already).
    bool Fill(std::uint64_t from, std::uint8_t* out, std::size_t bytes);
    void Report(std::int32_t sector);
    void KeepSums(std::int32_t sector, std::uint16_t sectors, const std::uint8_t* data);

    std::string id_;
    const DiscLayout& layout_;
    std::vector<std::string> files_;
    const std::atomic<bool>& cancel_;
    clsCDCDWriterEvents& events_;
    std::size_t open_ = SIZE_MAX;  // index of the track whose file is open
    OverlappedFile file_;
    int reported_ = 0;  // tracks whose StartWriting was raised
    std::string failedFile_;
    std::vector<std::vector<std::uint64_t>>* sums_ = nullptr;
    std::size_t sumTrack_ = 0;  // the track the next fingerprint belongs to
};

}  // namespace tavrin
