/*
 * Checks that claiming a file or folder path gives it back unchanged the first time, and with the
 * next free "-N" suffix on later claims. The suffix goes before the name's last extension, and
 * never into a dot of the folder part. After clear(), every earlier claim is forgotten.
 */
#include "app/common/ClaimedNames.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(ClaimedNames, ASecondClaimOfANameGetsTheNextFreeNumber) {
    ClaimedNames names;
    EXPECT_EQ(names.claimFile("/d/clip.avi"), "/d/clip.avi");
    EXPECT_EQ(names.claimFile("/d/clip.avi"), "/d/clip-2.avi");
    EXPECT_EQ(names.claimFile("/d/./clip.avi"), "/d/clip-3.avi");  // another spelling, the same file
    // A numbered name that was handed out counts as a name of its own, so claiming it again adds
    // another "-2" rather than moving on to "-3".
    EXPECT_EQ(names.claimFile("/d/clip-2.avi"), "/d/clip-2-2.avi");
    EXPECT_EQ(names.claimFile("/d/clip.mp4.mpeg"), "/d/clip.mp4.mpeg");
    // Only the last dot starts the extension, so "-2" goes between "clip.mp4" and ".mpeg".
    EXPECT_EQ(names.claimFile("/d/clip.mp4.mpeg"), "/d/clip.mp4-2.mpeg");
    EXPECT_EQ(names.claimFile("/d.x/noext"), "/d.x/noext");
    EXPECT_EQ(names.claimFile("/d.x/noext"), "/d.x/noext-2");  // a dot in the folder is not an extension
    EXPECT_EQ(names.claimFolder("/d/my.clip/"), "/d/my.clip/");
    EXPECT_EQ(names.claimFolder("/d/my.clip/"), "/d/my.clip-2/");
    names.clear();
    EXPECT_EQ(names.claimFile("/d/clip.avi"), "/d/clip.avi");
}

}  // namespace
}  // namespace quorvex
