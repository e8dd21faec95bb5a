#pragma once
// Minutes-seconds-frames arithmetic of CD addresses and the 32-bit helpers the drive code uses.

#include <cstdint>
#include <string>

namespace tavrin {

// LBA = mins × 4500 + secs × 75 + frames − 150. Addresses of 90 minutes and more stand for
// negative LBAs (lead-in times in the ATIP) unless positive is true.
std::int32_t MSF2LBA(std::int32_t mins, std::int32_t secs, std::int32_t frames, bool positive);
// "MM:SS:FF"; LBAs below −150 are lead-in times and come out as 90 minutes and more.
std::string LBA2MSF(std::int32_t lba);
// Logical (zero-filling) shifts; a count of 0 or less leaves the value, above 31 gives 0.
std::int32_t LShift(std::int32_t value, std::int32_t bits);
std::int32_t RShift(std::int32_t value, std::int32_t bits);
bool IsBitSet(std::uint8_t value, int bitNumber);

struct MsfParts {
    std::int32_t minutes = 0, seconds = 0, frames = 0;
};
// Splits "M:SS:FF": minutes before the first ":", two characters of seconds after it, frames
// after the second ":". Anything that is not a number counts as 0.
MsfParts MSF2Parts(const std::string& text);

}  // namespace tavrin
