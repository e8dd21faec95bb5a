#pragma once
// The cue sheet a host sends (SEND CUE SHEET) before writing a session at once: 8-byte entries
// of control/ADR, track, index, data form, SCMS and the absolute time (MSF) where each index
// starts, from the lead-in to the lead-out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "burner/drive/ByteView.h"
#include "burner/drive/virtual/VirtualDisc.h"

namespace tavrin {

struct SessionPlan {
    std::vector<DiscTrack> tracks;  // pregapStart: index 00 (-150 for track 1's leading silence)
    std::int32_t firstSector = 0;   // where the host's data starts
    std::int32_t leadOut = 0;
    bool cdTextInLeadIn = false;  // the lead-in entry's data form says CD-TEXT packs follow
};

// An audio session (tracks 1, 2, … in order, each with index 01, times rising, data sent by
// the host) or nothing, with why.
std::optional<SessionPlan> ParseSessionCueSheet(ByteView sheet, std::string& error);

}  // namespace tavrin
