// Progress reaches the widgets a few times a second however often it changes, and the last
// state always arrives.

#include <gtest/gtest.h>

#include "app/tools/ProgressThrottle.h"
#include "app/tools/tests/ToolsTestApp.h"

namespace quorvex {
namespace {

// 10000 changes made without returning to the event loop lead to one publication at once; the rest
// are merged into one pending publication that a timer delivers later.
TEST(ProgressThrottle, AFloodOfChangesIsPublishedOnceThenTheLastStateFollows) {
    testing::EnsureCoreApplication();
    int state = 0;
    QList<int> published;
    ProgressThrottle throttle([&] { published << state; }, 100);
    for (state = 1; state <= 10000; ++state) throttle.changed();
    // The loop leaves `state` at 10001; it is set back because the callback reads `state` when it
    // runs, not when `changed` was called.
    state = 10000;
    EXPECT_EQ(published, QList<int>{1});
    EXPECT_TRUE(throttle.pending());
    // Running events for up to 5 s lets the 100 ms timer fire; the second publication sees the
    // final state.
    EXPECT_TRUE(testing::RunEventsFor(5000, [&] { return published.size() == 2; }));
    EXPECT_EQ(published, (QList<int>{1, 10000}));
    EXPECT_FALSE(throttle.pending());
}

TEST(ProgressThrottle, FlushPublishesAPendingChangeAtOnceAndOnlyThen) {
    testing::EnsureCoreApplication();
    int publications = 0;
    // The 10 s interval keeps the timer from firing during the test, so only `changed`, `flush`
    // and `publishNow` cause publications.
    ProgressThrottle throttle([&] { ++publications; }, 10000);
    throttle.flush();
    EXPECT_EQ(publications, 0);
    throttle.changed();
    throttle.changed();
    // The first change publishes at once; the second only becomes pending.
    EXPECT_EQ(publications, 1);
    throttle.flush();
    EXPECT_EQ(publications, 2);
    throttle.flush();
    EXPECT_EQ(publications, 2);
    // `publishNow` publishes even though nothing is pending.
    throttle.publishNow();
    EXPECT_EQ(publications, 3);
}

}  // namespace
}  // namespace quorvex
