#include "burner/drive/clsCDInf.h"

#include <cmath>
#include <cstdint>

#include "burner/drive/MmcCommands.h"

namespace tavrin {

bool clsCDInf::GetInfo(const std::string& DrvID) {
    if (!mmc::TestUnitReady(DrvID)) return false;
    record_ = ReadDiscInfoRecord(DrvID);
    leadIn_.SetLBA(record_.LeadInLBA);
    leadOut_.SetLBA(record_.LeadOutLBA);
    return true;
}

std::int32_t clsCDInf::size() const {
    const double rounded = std::nearbyint(record_.Size);
    // Larger than a 32-bit count (a DVD) reads as the largest one rather than wrapping.
    if (rounded > INT32_MAX) return INT32_MAX;
    if (!(rounded >= INT32_MIN)) return -1;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace tavrin
