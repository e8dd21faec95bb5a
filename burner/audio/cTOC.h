#pragma once
// The table of contents of a CD as the READ TOC command (format 0) answers it: a 4-byte header
// (data length, first and last track number) and 8-byte track descriptors (reserved, ADR/control,
// track number, reserved, start address). Entries are numbered 1..TrackCount; the last one is the
// lead-out, whose start is the end of the last track.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrin::audio {

class cTOCTrack {
public:
    cTOCTrack() = default;
    explicit cTOCTrack(const std::array<uint8_t, 8>& descriptor) : descriptor_(descriptor) {}
    // The descriptor exactly as the drive answered it, start address as a sector number.
    const std::array<uint8_t, 8>& Descriptor() const { return descriptor_; }
    uint8_t TrackNumber() const { return descriptor_[2]; }
    uint8_t AdrControl() const { return descriptor_[1]; }
    // Data tracks have bit 2 of the control nibble set; audio tracks have not.
    bool IsAudio() const { return (descriptor_[1] & 0x04) == 0; }
    int32_t StartLBA() const;

private:
    std::array<uint8_t, 8> descriptor_{};
};

class cTOC {
public:
    // Fills the table from an answer whose addresses are sector numbers (the MSF bit clear).
    // False, with an empty table, when the answer is too short or names no last track.
    bool FromReadTocAnswer(const uint8_t* answer, size_t size);
    // The same from an answer with minute/second/frame addresses (the MSF bit set): each start
    // is converted to a sector number before the descriptor is kept.
    bool FromReadTocMsfAnswer(const uint8_t* answer, size_t size);

    // Last track number + 1: the tracks and the lead-out.
    size_t TrackCount() const { return entries_.size(); }
    // 1-based; nullptr outside 1..TrackCount.
    const cTOCTrack* Track(size_t index) const;
    // The track j (1..TrackCount-1) that starts at `startSector` and runs exactly `lengthSectors`
    // up to the next entry; 0 when none does.
    size_t FindTrack(int32_t startSector, int32_t lengthSectors) const;
    // Sectors from the start of entry j to the start of entry j + 1; 0 outside the tracks.
    int32_t TrackLength(size_t index) const;

private:
    bool Fill(const uint8_t* answer, size_t size, bool msf);
    std::vector<cTOCTrack> entries_;
};

}  // namespace tavrin::audio
