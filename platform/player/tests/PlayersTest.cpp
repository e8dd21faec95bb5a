/*
 * Drives both preview players and the external window against real clips made with ffmpeg, and the
 * script wrapper against a script the media module rejects. The suite makes one 2 s clip with
 * picture and sound in a temporary folder, named with blanks to exercise quoting, and each test
 * gets a fresh area widget with a layout, shown. Playback starts asynchronously, so timing checks
 * use ASSERT_EVENTUALLY with 20 s limits.
 */
#include "platform/player/ExternalPlayerWindow.h"
#include "platform/player/MpvPreviewPlayer.h"
#include "platform/player/MpvVideoWidget.h"
#include "platform/player/QtMediaPreviewPlayer.h"
#include "platform/player/ScriptPlayback.h"
#include "testing/Eventually.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class PlayersTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the clip is made a single time; an ffmpeg that cannot run or
    // fails stops the suite here.
    static void SetUpTestSuite() {
        testing::EnsureApplication();
        dir = new QTemporaryDir;
        clip = dir->path() + "/clip with blanks.mp4";
        // -shortest ends the output with the shorter input; both are 2 s, which the duration check
        // expects within 0.1 s.
        ASSERT_EQ(
            QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2", "-f",
                                         "lavfi", "-i", "sine=d=2", "-shortest", "-c:v", "mpeg4", "-c:a", "aac", clip}),
            0);
    }
    static void TearDownTestSuite() { delete dir; }

    void SetUp() override {
        // The players add their video widgets to this layout, and each test has its own area, so
        // widgets of earlier tests are not in it.
        area.setLayout(new QVBoxLayout);
        area.resize(160, 120);
        area.show();
    }

    static QTemporaryDir* dir;
    static QString clip;
    QWidget area;
};
QTemporaryDir* PlayersTest::dir = nullptr;
QString PlayersTest::clip;

TEST_F(PlayersTest, MpvPlaysPausesDrawsAndStops) {
    // Silent sets ao=null, so the test needs no sound device.
    MpvPreviewPlayer player(&area, true);
    ASSERT_TRUE(player.widget()->isValid());
    EXPECT_EQ(player.state(), IPreviewPlayer::State::Idle);
    player.open(clip);
    player.play();
    ASSERT_EVENTUALLY(player.state() == IPreviewPlayer::State::Playing, 20000);
    ASSERT_EVENTUALLY(player.position() > 0.2, 20000);
    // About 2.0 s, the length both ffmpeg inputs were cut to.
    EXPECT_NEAR(player.duration(), 2.0, 0.1);
    // The picture reached the widget: testsrc is colourful, never black everywhere.
    const QImage shot = player.widget()->grab().toImage();
    EXPECT_NE(shot.pixelColor(80, 30), QColor(Qt::black));
    player.pause();
    ASSERT_EVENTUALLY(player.state() == IPreviewPlayer::State::Paused, 20000);
    player.resume();
    ASSERT_EVENTUALLY(player.state() == IPreviewPlayer::State::Playing, 20000);
    player.stop();
    ASSERT_EVENTUALLY(player.state() == IPreviewPlayer::State::Idle, 20000);
}

TEST_F(PlayersTest, QtMultimediaPlaysAndPauses) {
    QtMediaPreviewPlayer player(&area);
    player.open(clip);
    player.play();
    ASSERT_EVENTUALLY(player.state() == IPreviewPlayer::State::Playing, 20000);
    ASSERT_EVENTUALLY(player.duration() > 1.5, 20000);
    player.pause();
    // Expected at once, without waiting, unlike the mpv test.
    EXPECT_EQ(player.state(), IPreviewPlayer::State::Paused);
    player.close();
    // close() stops the player and clears its source, so Idle is expected at once.
    EXPECT_EQ(player.state(), IPreviewPlayer::State::Idle);
}

// An item with a range previews from the range's start: a 30 s clip reaches second 20 at once.
TEST_F(PlayersTest, BothPlayersStartWhereTheyAreToldTo) {
    const QString longClip = dir->path() + "/long.mp4";
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:d=30", "-c:v",
                                           "mpeg4", longClip}),
              0);
    {
        MpvPreviewPlayer player(&area, true);
        player.open(longClip);
        player.playFrom(20);
        ASSERT_EVENTUALLY(player.position() >= 20, 20000);
    }
    QtMediaPreviewPlayer player(&area);
    player.open(longClip);
    player.playFrom(20);
    ASSERT_EVENTUALLY(player.position() >= 20, 20000);
    player.close();
}

TEST_F(PlayersTest, ExternalWindowPlaysThePathInsideTheQuotes) {
    // The window title is the given name followed by " - External Player".
    auto* named = new ExternalPlayerWindow(clip, true, "Holiday, day one");
    EXPECT_EQ(named->windowTitle(), "Holiday, day one - External Player");
    // Deleted directly, since this window was never shown or closed.
    delete named;
    // The quoted argument goes through PathOfPlayerArgument first, as the module entry does, so
    // path() must equal the clip without quotes.
    auto* window = new ExternalPlayerWindow(PathOfPlayerArgument('"' + clip + '"'), true);
    EXPECT_EQ(window->windowTitle(), "clip with blanks.mp4 - External Player");
    window->show();
    EXPECT_EQ(window->path(), clip);
    ASSERT_EVENTUALLY(window->video()->position() > 0.1, 20000);
    window->close();  // deletes itself
}

// The external player that the effects window's Run opens: a script the media module cannot
// render opens nothing, and the user learns which line of it is wrong.
TEST_F(PlayersTest, AScriptThatCannotBeRenderedIsToldWithItsWrongLine) {
    // Records every argument it gets; the list must stay empty when the script fails.
    struct Untouched : IExternalPlayer {
        void playExternal(const QString& argument, const QString&) override { played << argument; }
        QStringList played;
    };
    const QString script = dir->path() + "/effects.avs";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("File1 = Directshowsource(\"" + clip.toUtf8() +
               "\")\r\nvideoclip = File1\r\nvideoclip = Sparkle (videoclip)\r\nreturn videoclip\r\n");
    file.close();
    auto inner = std::make_unique<Untouched>();
    Untouched& played = *inner;
    QStringList told;
    ScriptRenderingExternalPlayer player(std::move(inner), [&](const QString& problem) { told << problem; });
    // A quoted path and an empty title, as they would come from a command line.
    player.playExternal('"' + script + '"', QString());
    EXPECT_TRUE(played.played.isEmpty());
    // Exactly one message: the failure is told once, and nothing was played.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("The script cannot be shown: ")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("effects script " + script + ": line 3: the effect Sparkle is not supported"))
        << told[0].toStdString();
}

}  // namespace
}  // namespace quorvex
