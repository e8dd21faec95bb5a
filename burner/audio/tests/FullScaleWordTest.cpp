/*
 * Checks that FullScaleWord turns a sample in the range -1 to 1 into a signed 16-bit word. It
 * scales by 32768, rounds halfway cases to the even neighbour, clips at both ends and gives 0 for
 * NaN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "burner/audio/FullScaleWord.h"

namespace tavrin::audio {
namespace {

TEST(FullScaleWord, RoundsHalfwayToEvenClipsAndSilencesNaN) {
    // One step of the output word. For example, 1.5 * kStep scales to 1.5, which lies halfway
    // between 1 and 2 and rounds to the even 2, and 2.5 * kStep also rounds to 2.
    constexpr double kStep = 1.0 / 32768;
    const struct {
        double in;
        int16_t out;
    } cases[] = {
        {0.0, 0},
        {0.5 * kStep, 0},
        {1.5 * kStep, 2},
        {2.5 * kStep, 2},
        {-0.5 * kStep, 0},
        {-1.5 * kStep, -2},
        {0.49 * kStep, 0},
        {0.51 * kStep, 1},
        {-0.51 * kStep, -1},
        {32766.5 * kStep, 32766},
        {32767.4 * kStep, 32767},
        {32767.5 * kStep, 32767},
        {1.0, 32767},
        {1.7, 32767},
        {-1.0, -32768},
        {-1.0 - kStep, -32768},
        {-40.0, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        // The message prints the scaled value, so a failing case shows where it fell between two
        // words.
        EXPECT_EQ(FullScaleWord(c.in), c.out) << c.in * 32768;
        // Away from the ends and NaN it is the processor's own rounding, clipped.
        if (std::isfinite(c.in)) {
            // lrint rounds in the current rounding mode, which is round-to-nearest-even by
            // default. The clamp matches the clipping, so 1.0 scales to 32768 and becomes 32767.
            EXPECT_EQ(FullScaleWord(c.in), std::clamp(std::lrint(c.in * 32768), -32768L, 32767L));
        }
    }
}

}  // namespace
}  // namespace tavrin::audio
