/*
 * Drives PreviewController with fake players that write every call into one shared FakePlayerLog,
 * then checks the calls in order, the created and destroyed counts, the timers, and the text and
 * slider signals. Mode 1 keeps one player across plays and switches items by seeking to 0,
 * stopping, closing and reopening. Mode 0 makes a player at each play and drops it at stop.
 * PathOfPlayerArgument is checked on its own.
 */
#include "app/shell/PreviewController.h"

#include "app/shell/testing/FakePreviewPlayer.h"
#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class PreviewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { testing::EnsureCoreApplication(); }
    // The cast holds because the player factory below only ever makes FakePreviewPlayer objects.
    FakePreviewPlayer* fake() const { return static_cast<FakePreviewPlayer*>(preview.player()); }

    // Declared before preview, so it is built first and destroyed last; both factories capture
    // this and write into it.
    FakePlayerLog log;
    // The mode argument is ignored: every player the controller asks for is a fake.
    PreviewController preview{[this](int) { return std::make_unique<FakePreviewPlayer>(log); },
                              [this] { return std::make_unique<FakeExternalPlayer>(log); }};
};

TEST_F(PreviewControllerTest, ModeOnePlayTwiceDoesNotRestartAndResumesAPause) {
    preview.setMode(1);
    QSignalSpy total(&preview, &PreviewController::totalTextChanged);
    preview.PlayStart("/m/a.avi");
    EXPECT_EQ(log.calls, (QStringList{"close", "open /m/a.avi", "play"}));
    EXPECT_EQ(total.last().first().toString(), "0:02:00");
    EXPECT_TRUE(preview.positionTimerActive());
    preview.PlayStart("/m/a.avi");
    EXPECT_EQ(log.calls.size(), 3);  // still playing: nothing happens
    preview.PlayPause();
    EXPECT_EQ(fake()->state(), IPreviewPlayer::State::Paused);
    // A paused player is resumed rather than reopened, so the log gains only "resume" and one
    // player was ever made.
    preview.PlayStart("/m/a.avi");
    EXPECT_EQ(log.calls.last(), "resume");
    EXPECT_EQ(log.created, 1);
}

TEST_F(PreviewControllerTest, ModeOneAnotherItemStopsTheFirstAndSeeksFromTheSlider) {
    preview.setMode(1);
    preview.PlayStart("/m/a.avi");
    fake()->setPosition(42);
    QSignalSpy label(&preview, &PreviewController::positionTextChanged);
    preview.positionTick();
    // The label is h:mm:ss: 42 seconds reads 0:00:42, and the later 61 reads 0:01:01.
    EXPECT_EQ(label.last().first().toString(), "0:00:42");
    preview.sliderMovedByUser(61);
    EXPECT_EQ(log.calls.last(), "seek 61");
    EXPECT_EQ(label.last().first().toString(), "0:01:01");
    log.calls.clear();
    preview.PlayStart("/m/b.avi");
    EXPECT_EQ(log.calls, (QStringList{"seek 0", "stop", "close", "open /m/b.avi", "play"}));
    EXPECT_EQ(preview.previewedFile(), "/m/b.avi");
}

TEST_F(PreviewControllerTest, ModeZeroCreatesAPlayerPerPlayAndDropsItAtStop) {
    preview.setMode(0);
    preview.PlayStart("/m/a.avi");
    EXPECT_TRUE(preview.hasPlayerObject());
    EXPECT_TRUE(preview.serviceTimerActive());
    EXPECT_TRUE(preview.statusTimerActive());
    preview.sliderMovedByUser(30);  // the slider moves the playback in this mode too
    EXPECT_EQ(log.calls.last(), "seek 30");
    fake()->setPosition(3);
    // Position 3 minus 5 is -2, which is clamped to a seek to 0.
    preview.seekBy(-5);  // never before the start
    EXPECT_EQ(log.calls.last(), "seek 0");
    preview.PlayPause();
    preview.PlayPause();  // only a playing player pauses; a paused one stays paused
    EXPECT_EQ(fake()->state(), IPreviewPlayer::State::Paused);
    preview.PlayStart("/m/a.avi");
    EXPECT_EQ(fake()->state(), IPreviewPlayer::State::Playing);

    // The external player leaves the preview playing, and gets the path as one quoted argument.
    preview.playExternal("/m/with blanks.avi");
    EXPECT_EQ(log.externalArguments, QStringList{"\"/m/with blanks.avi\""});
    EXPECT_EQ(fake()->state(), IPreviewPlayer::State::Playing);

    QSignalSpy slider(&preview, &PreviewController::sliderValueChanged);
    preview.PlayStop();
    EXPECT_FALSE(preview.hasPlayerObject());
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_FALSE(preview.serviceTimerActive());
    EXPECT_EQ(slider.last().first().toInt(), 0);
    preview.PlayStop();  // no player: nothing
    EXPECT_EQ(log.created, 1);
}

TEST(PlayerArgument, QuotesAreRemoved) {
    EXPECT_EQ(PathOfPlayerArgument("\"/a b/c.avi\""), "/a b/c.avi");
    EXPECT_EQ(PathOfPlayerArgument("/a/c.avi"), "/a/c.avi");
}

}  // namespace
}  // namespace quorvex
