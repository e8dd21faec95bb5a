// What a new user meets in the main window: the list used last opens again after a restart, the
// tool windows open wholly on the screen whatever the main window's place, "Edit Effects" in a
// script item's right-click menu, help pages from the windows it owns, and effects scripts that
// play (preview and Run) through the program's own rendering.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/audiocd/ui/AudioCdWindow.h"
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectsWindow.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace quorvex {
namespace {

// The first picture of a media file, through Debian's ffmpeg.
QImage FirstFrame(const QString& media, const QString& png) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-i", media, "-frames:v", "1", png});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return QImage(png);
}

// Two seconds of a picture red on the left and blue on the right, with a tone; empty on failure.
QString RedBlueClip(const QString& folder) {
    const QString clip = folder + "/halves.avi";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=c=red:s=160x120:d=2:r=25",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=c=blue:s=160x120:d=2:r=25",
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=frequency=440:d=2",
                            "-filter_complex",
                            "[0:v][1:v]hstack[v]",
                            "-map",
                            "[v]",
                            "-map",
                            "2:a",
                            "-c:v",
                            "mpeg4",
                            "-q:v",
                            "2",
                            "-c:a",
                            "pcm_s16le",
                            clip});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? clip : QString();
}

bool Near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
}

TEST_F(MainWindowTest, TheListUsedLastOpensAfterARestart) {
    writeList("Alpha", {"a"});
    const QString zulu = writeList("Zulu", {"z"});
    open();
    EXPECT_EQ(window->tree()->selectedText(), "Alpha");  // nothing used yet: the first
    emit window->tree()->nodeClicked(window->tree()->findList(zulu));
    ASSERT_EQ(window->tree()->selectedText(), "Zulu");
    dialogs.answerMessage(DialogAnswer::Yes);
    window->close();
    window.reset();

    open();
    EXPECT_EQ(window->tree()->selectedText(), "Zulu");
    EXPECT_EQ(order(), "z");

    // A list that has gone since gives way to the first one.
    dialogs.answerMessage(DialogAnswer::Yes);
    window->close();
    window.reset();
    ASSERT_TRUE(QFile::remove(zulu));
    open();
    EXPECT_EQ(window->tree()->selectedText(), "Alpha");
}

TEST_F(MainWindowTest, ToolWindowsOpenWhollyOnTheScreenFromALowMainWindow) {
    writeList("Films", {"a"});
    open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window->setGeometry(area.left() + 20, area.bottom() - 300, area.width() - 40, 280);
    window->runCommand("Audio Burner");
    auto* burner = window->findChild<AudioCdWindow*>();
    ASSERT_NE(burner, nullptr);
    EXPECT_TRUE(area.contains(burner->geometry())) << "audio CD window off the screen";
    window->runCommand("Video Effects (AVS Creator)");
    auto* effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(area.contains(effects->geometry())) << "effects window off the screen";
    burner->close();
    effects->close();
}

// "Edit Effects" in the item's right-click menu, for a script item only; it opens the script.
TEST_F(MainWindowTest, TheRightClickMenuOffersEditEffectsForAScriptItem) {
    writeList("Films", {"clip.avi", "effects.avs"});
    open();
    QFile script(window->items().cell(1, ItemColumn::Source));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#The files:\r\nFile1 = Directshowsource(\"" + window->items().cell(0, ItemColumn::Source).toUtf8() +
                 "\")\r\nvideoclip = File1\r\n\r\n#The effects:\r\nvideoclip = Reverse (videoclip)\r\n\r\n#Return the "
                 "results:\r\nreturn videoclip\r\n");
    script.close();
    QMenu* menu = window->menuByName("ItemList");
    QAction* editEffects = window->action("RCEdit Effects");
    ASSERT_NE(editEffects, nullptr);
    EXPECT_EQ(editEffects->text(), "Edit Effects");
    for (int row : {0, 1}) {
        const QRect cell = window->grid()->visualRect(window->items().index(row, 2));
        QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(window->grid()->viewport(), Qt::RightButton, {}, cell.center());
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(editEffects->isVisible(), row == 1) << "row " << row;
        menu->hide();
    }
    editEffects->trigger();
    auto* effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->CreateAVS().count("Reverse (videoclip)"), 1);
    effects->close();
}

// Play on a script item in the preview: the player is handed the rendering, never the script.
TEST_F(MainWindowTest, ThePreviewPlaysAScriptItemThroughItsRendering) {
    const QString source = RedBlueClip(mediaDir.path());
    ASSERT_FALSE(source.isEmpty());
    writeList("Films", {"turned.avs"});
    open();
    QFile script(window->items().cell(0, ItemColumn::Source));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#The files:\r\nFile1 = Directshowsource(\"" + source.toUtf8() +
                 "\")\r\nvideoclip = File1\r\n\r\n#The effects:\r\nvideoclip = TurnLeft (videoclip)\r\n\r\n"
                 "#Return the results:\r\nreturn videoclip\r\n");
    script.close();
    window->runCommand("PreviewPlay");
    const QStringList opened = playerLog.calls.filter(QRegularExpression("^open "));
    ASSERT_EQ(opened.size(), 1) << playerLog.calls.join("; ").toStdString();
    const QString played = opened.first().mid(5);
    EXPECT_TRUE(played.endsWith(".avi")) << played.toStdString();
    EXPECT_EQ(FirstFrame(played, mediaDir.path() + "/turned.png").size(), QSize(120, 320));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The windows the main window owns open their help pages with F1 and their Help buttons.
TEST_F(MainWindowTest, TheAudioCdWindowAndTheScenarioEditorOpenTheirHelpPages) {
    writeList("Films", {"a"});
    open();
    window->runCommand("Audio Burner");
    auto* burner = window->findChild<AudioCdWindow*>();
    ASSERT_NE(burner, nullptr);
    burner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(burner));
    QTest::keyClick(burner, Qt::Key_F1);
    burner->findChild<QPushButton*>("cmdHelp")->click();
    const QString burnerPage = app.path() + "/help/Audio CD Burner.html";
    EXPECT_EQ(system.opened, (QStringList{burnerPage, burnerPage}));
    burner->close();

    system.opened.clear();
    window->scenarioEditor().controls().cmdHelp->click();
    EXPECT_EQ(system.opened, QStringList{app.path() + "/help/Scenario Editor.html"});
}

// Run in the effects window plays the script through the program's own renderer: the player
// gets a picture, with the effects applied, where a player asked for the script itself showed
// black. Here: the source is red on the left and blue on the right; flipped and given green
// borders it is blue on the left, red on the right, inside a green frame.
TEST_F(MainWindowTest, RunPlaysTheScriptAsTheEffectsMakeIt) {
    const QString source = RedBlueClip(mediaDir.path());
    ASSERT_FALSE(source.isEmpty());
    const QImage original = FirstFrame(source, mediaDir.path() + "/source.png");
    ASSERT_EQ(original.size(), QSize(320, 120));
    ASSERT_TRUE(Near(original.pixelColor(40, 60), Qt::red));

    writeList("Films", {"a"});
    open();
    window->runCommand("Video Effects (AVS Creator)");
    auto* effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    QSignalSpy added(effects, &EffectsWindow::videosAdded);
    dialogs.answerOpenFiles(QStringList{source});
    effects->addVideoFiles();
    ASSERT_TRUE(added.wait(20000));
    effects->effectsMenu()->hide();
    for (const char* page : {"Flip", "Borders"}) {
        effects->effectsMenu()->findChild<QAction*>(QLatin1String(page))->trigger();
        EffectFiltersDialog* dialog = effects->filtersDialog();
        if (QLatin1String(page) == QLatin1String("Borders")) {
            for (const char* side : {"txtBordersLeft", "txtBordersTop", "txtBordersRight", "txtBordersBottom"}) {
                dialog->field(QLatin1String(side))->clear();
                QTest::keyClicks(dialog->field(QLatin1String(side)), "16");
            }
            dialogs.answerColour(0x00FF00);  // green
            QTest::mouseClick(dialog->field("txtBordersColor"), Qt::LeftButton);
        }
        dialog->okButton()->click();
    }
    ASSERT_EQ(effects->effectTexts().size(), 2);

    effects->findChild<QAction*>("cmdRun")->trigger();
    ASSERT_EQ(playerLog.externalArguments.size(), 1);
    const QString played = playerLog.externalArguments.first().mid(1).chopped(1);
    EXPECT_FALSE(played.endsWith(".avs")) << "the player got the script itself";
    EXPECT_EQ(playerLog.externalTitles.first(), "effects.avs");
    const QImage frame = FirstFrame(played, mediaDir.path() + "/rendered.png");
    ASSERT_EQ(frame.size(), QSize(352, 152));
    EXPECT_TRUE(Near(frame.pixelColor(4, 4), Qt::green));
    EXPECT_TRUE(Near(frame.pixelColor(16 + 40, 76), Qt::blue));
    EXPECT_TRUE(Near(frame.pixelColor(16 + 280, 76), Qt::red));
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join("; ").toStdString();
    effects->close();
}

}  // namespace
}  // namespace quorvex
