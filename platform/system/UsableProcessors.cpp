#include "platform/system/UsableProcessors.h"

#include <sched.h>

#include <cerrno>

#include <algorithm>
#include <thread>
#include <vector>

namespace quorvex {

unsigned UsableProcessors() {
    // A fixed cpu_set_t holds 1024 processors; larger machines need a bigger set, so grow it
    // until the kernel accepts it.
    for (size_t processors = CPU_SETSIZE; processors <= 64 * 1024; processors *= 2) {
        const size_t bytes = CPU_ALLOC_SIZE(processors);
        std::vector<unsigned char> storage(bytes);
        auto* set = reinterpret_cast<cpu_set_t*>(storage.data());
        if (sched_getaffinity(0, bytes, set) == 0) return std::max(1, CPU_COUNT_S(bytes, set));
        if (errno != EINVAL) break;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace quorvex
