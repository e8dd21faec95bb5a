/*
 * Maps a typed key code to itself or to 0, letting through only '0' to '9' (48 to 57), backspace
 * (8) and minus (45).
 */
#include "app/common/KeyFilter.h"

namespace quorvex {

int NumbersOnlyKey(int keyCode) {
    const bool digit = keyCode >= '0' && keyCode <= '9';
    return digit || keyCode == kBackspaceKey || keyCode == kMinusKey ? keyCode : 0;
}

}  // namespace quorvex
