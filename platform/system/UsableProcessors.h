#pragma once

namespace quorvex {

// How many processors this process may run on: its CPU affinity (taskset, cgroup cpusets,
// container limits), not the machine's count that std::thread::hardware_concurrency() gives.
// Every thread count we choose starts from this, as libavcodec's automatic count does. At
// least 1.
unsigned UsableProcessors();

}  // namespace quorvex
