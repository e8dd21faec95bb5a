// How many items run at once: the cores counted are those the process may use (taskset).

#include "app/common/ConvertAtOnce.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace quorvex {
namespace {

// Pins the calling thread to `cores` CPUs for the test's lifetime, as `taskset` would.
class PinnedThread {
public:
    explicit PinnedThread(int cores) {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            CPU_SET(cpu, &set);
            ++taken;
        }
        pinned_ = sched_setaffinity(0, sizeof set, &set) == 0;
    }
    ~PinnedThread() { sched_setaffinity(0, sizeof saved_, &saved_); }
    bool pinned() const { return pinned_; }

private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

TEST(ConvertAtOnceTest, AutomaticFollowsTheUsableCoresUpToFour) {
    {
        PinnedThread one(1);
        ASSERT_TRUE(one.pinned());
        EXPECT_EQ(UsableCores(), 1);
        EXPECT_EQ(ItemsAtOnce(0), 1);
    }
    const int cores = UsableCores();
    EXPECT_EQ(AutomaticItemsAtOnce(), std::min(cores, 4));
    if (cores >= 2) {
        PinnedThread two(2);
        EXPECT_EQ(ItemsAtOnce(0), 2);
    }
}

TEST(ConvertAtOnceTest, AChosenCountIsKeptWithinTheOffer) {
    EXPECT_EQ(ItemsAtOnce(1), 1);
    EXPECT_EQ(ItemsAtOnce(6), 6);
    EXPECT_EQ(ItemsAtOnce(99), kMaxItemsAtOnce);
    EXPECT_EQ(ItemsAtOnce(-3), AutomaticItemsAtOnce());
}

}  // namespace
}  // namespace quorvex
