#pragma once
// A 64-bit fingerprint of one 2352-byte audio sector, kept for every sector sent so that the
// disc can be read back and compared after the burn without keeping the audio itself (eight
// bytes per sector: under 3 MB for 80 minutes).

#include <cstdint>
#include <cstring>

#include "burner/writer/BurnResult.h"

namespace tavrin {

inline std::uint64_t SectorSum(const std::uint8_t* sector) {
    // Word-wise FNV-1a: each step is a bijection of the running value, so a sector that differs
    // from the one sent in a single word always gets another fingerprint.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::uint32_t at = 0; at < kSectorBytes; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, sector + at, sizeof word);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 31;
    }
    return h;
}

}  // namespace tavrin
