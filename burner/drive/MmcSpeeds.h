#pragma once
// Speeds of a drive from its capabilities page (2Ah), in kilobytes per second.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::mmc {

struct DriveSpeeds {
    std::uint16_t readMax = 0, readCurrent = 0, writeMax = 0, writeCurrent = 0;
};

// false (and zero speeds) when the page cannot be read.
bool ReadDriveSpeeds(const std::string& DrvID, DriveSpeeds& speeds);

// Bit 15 of an element of the write speed list: the drive writes that speed with a rotation
// control other than constant linear velocity.
inline constexpr std::uint16_t kSpeedRotationFlag = 0x8000;

// The write speeds the drive offers: one element per speed descriptor of the page (with the
// rotation flag), then the maximum write speed. A drive without descriptors gets the 4×, 8×, …
// ladder below its maximum. false when the page cannot be read.
bool GetWriteSpeeds(const std::string& DrvID, std::vector<std::uint16_t>& speeds);

// k × 177 for k = 4, 8, … up to (maxSpeed \ 176) − 4: the usual steps below a maximum speed.
std::vector<std::uint16_t> SpeedLadder(std::uint16_t maxSpeed);

}  // namespace tavrin::mmc
