/*
 * Checks UsableProcessors against the process's own affinity, then on threads restricted to one,
 * two and three processors.
 */
#include "platform/system/UsableProcessors.h"

#include <sched.h>

#include <gtest/gtest.h>

#include "testing/OnFewerProcessors.h"

namespace quorvex {
namespace {

TEST(UsableProcessors, CountsTheProcessorsOfTheAffinityNotOfTheMachine) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&mine)));
    for (int count : {1, 2, 3}) {
        unsigned seen = 0;
        // Counts the caller lacks are skipped; a restricted thread must see exactly that count.
        if (!OnFewerProcessors(count, [&] { seen = UsableProcessors(); })) continue;
        EXPECT_EQ(seen, static_cast<unsigned>(count));
    }
}

}  // namespace
}  // namespace quorvex
