#pragma once
// What a disc is: media type, state, capacity, ATIP times and the media manufacturer.

#include <cstdint>
#include <string>

namespace tavrin {

enum MediaTypeCode : std::int32_t {
    kMediaCdRom = 0,
    kMediaCdR = 1,
    kMediaCdRw = 2,
    kMediaUnknown = 3,
    kMediaDvdRom = 4,
    kMediaDvdR = 5,
    kMediaDvdRw = 6,
    kMediaDvdRam = 7,
    kMediaDvdPlusR = 8,
    kMediaDvdPlusRw = 9,
};

// Disc status (MediaStatus): 0 empty, 1 incomplete (appendable), 2 complete, 3 other.
// Last session state: 0 empty, 1 incomplete, 2 complete, 3 damaged.
struct DiscInfoRecord {
    std::int32_t Capacity = 0;  // bytes up to the last possible lead-out
    std::uint8_t LeadIn[3] = {};
    std::int32_t LeadInLBA = 0;
    std::uint8_t LeadOut[3] = {};
    std::int32_t LeadOutLBA = 0;
    std::int32_t MediaStatus = 0;
    std::int32_t LastSessionState = 0;
    std::int32_t MediaType = 0;
    std::int32_t CDRWType = 0;
    bool Erasable = false;
    std::uint8_t Tracks = 0;
    std::uint8_t Sessions = 0;
    double Size = 0;
    std::string Vendor;
};

inline constexpr const char* kUnknownManufacturer = "Unbekannt";

DiscInfoRecord ReadDiscInfoRecord(const std::string& DrvID);
std::int32_t GetDiscMediaType(const std::string& DrvID);
std::string GetDiscManufacturer(const std::string& DrvID);

// The ATIP key of a lead-in start: "97,24,00" (frames rounded down to tens).
std::string AtipManufacturerKey(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames);
// Name for a key from the manufacturer table; "Unbekannt" when no row has it.
std::string ManufacturerForKey(const std::string& key);

}  // namespace tavrin
