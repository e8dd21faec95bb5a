#pragma once
// The address arithmetic as an object, for code that holds one (same rules as cCDROM's).

#include <cstdint>
#include <string>

#include "burner/drive/AddressMath.h"

namespace tavrin {

class clsMISC {
public:
    bool IsBitSet(std::uint8_t InByte, int bit) const { return tavrin::IsBitSet(InByte, bit); }
    MsfParts MSF2Parts(const std::string& msf) const { return tavrin::MSF2Parts(msf); }
    std::int32_t MSF2LBA(std::int32_t m, std::int32_t s, std::int32_t f, bool positive = true) const {
        return tavrin::MSF2LBA(m, s, f, positive);
    }
    std::string LBA2MSF(std::int32_t lba) const { return tavrin::LBA2MSF(lba); }
    std::int32_t RShift(std::int32_t v, std::int32_t bits) const { return tavrin::RShift(v, bits); }
    std::int32_t LShift(std::int32_t v, std::int32_t bits) const { return tavrin::LShift(v, bits); }
};

}  // namespace tavrin
