/*
 * Turns units at a rate into rounded milliseconds; non-positive input gives 0, and overflow
 * saturates.
 */
#include <cmath>

#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

uint32_t RoundedMilliseconds(double units, double unitsPerSecond) {
    if (unitsPerSecond <= 0 || units <= 0) return 0;
    const double ms = std::round(units / unitsPerSecond * 1000.0);
    return ms >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(ms);
}

}  // namespace tavrin::audio
