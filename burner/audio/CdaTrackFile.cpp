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

}  // namespace tavrin::audio
