/*
 * Converts between minute:second:frame addresses and logical block addresses, using 75 frames per
 * second, 4500 per minute and a 150-frame offset, so 00:02:00 is address 0. Addresses below -150
 * use the form counted back from 100 minutes (offset 450150). The shift helpers accept any bit
 * count, and MSF2Parts reads "mm:ss:ff" text into numbers.
 */
#include "burner/drive/AddressMath.h"

#include <cstdio>

namespace tavrin {

std::int32_t MSF2LBA(std::int32_t mins, std::int32_t secs, std::int32_t frames, bool positive) {
    const std::int64_t base = std::int64_t{mins} * 4500 + std::int64_t{secs} * 75 + frames;
    // Example: (0, 2, 0) gives 0; (99, 59, 74) with positive false gives 449999 - 450150 = -151.
    const std::int64_t lba = (!positive && mins >= 90) ? base - 450150 : base - 150;
    return static_cast<std::int32_t>(lba);
}

std::string LBA2MSF(std::int32_t lba) {
    // LBA2MSF(-151) adds 450150, giving 449999, printed as 99:59:74; LBA2MSF(0) gives 00:02:00.
    const std::int64_t offset = lba < -150 ? 450150 : 150;
    std::int64_t rest = std::int64_t{lba} + offset;
    const std::int64_t minutes = rest / 4500;
    rest -= minutes * 4500;
    const std::int64_t seconds = rest / 75;
    const std::int64_t frames = rest - seconds * 75;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds), static_cast<long long>(frames));
    return text;
}

std::int32_t LShift(std::int32_t value, std::int32_t bits) {
    // A count of zero or less returns value unchanged, and one above 31 gives 0 instead of an
    // undefined shift. The shift is done unsigned, so RShift is logical: RShift(-1, 28) is 15.
    if (bits <= 0) return value;
    if (bits > 31) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << bits);
}

std::int32_t RShift(std::int32_t value, std::int32_t bits) {
    if (bits <= 0) return value;
    if (bits > 31) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) >> bits);
}

bool IsBitSet(std::uint8_t value, int bitNumber) {
    return bitNumber >= 0 && bitNumber < 8 && ((value >> bitNumber) & 1);
}

namespace {
// Skips leading spaces, stops at the first other non-digit, and stops once the value passes
// 1000000; empty or non-numeric text gives 0.
std::int32_t NumberOf(const std::string& text) {
    std::int64_t n = 0;
    bool any = false;
    for (char c : text) {
        if (c == ' ' && !any) continue;
        if (c < '0' || c > '9') break;
        any = true;
        n = n * 10 + (c - '0');
        if (n > 1000000) break;
    }
    return static_cast<std::int32_t>(n);
}
}  // namespace

MsfParts MSF2Parts(const std::string& text) {
    MsfParts parts;
    const auto first = text.find(':');
    parts.minutes = NumberOf(text.substr(0, first));
    if (first == std::string::npos) return parts;
    // Seconds use at most two characters after the first colon. "12:34:56" gives 12, 34, 56; text
    // with no colon sets only minutes.
    parts.seconds = NumberOf(text.substr(first + 1, 2));
    const auto second = text.find(':', first + 1);
    if (second != std::string::npos) parts.frames = NumberOf(text.substr(second + 1));
    return parts;
}

}  // namespace tavrin
