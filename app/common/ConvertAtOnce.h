#pragma once
// How many items the converter and the audio CD tool convert at once ("Convert at once"). One
// encoder rarely keeps every core busy on short or audio-only items, so by default as many run
// side by side as there are cores this process may use, at most four: beyond that the items
// mostly wait for the disk and for each other.

namespace quorvex {

inline constexpr int kMaxAutomaticItemsAtOnce = 4;
// The largest count the option offers.
inline constexpr int kMaxItemsAtOnce = 16;

// The cores this process may run on (its affinity mask, so `taskset` counts), at least 1.
int UsableCores();
// The automatic count: the usable cores, at most kMaxAutomaticItemsAtOnce.
int AutomaticItemsAtOnce();
// The stored option (0 or less: automatic; above kMaxItemsAtOnce: that) as a count.
int ItemsAtOnce(int option);

}  // namespace quorvex
