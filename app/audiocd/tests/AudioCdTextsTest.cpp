// The drive panel's texts: speed entries, disc capacity, disc state and the items' WAV names.
#include <gtest/gtest.h>

#include "app/audiocd/AudioCdDiscText.h"
#include "app/audiocd/AudioCdTexts.h"

namespace quorvex {
namespace {

TEST(AudioCdTexts, SpeedEntriesShowKilobytesAndWholeTimesCdSpeed) {
    const std::pair<int, const char*> cases[] = {
        {1764, "1764 KB/s (10x)"}, {3528, "3528 KB/s (20x)"}, {7056, "7056 KB/s (40x)"}, {175, "175 KB/s (0x)"}};
    for (const auto& [speed, text] : cases) EXPECT_EQ(SpeedEntryText(speed), text) << speed;
}

TEST(AudioCdTexts, CapacityDividesBy153535SoAnEightyMinuteBlankShowsEighty) {
    // 80 minutes of sectors: 360000 × 2352 bytes.
    EXPECT_EQ(CapacityText(qint64(360000) * 2352), "92 Min");
    // A whole multiple of the divisor gives exactly 80.0 minutes.
    EXPECT_EQ(CapacityText(qint64(80) * 60 * 153535), "80 Min");
    // 359849 sectors of 2048 bytes come to just over 80.0 minutes, which rounds to 80.
    EXPECT_EQ(CapacityText(qint64(359849) * 2048), "80 Min");
    // Whole minutes, rounded: 80 minutes and 29 seconds' worth still show 80.
    EXPECT_EQ(CapacityText(qint64(80 * 60 + 29) * 153535), "80 Min");
    // 4831 seconds' worth is about 80.52 minutes, which rounds up.
    EXPECT_EQ(CapacityText(qint64(80 * 60 + 31) * 153535), "81 Min");
    EXPECT_EQ(CapacityText(qint64(79 * 60 + 29) * 153535), "79 Min");
    EXPECT_EQ(CapacityText(0), "0 Min");
    // A negative size gives a tiny negative minute count, and llround makes that 0.
    EXPECT_EQ(CapacityText(-1), "0 Min");
}

TEST(AudioCdTexts, DiscStateAndWavNames) {
    EXPECT_EQ(DiscStateText(""), "OK - Ready to be burn.");
    EXPECT_EQ(DiscStateText("Disk isn't empty."), "Disk isn't empty.");
    // Only the item name is lower-cased; the folder's trailing slash is what separates it from the
    // name.
    EXPECT_EQ(WavPathOf("/d/tmpcd/", "My Clip.MP4"), "/d/tmpcd/my clip.mp4.wav");
}

TEST(AudioCdDiscText, AlbumFromTheListNameTracksFromTheTagsPerformerWhenShared) {
    const AudioCdDiscText shared = DiscTextOf("Road \"Trip\"", {{"One", "Band"}, {"Two\nlines", "Band"}});
    // The test expects double quotes in the list name to become single quotes, and a line break in
    // a title to become a space.
    EXPECT_EQ(shared.title, "Road 'Trip'");
    EXPECT_EQ(shared.performer, "Band");
    EXPECT_EQ(shared.trackTitles, (QStringList{"One", "Two lines"}));
    EXPECT_EQ(shared.trackPerformers, (QStringList{"Band", "Band"}));
    // The disc performer stays empty unless every track names one and the same non-empty
    // performer, and it is also empty when there are no tracks.
    EXPECT_EQ(DiscTextOf("Mix", {{"One", "A"}, {"Two", "B"}}).performer, "");
    EXPECT_EQ(DiscTextOf("Mix", {{"One", "A"}, {"Two", ""}}).performer, "");
    EXPECT_EQ(DiscTextOf("Empty", {}).performer, "");
}

}  // namespace
}  // namespace quorvex
