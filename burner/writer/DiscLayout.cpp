/*
 * Places tracks as byte ranges in one continuous audio stream that starts at sector 0, and turns
 * that layout into a session-at-once cue sheet. PlanDiscAtOnce puts an optional pause before each
 * track after the first and pads short tracks to kMinTrackSectors. CueSheetOf then emits a lead-in
 * entry, index 00 and 01 entries for each track, and a lead-out entry, all as MSF addresses.
 */
#include "burner/writer/DiscLayout.h"

#include <algorithm>

#include "burner/writer/BurnResult.h"

namespace tavrin {

namespace {

std::uint64_t SectorStart(std::int64_t sector) { return static_cast<std::uint64_t>(sector) * kSectorBytes; }

std::uint64_t RoundUpToSector(std::uint64_t bytes) { return (bytes + kSectorBytes - 1) / kSectorBytes * kSectorBytes; }

}  // namespace

DiscLayout PlanDiscAtOnce(const std::vector<std::uint64_t>& trackBytes, std::uint32_t pauseSectors) {
    std::vector<TrackSource> tracks;
    for (std::size_t i = 0; i < trackBytes.size(); ++i)
        tracks.push_back(TrackSource{i, 0, trackBytes[i], pauseSectors});
    return PlanDiscAtOnce(tracks);
}

DiscLayout PlanDiscAtOnce(const std::vector<TrackSource>& tracks) {
    DiscLayout layout;
    std::uint64_t at = 0;  // the next byte of the disc's audio, from sector 0
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Track 1 gets no pause here; its leading silence is the stretch from kFirstSector that
        // CueSheetOf describes.
        const std::uint32_t pause = i == 0 ? 0 : tracks[i].pauseBefore;
        PlacedTrack t;
        if (pause > 0) {
            // Only a pause is aligned to a sector boundary; without one, a track may begin in the
            // middle of the previous track's last sector.
            at = RoundUpToSector(at);
            t.index0 = static_cast<std::int32_t>(at / kSectorBytes);
            at += SectorStart(pause);
        }
        // Integer division rounds down to the sector that holds the track's first byte.
        t.index1 = static_cast<std::int32_t>(at / kSectorBytes);
        if (pause == 0) t.index0 = t.index1;
        t.audioStart = at;
        t.audioBytes = tracks[i].bytes;
        t.file = tracks[i].file;
        t.fileOffset = tracks[i].offset;
        // For example, with index1 1000 and 100 sectors of audio, at becomes the larger of sector
        // 1100 and sector 1300, so 1300 × 2352 bytes.
        at = std::max(at + t.audioBytes, SectorStart(std::int64_t{t.index1} + kMinTrackSectors));
        layout.tracks.push_back(t);
    }
    // Rounding up includes the last, partly filled sector before the lead-out.
    layout.leadOut = static_cast<std::int32_t>(RoundUpToSector(at) / kSectorBytes);
    return layout;
}

namespace {

constexpr std::uint8_t kAudioControlAdr = 0x01;  // two-channel audio, copy not allowed; Q mode 1
constexpr std::uint8_t kDataFormHostAudio = 0x00;
constexpr std::uint8_t kDataFormGenerated = 0x01;  // the drive makes the data (lead-in, lead-out)
constexpr std::uint8_t kDataFormCdText = 0x41;     // lead-in with CD-TEXT packs in its R-W sub-channel

void AddEntry(std::vector<std::uint8_t>& sheet, std::uint8_t track, std::uint8_t index, std::uint8_t dataForm,
              std::int32_t sector) {
    // LBA 0 is MSF 00:02:00, so sector 0 gives msf 150, which is encoded as 0 minutes, 2 seconds
    // and 0 frames.
    const std::int32_t msf = sector + 150;
    sheet.insert(sheet.end(), {kAudioControlAdr, track, index, dataForm, 0, static_cast<std::uint8_t>(msf / 4500),
                               static_cast<std::uint8_t>(msf / 75 % 60), static_cast<std::uint8_t>(msf % 75)});
}

}  // namespace

std::vector<std::uint8_t> CueSheetOf(const DiscLayout& layout, bool cdTextInLeadIn) {
    std::vector<std::uint8_t> sheet;
    AddEntry(sheet, 0, 0, cdTextInLeadIn ? kDataFormCdText : kDataFormGenerated, DiscLayout::kFirstSector);
    for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
        const PlacedTrack& t = layout.tracks[i];
        const auto number = static_cast<std::uint8_t>(i + 1);
        const std::int32_t pause = i == 0 ? DiscLayout::kFirstSector : t.index0;
        // An index 00 entry is emitted only when there is silence before index 01; for track 1
        // that silence starts at kFirstSector.
        if (pause < t.index1) AddEntry(sheet, number, 0, kDataFormHostAudio, pause);
        AddEntry(sheet, number, 1, kDataFormHostAudio, t.index1);
    }
    // 0xAA is the lead-out's track number in a CD cue sheet.
    AddEntry(sheet, 0xAA, 1, kDataFormGenerated, layout.leadOut);
    return sheet;
}

}  // namespace tavrin
