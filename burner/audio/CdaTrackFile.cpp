#include "burner/audio/CdaTrackFile.h"

#include <cstring>

namespace tavrin::audio {

int32_t MsfToSector(uint8_t minute, uint8_t second, uint8_t frame) {
    const int32_t sectors = minute * 4500 + second * 75 + frame;
    return minute < 90 ? sectors - 150 : sectors - 450150;
}

std::optional<CdaTrackFile> ParseCdaTrackFile(const uint8_t* bytes, size_t size) {
    if (!bytes || size < kCdaTrackFileSize) return std::nullopt;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "CDDA", 4) != 0 ||
        std::memcmp(bytes + 12, "fmt ", 4) != 0)
        return std::nullopt;
    CdaTrackFile track;
    track.startSector = MsfToSector(bytes[38], bytes[37], bytes[36]);
    // A length is an address difference: converting it as an address takes off the 150 sectors
    // of the pause, which are given back.
    track.lengthSectors = MsfToSector(bytes[42], bytes[41], bytes[40]) + 150;
    return track;
}

namespace {

void PutLE32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// frame, second, minute, 0 of a sector count (75 frames a second, 60 seconds a minute).
void PutFsm(uint8_t* at, int32_t sectors) {
    const uint32_t s = sectors < 0 ? 0u : static_cast<uint32_t>(sectors);
    at[0] = static_cast<uint8_t>(s % 75);
    at[1] = static_cast<uint8_t>(s / 75 % 60);
    at[2] = static_cast<uint8_t>(s / 4500);
    at[3] = 0;
}

}  // namespace

std::array<uint8_t, kCdaTrackFileSize> MakeCdaTrackFile(uint8_t trackNumber, int32_t startSector,
                                                        int32_t lengthSectors) {
    std::array<uint8_t, kCdaTrackFileSize> bytes{};
    std::memcpy(bytes.data(), "RIFF", 4);
    PutLE32(&bytes[4], kCdaTrackFileSize - 8);
    std::memcpy(&bytes[8], "CDDAfmt ", 8);
    PutLE32(&bytes[16], 24);
    bytes[20] = 1;  // format version
    bytes[22] = trackNumber;
    PutLE32(&bytes[28], static_cast<uint32_t>(startSector));
    PutLE32(&bytes[32], static_cast<uint32_t>(lengthSectors));
    // The start address counts the 150 sectors of the first pause; a length is a plain count.
    PutFsm(&bytes[36], startSector + 150);
    PutFsm(&bytes[40], lengthSectors);
    return bytes;
}

}  // namespace tavrin::audio
