#include "platform/player/ExternalPlayerWindow.h"
#include "platform/player/MpvPreviewPlayer.h"
#include "platform/player/MpvVideoWidget.h"
#include "platform/player/QtMediaPreviewPlayer.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class PlayersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "quorvex_player_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        dir = new QTemporaryDir;
        clip = dir->path() + "/clip with blanks.mp4";
        ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i",
                                               "testsrc=size=160x120:rate=25:d=2", "-f", "lavfi", "-i",
                                               "sine=d=2", "-shortest", "-c:v", "mpeg4", "-c:a", "aac", clip}),
                  0);
    }
    static void TearDownTestSuite() { delete dir; }

    void SetUp() override {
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
    MpvPreviewPlayer player(&area, true);
    ASSERT_TRUE(player.widget()->isValid());
    EXPECT_EQ(player.state(), IPreviewPlayer::State::Idle);
    player.open(clip);
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), IPreviewPlayer::State::Playing, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0.2, 5000);
    EXPECT_NEAR(player.duration(), 2.0, 0.1);
    // The picture reached the widget: testsrc is colourful, never black everywhere.
    const QImage shot = player.widget()->grab().toImage();
    EXPECT_NE(shot.pixelColor(80, 30), QColor(Qt::black));
    player.pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), IPreviewPlayer::State::Paused, 2000);
    player.resume();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), IPreviewPlayer::State::Playing, 2000);
    player.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), IPreviewPlayer::State::Idle, 2000);
}

TEST_F(PlayersTest, QtMultimediaPlaysAndPauses) {
    QtMediaPreviewPlayer player(&area);
    player.open(clip);
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), IPreviewPlayer::State::Playing, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player.duration() > 1.5, 5000);
    player.pause();
    EXPECT_EQ(player.state(), IPreviewPlayer::State::Paused);
    player.close();
    EXPECT_EQ(player.state(), IPreviewPlayer::State::Idle);
}

TEST_F(PlayersTest, ExternalWindowPlaysThePathInsideTheQuotes) {
    auto* window = new ExternalPlayerWindow(PathOfPlayerArgument('"' + clip + '"'), true);
    window->show();
    EXPECT_EQ(window->path(), clip);
    QTRY_VERIFY_WITH_TIMEOUT(window->video()->position() > 0.1, 5000);
    window->close();  // deletes itself
}

}  // namespace
}  // namespace quorvex
