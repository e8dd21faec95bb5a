/*
 * Turns the stored "Convert at once" option into a count of items to run side by side, using the
 * process's affinity mask when the option is automatic.
 */
#include "app/common/ConvertAtOnce.h"

#include <sched.h>

#include <algorithm>

namespace quorvex {

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed affinity query counts as one core.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

int AutomaticItemsAtOnce() { return std::min(UsableCores(), kMaxAutomaticItemsAtOnce); }

int ItemsAtOnce(int option) {
    if (option <= 0) return AutomaticItemsAtOnce();
    return std::min(option, kMaxItemsAtOnce);
}

}  // namespace quorvex
