#pragma once
// Where each track of a disc written at once lies, and the cue sheet that tells the drive.
//
// With a pause, every track is padded with silence to a whole sector and the pause (index 00,
// silence) comes before the next one. Without a pause the audio runs on across tracks: a
// track's bytes follow the previous track's last byte, and the next track starts at the sector
// that holds its first sample. The sample remainder of a track thus opens the next track's
// first sector instead of being padded with silence, so no gap and no click are heard. Only
// the last track is padded, to the end of its sector. A track under four seconds is padded
// with silence to four seconds either way (a CD holds no shorter track).

#include <cstdint>
#include <vector>

namespace tavrin {

struct PlacedTrack {
    std::int32_t index0 = 0;  // first sector of the pause before the track (index1 without one)
    std::int32_t index1 = 0;  // first sector of the track
    // Where the track's bytes go, counted from the start of sector 0, and where they come
    // from: a stretch of one of the burn's files.
    std::uint64_t audioStart = 0;
    std::uint64_t audioBytes = 0;
    std::size_t file = 0;
    std::uint64_t fileOffset = 0;
};

// A track taken from part of a file, with its own silence before it (sectors).
struct TrackSource {
    std::size_t file = 0;
    std::uint64_t offset = 0, bytes = 0;
    std::uint32_t pauseBefore = 0;
};

struct DiscLayout {
    // Every disc starts with two seconds of silence before track 1, written from here.
    static constexpr std::int32_t kFirstSector = -150;
    std::vector<PlacedTrack> tracks;
    std::int32_t leadOut = 0;  // first sector after the last track
};

// trackBytes: each track file's length; pauseSectors: the pause before tracks 2, 3, ….
DiscLayout PlanDiscAtOnce(const std::vector<std::uint64_t>& trackBytes, std::uint32_t pauseSectors);
// The same for tracks cut from files (a CUE sheet's), each with its own pause (that of track 1
// is not used: every disc has two seconds there).
DiscLayout PlanDiscAtOnce(const std::vector<TrackSource>& tracks);

// The cue sheet of a layout for SEND CUE SHEET: a lead-in entry, the index 00 and index 01
// entries of each audio track (its data sent by the host, pauses included), the lead-out.
// cdTextInLeadIn marks the lead-in as carrying CD-TEXT packs.
std::vector<std::uint8_t> CueSheetOf(const DiscLayout& layout, bool cdTextInLeadIn = false);

}  // namespace tavrin
