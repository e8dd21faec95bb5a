// The tool windows as the user reaches them from the main window: each command opens its window
// over the current list, and a run with the real engine comes back into the list.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/audiocd/ui/AudioCdWindow.h"
#include "app/common/TextFiles.h"
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectsWindow.h"
#include "app/tools/testing/TestClips.h"
#include "app/tools/ui/ConverterWindow.h"
#include "app/tools/ui/JoinerWindow.h"
#include "app/tools/ui/SplitterWindow.h"
#include "testing/Eventually.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace quorvex {
namespace {

// The Converter command on an empty list asks for files through the scripted open dialog. A
// cancelled answer means the command opener is never called. Once a list with one item is the
// current one, the same command calls the opener once.
TEST_F(MainWindowTest, ConverterOnAnEmptyListAsksForFilesAndStaysClosed) {
    open();
    int opened = 0;
    // The real window is replaced by a counter, so the test sees whether the command got as far as
    // opening the converter without any window being shown.
    window->setCommandOpener("Converter", [&] { ++opened; });
    // An empty OpenFileResult is queued as the answer to the next open-files request.
    dialogs.answerOpenFiles(OpenFileResult{});  // cancelled
    window->runCommand("Converter");
    // The message is compared exactly, including the 48 spaces added after the text.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"The video files list is empty." + QString(48, ' ')});
    EXPECT_EQ(dialogs.openRequests().size(), 1);
    EXPECT_EQ(opened, 0);
    // After the cancel, the destination combo still holds a folder path, which the trailing slash
    // shows.
    EXPECT_TRUE(window->destinationCombo()->currentText().endsWith('/'));

    const QString films = writeList("Films", {"a.avi"});
    window->setTree();  // stays on the list in use
    // Clicking the new list's node in the tree makes Films the current list, so the next Converter
    // command finds one item and opens.
    emit window->tree()->nodeClicked(window->tree()->findList(films));
    window->runCommand("Converter");
    EXPECT_EQ(opened, 1);
}

// The converter as the user reaches it: the main window built as the program builds it, its
// Converter command opening the window over the current list, Start converting every item with
// the real engine, the main window's command and caption following the run.
TEST_F(MainWindowTest, ConverterCommandOpensTheWindowThatConvertsTheList) {
    // The shipped "A General" scenario is copied into the Scens folder under the application
    // folder, so the converter has a scenario to apply.
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                            app.path() + "/Scens/A General.xml"));
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    // The assertion below needs exactly two clips. Each one is then written into the Source cell
    // of the row that names it.
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 2, 0.5);
    ASSERT_EQ(clips.size(), 2);
    writeList("Films", {"clip1.mp4", "clip2.mp4"});
    open();
    for (int row = 0; row < 2; ++row) window->items().setCell(row, ItemColumn::Source, clips[row]);
    ASSERT_TRUE(window->action("Converter")->isEnabled());

    const QString out = mediaDir.path() + "/out/";
    bool convertDisabledDuringRun = false;
    QString captionDuringRun;
    QString totalShown;
    // The converter is looked up as the active modal widget. So this zero-delay timer must fire
    // after runCommand has shown it, and the checks after runCommand see the finished run.
    QTimer::singleShot(0, [&] {
        auto* converter = qobject_cast<ConverterWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(converter, nullptr);
        totalShown = converter->totalLabel()->text();
        converter->destinationCombo()->setCurrentText(out);
        // The Yes answer is queued before Start, for the question about creating the out folder,
        // which does not exist yet.
        dialogs.answerMessage(DialogAnswer::Yes);  // create the destination folder
        converter->startButton()->click();
        // Both values are read right after the click, while the run is still going.
        convertDisabledDuringRun = !window->action("Converter")->isEnabled();
        captionDuringRun = window->windowTitle();
        // Start becomes enabled again when the run ends; the wait is at most 60000 ms.
        ASSERT_EVENTUALLY(converter->startButton()->isEnabled(), 60000);
        converter->exitButton()->click();
    });
    window->runCommand("Converter");

    // Zero of two items are done when the window opens.
    EXPECT_EQ(totalShown, "Total (0/2)");
    EXPECT_TRUE(convertDisabledDuringRun);
    // During the run the caption ends in ") Quorvex 1.0". Afterwards it is the plain name again.
    EXPECT_TRUE(captionDuringRun.endsWith(") Quorvex 1.0")) << captionDuringRun.toStdString();
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->action("Converter")->isEnabled());
    EXPECT_EQ(window->items().cell(0, ItemColumn::Progress), "Done.");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Progress), "Done.");
    // Each output keeps its source's base name with an .avi extension, in the chosen destination
    // folder.
    EXPECT_GT(QFileInfo(out + "clip1.avi").size(), 0);
    EXPECT_GT(QFileInfo(out + "clip2.avi").size(), 0);
}

TEST_F(MainWindowTest, JoinerCommandOpensTheWindowThatJoinsTheListIntoOneFile) {
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    // Three scenarios are copied: the general one, the bridge the joiner picks by itself, and the
    // MP4 container chosen for the output below.
    for (const char* name : {"A General", "A Joining Bridge", "Video MP4 - MPEG4 Container"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/") + name + ".xml",
                                app.path() + "/Scens/" + name + ".xml"));
    }
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 2, 0.5);
    ASSERT_EQ(clips.size(), 2);
    writeList("Films", {"clip1.mp4", "clip2.mp4"});
    open();
    for (int row = 0; row < 2; ++row) window->items().setCell(row, ItemColumn::Source, clips[row]);
    ASSERT_TRUE(window->action("Joiner")->isEnabled());

    const QString out = mediaDir.path() + "/out/";
    QString bridge;
    bool joinEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* joiner = qobject_cast<JoinerWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(joiner, nullptr);
        // Both values are read before anything is changed: the bridge combo's first choice, and
        // whether Start is enabled at opening.
        bridge = joiner->bridgeCombo()->currentText();
        joinEnabled = joiner->startButton()->isEnabled();
        joiner->destinationCombo()->setCurrentText(out);
        joiner->scenarioCombo()->setCurrentText("Video MP4 - MPEG4 Container");
        // The [dest_extension] placeholder becomes the output's extension, so the MP4 scenario
        // gives films.mp4.
        joiner->joinedNameBox()->setText("films.[dest_extension]");
        joiner->startButton()->click();
        ASSERT_EVENTUALLY(joiner->startButton()->isEnabled(), 60000);
        joiner->exitButton()->click();
    });
    window->runCommand("Joiner");

    EXPECT_EQ(bridge, "A Joining Bridge");
    EXPECT_TRUE(joinEnabled);
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->action("Converter")->isEnabled());
    EXPECT_GT(QFileInfo(out + "films.mp4").size(), 0);
    // No files may remain in the tmp folder under the destination once the join ends.
    EXPECT_TRUE(QDir(out + "tmp").isEmpty());
}

// The splitter as the user reaches it: the Splitter command opens it on the item selected in
// the grid, and Start cuts that item into numbered parts with the real engine.
TEST_F(MainWindowTest, SplitterCommandOpensTheWindowThatCutsTheSelectedItem) {
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                            app.path() + "/Scens/A General.xml"));
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 1, 3);
    ASSERT_EQ(clips.size(), 1);
    // Row 0 names a file that is never made; only row 1 gets a real clip.
    writeList("Films", {"missing.mp4", "clip1.mp4"});
    open();
    // Only the selected item can be read.
    window->items().setCell(0, ItemColumn::Source, mediaDir.path() + "/clips/missing.mp4");
    window->items().setCell(1, ItemColumn::Source, clips[0]);
    // Row 1 is selected in the grid, so the splitter opens on the clip and not on the missing
    // file.
    window->grid()->selectRow(1, 3);
    ASSERT_TRUE(window->action("Splitter")->isEnabled());

    const QString out = mediaDir.path() + "/parts/";
    QString totalShown;
    bool partsBoxEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* splitter = qobject_cast<SplitterWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(splitter, nullptr);
        totalShown = splitter->totalLabel()->text();
        // Both must hold at opening: the parts box is enabled and the by-parts option is checked.
        partsBoxEnabled = splitter->partsBox()->isEnabled() && splitter->byPartsOption()->isChecked();
        // Three parts are asked for, so 1.AVI to 3.AVI are expected and 4.AVI must not appear.
        splitter->partsBox()->setText("3");
        splitter->destinationCombo()->setCurrentText(out);
        dialogs.answerMessage(DialogAnswer::Yes);  // create the destination folder
        splitter->startButton()->click();
        ASSERT_EVENTUALLY(splitter->startButton()->isEnabled(), 60000);
        splitter->exitButton()->click();
    });
    window->runCommand("Splitter");

    EXPECT_EQ(totalShown, "Total (0/0)");
    EXPECT_TRUE(partsBoxEnabled);
    for (const char* part : {"1.AVI", "2.AVI", "3.AVI"}) EXPECT_GT(QFileInfo(out + part).size(), 0) << part;
    EXPECT_FALSE(QFileInfo::exists(out + "4.AVI"));
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->action("Converter")->isEnabled());
}

// Without a CD writer the user still gets a disc: the image entry burns the list, converted,
// into an image in the destination folder.
TEST_F(MainWindowTest, AudioCdCommandOpensTheWindowThatBurnsTheListToAnImage) {
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 2, 0.5);
    ASSERT_EQ(clips.size(), 2);
    // The stored time is what the size label counts: two items of 0:30:00 give "60 Min / 80 Min",
    // and the bar shows 60.
    writeList("Films", {"clip1.mp4", "clip2.mp4"}, "0:30:00");
    open();
    for (int row = 0; row < 2; ++row) window->items().setCell(row, ItemColumn::Source, clips[row]);
    ASSERT_TRUE(window->action("Audio Burner")->isEnabled());

    // The burner is not modal, unlike the tools above. runCommand returns with it shown, and it is
    // found as a child of the main window.
    window->runCommand("Audio Burner");
    auto* burner = window->findChild<AudioCdWindow*>();
    ASSERT_NE(burner, nullptr);
    EXPECT_TRUE(burner->isVisible());
    EXPECT_FALSE(burner->isModal());
    EXPECT_EQ(burner->dataSizeLabel()->text(), "Data Size: 2 files, 60 Min / 80 Min.");
    EXPECT_EQ(burner->sizeBar()->value(), 60);
    // The image entry must be the last one in the drive combo. Choosing it enables Start without
    // any writer.
    const int image = burner->driveCombo()->findText("Image file (BIN/CUE)");
    ASSERT_EQ(image, burner->driveCombo()->count() - 1);
    burner->driveCombo()->setCurrentIndex(image);
    ASSERT_TRUE(burner->startButton()->isEnabled());

    bool ended = false;
    // The bool carried by runFinished is ignored; the test only waits for the run to end.
    QObject::connect(burner, &AudioCdWindow::runFinished, [&](bool) { ended = true; });
    burner->startButton()->click();
    ASSERT_EVENTUALLY(ended, 60000);
    EXPECT_TRUE(QFileInfo(burner->imagePath()).size() > 0) << burner->imagePath().toStdString();
    // The .bin file is found by replacing the last four characters of imagePath with ".bin".
    EXPECT_TRUE(QFileInfo(burner->imagePath().chopped(4) + ".bin").size() > 0);
    EXPECT_EQ(window->items().cell(1, ItemColumn::Progress), "Done.");
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(burner->exitButton()->isEnabled());
    // The temporary folder is read before Exit, because the window is deleted after it closes. Its
    // files must be gone once that happens.
    const QString temporary = burner->temporaryFolder();
    burner->exitButton()->click();
    ASSERT_EVENTUALLY(window->findChild<AudioCdWindow*>() == nullptr, 20000);
    EXPECT_TRUE(QDir(temporary).entryList(QDir::Files).isEmpty());
}

// The effects window as the user reaches it: the menu command opens it, a video and an effect
// make the script, Add saves it and adds it to the current list through the normal adding path;
// the item's "Edit Effects" reads the script back into a new window.
TEST_F(MainWindowTest, EffectsCommandMakesAScriptThatJoinsTheListAndEditEffectsReadsItBack) {
    // The list holds one item, "a", so the script is expected to come second in order().
    writeList("Films", {"a"});
    open();
    ASSERT_TRUE(window->action("Video Effects (AVS Creator)")->isEnabled());
    ASSERT_TRUE(window->action("AddWithEffects")->isEnabled());
    window->runCommand("Video Effects (AVS Creator)");
    auto* effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->isVisible());
    EXPECT_TRUE(effects->warningStrip()->isHidden());

    // The spy is created before adding, so the wait below catches a videosAdded that is raised
    // later.
    QSignalSpy videos(effects, &EffectsWindow::videosAdded);
    dialogs.answerOpenFiles(QStringList{media("clip.mp4")});
    effects->addVideoFiles();
    ASSERT_TRUE(videos.wait(10000));
    // The menu is hidden, and its Flip action is triggered directly. That opens the filters
    // dialog, where the vertical flip is chosen.
    effects->effectsMenu()->hide();
    effects->effectsMenu()->findChild<QAction*>("Flip")->trigger();
    effects->filtersDialog()->findChild<QRadioButton*>("ptnFlipVertical")->click();
    effects->filtersDialog()->okButton()->click();

    const QString script = mediaDir.path() + "/flipped.avs";
    // The save dialog answers with the script path. Add saves the script there and adds it to the
    // main list, and addingFinished reports the end of that.
    dialogs.answerSaveFile(script);
    QSignalSpy added(window.get(), &MainWindow::addingFinished);
    effects->addButton()->click();
    ASSERT_TRUE(added.wait(10000));
    EXPECT_EQ(order(), "a,flipped.avs");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Source), script);
    EXPECT_TRUE(ReadTextFile(script).contains("videoclip = FlipVertical (videoclip)"));
    // After Add, the effects window closes and is deleted, so findChild ends up finding none.
    ASSERT_EVENTUALLY(window->findChild<EffectsWindow*>() == nullptr, 20000);  // closed and gone

    window->grid()->selectRow(1, 1);
    window->runCommand("Edit Effects");
    effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->effectTexts(), QStringList{"FlipVertical (videoclip)"});
    QSignalSpy readBack(effects, &EffectsWindow::videosAdded);
    // The new window may already hold its video when it is found. The test waits for videosAdded
    // only while its list is empty.
    if (effects->videos().itemCount() == 0) {
        ASSERT_TRUE(readBack.wait(10000));
    }
    EXPECT_EQ(effects->videos().cell(0, ItemColumn::Source), media("clip.mp4"));
    effects->close();
}

}  // namespace
}  // namespace quorvex
