/*
 * Checks that NumbersOnlyKey returns ASCII digits, '-' and backspace (8) unchanged, and 0 for
 * every other code, including a digit from another script.
 */
#include "app/common/KeyFilter.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(NumbersOnlyKey, PassesDigitsMinusAndBackspaceOnly) {
    for (int key = 0; key < 256; ++key) {
        const bool passes = (key >= '0' && key <= '9') || key == 8 || key == '-';
        EXPECT_EQ(NumbersOnlyKey(key), passes ? key : 0) << key;
    }
    EXPECT_EQ(NumbersOnlyKey(0x0661), 0);  // a non-Latin digit
}

}  // namespace
}  // namespace quorvex
