#pragma once
// One minutes:seconds:frames time, convertible to and from a logical block address.

#include <cstdint>
#include <string>

namespace tavrin {

class clsMSF {
public:
    std::int32_t M = 0;
    std::int32_t s = 0;
    std::int32_t F = 0;

    // "MM:SS:FF"
    std::string MSF() const;
    void SetMSF(const std::string& text);
    // Always the positive form: 97:24:00 reads back as 438150.
    std::int32_t LBA() const;
    void SetLBA(std::int32_t lba);
};

}  // namespace tavrin
