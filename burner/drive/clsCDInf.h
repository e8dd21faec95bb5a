#pragma once
// The disc in a drive, as the writer needs to judge it: writable, empty, how large, who made it.

#include <cstdint>
#include <string>

#include "burner/drive/DiscInfo.h"
#include "burner/drive/clsMSF.h"

namespace tavrin {

class clsCDInf {
public:
    // True when the drive was ready and the record was read; when not ready every property
    // keeps its old value.
    bool GetInfo(const std::string& DrvID);

    std::int32_t Capacity() const { return record_.Capacity; }
    std::int32_t size() const;
    const std::string& CDRWVendor() const { return record_.Vendor; }
    bool Erasable() const { return record_.Erasable; }
    std::uint8_t Tracks() const { return record_.Tracks; }
    std::uint8_t Sessions() const { return record_.Sessions; }
    const clsMSF& LeadInMSF() const { return leadIn_; }
    const clsMSF& LeadOutMSF() const { return leadOut_; }
    std::int32_t LastSessionState() const { return record_.LastSessionState; }
    std::int32_t MediaStatus() const { return record_.MediaStatus; }
    std::int32_t CDRWType() const { return record_.CDRWType; }
    std::int32_t MediaType() const { return record_.MediaType; }

private:
    DiscInfoRecord record_;
    clsMSF leadIn_;
    clsMSF leadOut_;
};

}  // namespace tavrin
