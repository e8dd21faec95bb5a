#pragma once
// Runs code on a thread that may use only some of the processors this process may use, the way
// `taskset` restricts a whole program: code that sizes its threads by the processors it may use
// can then be checked for any count on any machine.

#include <sched.h>

#include <thread>
#include <utility>

#include <gtest/gtest.h>

// Calls `work` on a new thread restricted to the first `count` processors of the caller's set.
// Returns false (the test should skip) when the caller has fewer than `count` processors.
template <typename Work>
bool OnFewerProcessors(int count, Work&& work) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0 || CPU_COUNT(&mine) < count) return false;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &fewer), ++taken;
    }
    bool restricted = false;
    std::thread([&] {
        restricted = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
        if (restricted) std::forward<Work>(work)();
    }).join();
    EXPECT_TRUE(restricted) << "could not restrict the thread to " << count << " processors";
    return restricted;
}
