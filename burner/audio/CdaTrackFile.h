#pragma once
// The 44-byte ".cda" file that stands for one track of an audio CD: "RIFF" at 0, "CDDA" at 8,
// "fmt " at 12, then the track's start and length as minute/second/frame at offsets 36 and 40
// (frame, second, minute, 0 - one byte each). Only those two addresses are used: the other
// fields (track number, serial, sector counts) are not trusted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrin::audio {

constexpr size_t kCdaTrackFileSize = 44;

struct CdaTrackFile {
    int32_t startSector = 0;    // logical block address of the track's first sector
    int32_t lengthSectors = 0;  // 75 sectors a second
};

// A minute/second/frame disc address as a sector number: the 150 sectors of the first pause
// come off; minutes from 90 on stand for the lead-in area before sector 0.
int32_t MsfToSector(uint8_t minute, uint8_t second, uint8_t frame);

// nullopt when the bytes are not a CD track file (fewer than 44 bytes or a signature missing).
std::optional<CdaTrackFile> ParseCdaTrackFile(const uint8_t* bytes, size_t size);

// The track file a disc's track is shown as: Linux shows none, so the CD track source makes the
// same 44 bytes from the table of contents (start and length here are what it compares).
std::array<uint8_t, kCdaTrackFileSize> MakeCdaTrackFile(uint8_t trackNumber, int32_t startSector,
                                                        int32_t lengthSectors);

}  // namespace tavrin::audio
