// The preview area: keys, the position bar, following the selection, and both real players.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "testing/Eventually.h"

#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTest>

namespace quorvex {
namespace {

TEST_F(MainWindowTest, PreviewKeysPlayPauseAndJumpAndAClickOnTheBarSeeksThere) {
    writeList("Films", {"a.avi"});
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->grid()->selectRow(0, 3);
    window->previewArea()->setFocus();
    QTest::keyClick(window->previewArea(), Qt::Key_Space);
    ASSERT_TRUE(window->preview().hasPlayerObject());
    EXPECT_EQ(playerLog.calls.last(), "play");
    QTest::keyClick(window->previewArea(), Qt::Key_Right);
    EXPECT_EQ(playerLog.calls.last(), "seek 5");

    // The fake plays 120 s: a click three quarters along the bar jumps well past the middle.
    window->preview().statusTick();
    QSlider* slider = window->previewSlider();
    ASSERT_EQ(slider->maximum(), 120);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    EXPECT_GT(slider->value(), 70);
    EXPECT_EQ(playerLog.calls.last(), "seek " + QString::number(slider->value()));

    window->previewArea()->setFocus();
    QTest::keyClick(window->previewArea(), Qt::Key_Space);
    EXPECT_EQ(playerLog.calls.last(), "pause");
}

TEST_F(MainWindowTest, PreviewFollowsTheSelectionAndStopsForARemovedItem) {
    writeList("Films", {"a.avi", "b.avi"});
    open();
    const QString a = window->items().cell(0, ItemColumn::Source);
    const QString b = window->items().cell(1, ItemColumn::Source);
    window->grid()->selectRow(0, 3);
    window->runCommand("PreviewPlay");
    EXPECT_EQ(window->preview().previewedFile(), a);
    EXPECT_EQ(playerLog.calls, (QStringList{"open " + a, "play"}));  // mode 0
    window->runCommand("PreviewPause");
    EXPECT_EQ(playerLog.calls.last(), "pause");
    // b is converted from 0:00:30 on: its preview starts there too.
    window->items().setCell(1, ItemColumn::RangeAll, "0");
    window->items().setCell(1, ItemColumn::RangeStartTime, "30");
    window->items().setCell(1, ItemColumn::RangeLengthTime, "20");
    window->grid()->selectRow(1, 3);
    playerLog.calls.clear();
    window->runCommand("PreviewPlay");
    EXPECT_EQ(window->preview().previewedFile(), b);
    EXPECT_EQ(playerLog.destroyed, 1);
    EXPECT_EQ(playerLog.calls, (QStringList{"stop", "close", "open " + b, "play", "seek 30"}));

    // The external player is titled with the item's name.
    window->runCommand("External Player");
    EXPECT_EQ(playerLog.externalArguments, QStringList{'"' + b + '"'});
    EXPECT_EQ(playerLog.externalTitles, QStringList{"b.avi"});
    EXPECT_TRUE(window->preview().hasPlayerObject());

    window->runCommand("Remove");  // the previewed item goes: the preview stops first
    EXPECT_FALSE(window->preview().hasPlayerObject());
    EXPECT_EQ(window->previewPositionLabel()->text(), "0:00:00");
}

TEST_F(MainWindowTest, PlayerToolbarDoesNothingOnAnEmptyList) {
    open();
    window->runCommand("PreviewPlay");
    window->runCommand("External Player");
    EXPECT_EQ(playerLog.created, 0);
    EXPECT_TRUE(playerLog.externalArguments.isEmpty());
}

// The mpv picture widget in the preview area; it comes from the mpv player module, which the
// window loads when it first plays, so it is known here by its class name only.
QWidget* MpvPicture(QWidget* area) {
    for (QWidget* child : area->findChildren<QWidget*>()) {
        if (QLatin1String(child->metaObject()->className()) == QLatin1String("quorvex::MpvVideoWidget")) return child;
    }
    return nullptr;
}

// A two-second clip made with ffmpeg in `mediaFolder`, as the one item of the list `listPath`.
bool WriteOneClipList(const QString& mediaFolder, const QString& listPath) {
    const QString clip = mediaFolder + "/clip.mp4";
    if (QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2", "-c:v",
                                     "mpeg4", clip}) != 0)
        return false;
    ItemListModel model;
    ItemRow row;
    row.cell(ItemColumn::File) = "clip.mp4";
    row.cell(ItemColumn::Source) = clip;
    model.appendItem(row);
    return SaveGridToFile(model, listPath).isEmpty();
}

// Both real players play the selected item inside the preview area.
TEST_F(MainWindowTest, RealPlayersPlayInThePreviewArea) {
    ::setenv("QUORVEX_PLAYER_SILENT", "1", 1);
    ASSERT_TRUE(WriteOneClipList(mediaDir.path(), lists.path() + "/Films.flst"));

    for (int mode : {0, 1}) {
        CurrentOptions().PlayerMode = mode;
        open(true);
        window->runCommand("PreviewPlay");
        ASSERT_TRUE(window->preview().hasPlayerObject());
        ASSERT_EVENTUALLY(window->preview().player()->state() == IPreviewPlayer::State::Playing, 20000);
        if (mode == 0) {
            EXPECT_NE(MpvPicture(window->previewArea()), nullptr);
        }
        ASSERT_EVENTUALLY(window->previewTotalLabel()->text() == QString("0:00:02"), 20000);
        window->runCommand("PreviewStop");
        if (mode == 0) {
            EXPECT_FALSE(window->preview().hasPlayerObject());
            EXPECT_EQ(MpvPicture(window->previewArea()), nullptr);
        } else {
            ASSERT_EVENTUALLY(window->preview().player()->state() == IPreviewPlayer::State::Idle, 20000);
        }
        dialogs.answerMessage(DialogAnswer::Yes);
        window->close();
        window.reset();
    }
    ::unsetenv("QUORVEX_PLAYER_SILENT");
}

// Without the mpv module the preview still plays, with the Qt player, and the user is told why.
TEST_F(MainWindowTest, WithoutTheMpvModuleTheQtPlayerPlays) {
    ::setenv("QUORVEX_MPV_MODULE", (mediaDir.path() + "/no such module.so").toLocal8Bit().constData(), 1);
    ASSERT_TRUE(WriteOneClipList(mediaDir.path(), lists.path() + "/Films.flst"));
    CurrentOptions().PlayerMode = 0;
    open(true);
    window->runCommand("PreviewPlay");
    ASSERT_TRUE(window->preview().hasPlayerObject());
    ASSERT_EVENTUALLY(window->preview().player()->state() == IPreviewPlayer::State::Playing, 20000);
    EXPECT_EQ(MpvPicture(window->previewArea()), nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(
        dialogs.messages()[0].text.startsWith("The mpv player cannot be used, so the preview plays "
                                              "with the Qt Multimedia player."));
    EXPECT_TRUE(dialogs.messages()[0].text.contains("no such module.so"));
    window->runCommand("PreviewStop");
    ::unsetenv("QUORVEX_MPV_MODULE");
}

}  // namespace
}  // namespace quorvex
