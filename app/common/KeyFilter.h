#pragma once
// Numeric fields take only digits, "-" and backspace.

namespace quorvex {

inline constexpr int kBackspaceKey = 8;
inline constexpr int kMinusKey = 45;

// The typed character's code when it may go into a numeric field, otherwise 0 (dropped). The
// field then shows the tip "Numbers only." (NumbersOnlyTipText) at itself.
int NumbersOnlyKey(int keyCode);

inline constexpr const char* NumbersOnlyTipText = "Numbers only.";

}  // namespace quorvex
