#pragma once
// Reading a burned disc back: every track's sectors with READ CD, compared with the
// fingerprints of the sectors that were sent (SectorSum.h). The first difference is reported
// by track and by time within the track.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "burner/writer/WriterEvents.h"

namespace tavrin {

class DiscVerifier {
public:
    enum class Outcome { Same, Differs, Cancelled };

    DiscVerifier(std::string DrvID, const std::atomic<bool>& cancel, clsCDCDWriterEvents& events);

    // sent: per track (track 1 first), the fingerprint of every sector written to it. Differs
    // comes with Reason() ("Verify failed: track 2 differs from what was burned at 00:01:05.").
    Outcome Check(const std::vector<std::vector<std::uint64_t>>& sent);
    const std::string& Reason() const { return reason_; }

    // "mm:ss:ff" of a sector count (75 frames a second).
    static std::string TimeText(std::uint32_t sectors);

private:
    Outcome CheckTrack(int track, std::uint32_t start, const std::vector<std::uint64_t>& sums);
    Outcome Fail(std::string reason);

    std::string id_;
    const std::atomic<bool>& cancel_;
    clsCDCDWriterEvents& events_;
    std::string reason_;
};

}  // namespace tavrin
