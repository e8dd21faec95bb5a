#pragma once
// How a split divides its source: the length of a part, the part count the total label shows
// and the run bar's maximum. Whole seconds throughout; every division
// rounds a half to the even neighbour.

#include <QString>

namespace quorvex {

enum class SplitMode {
    ByParts,    // "Split to N parts"
    BySeconds,  // "Split each N seconds"
};

enum class SplitRefusal {
    None,
    TooSmall,      // the source is too short for the parts asked for
    NoParts,       // fewer than one part asked for
    NoPartLength,  // a part length below one second asked for
};

struct SplitPlan {
    SplitRefusal refusal = SplitRefusal::None;
    int partLength = 0;  // seconds per part
    int partCount = 0;   // what "Total (n/count)" shows; the parts made can be more
    int runMaximum = 0;  // the run bar's maximum
};

// `number` is the figure in the chosen mode's box.
SplitPlan PlanSplit(SplitMode mode, int sourceLengthSeconds, int number);

// The message a refused split shows.
QString SplitRefusalMessage(SplitRefusal refusal);

}  // namespace quorvex
