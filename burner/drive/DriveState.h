#pragma once
// Tray, disc, lock and interface of a drive, each from its own commands.

#include <cstdint>
#include <string>

namespace tavrin {

bool IsDiscPresent(const std::string& DrvID);
bool IsTrayOpen(const std::string& DrvID);
// A drive that cannot say is taken as locked.
bool IsDriveLocked(const std::string& DrvID);

// 0 SCSI, 1 ATAPI, 2 IEEE 1394, 3 USB, 4 other.
std::int32_t PhysicalInterfaceOf(const std::string& DrvID);

// GET CONFIGURATION for one feature: whether the drive reports it, and its first data byte.
struct FeatureAnswer {
    bool reported = false;
    std::uint8_t firstDataByte = 0;
};
FeatureAnswer QueryFeature(const std::string& DrvID, std::uint16_t feature);

}  // namespace tavrin
