// The effects window and its effect dialog on the offscreen platform, with a scripted user.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "app/common/TextFiles.h"
#include "testing/QtApplication.h"
#include "app/effects/AvsScriptText.h"
#include "app/effects/ui/ColourBox.h"
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectsWindow.h"
#include "app/effects/ui/tests/FakeEffectsHost.h"
#include "app/lists/ItemListModel.h"
#include "app/lists/ui/ItemGridView.h"
#include "testing/Eventually.h"

namespace quorvex {
namespace {

// Drives an EffectsWindow built on a FakeEffectsHost through its effects menu, toolbars and effect
// dialog, then checks the two lists, the generated script text and what the host recorded. SetUp
// makes the host over a temporary folder, so help pages, test scripts and saved files all resolve
// inside that folder. Answers for the host's scripted dialogs are queued before the action that
// asks for them, because the window reads them while it runs. Most tests call open() first; one
// rebuilds the window without showing it. TearDown destroys the window while the host it refers to
// still exists.
class EffectsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Widgets cannot be created without an application object, so it must exist before the
        // host or the window is built.
        testing::EnsureApplication();
        // The host takes this folder's path as its application folder, so the test cannot go on
        // without a valid folder.
        ASSERT_TRUE(folder.isValid());
        host = std::make_unique<FakeEffectsHost>(folder.path());
    }
    void TearDown() override { window.reset(); }

    // Builds a fresh window on the current host, so host settings such as rendererAvailable must
    // be set before this call.
    void open() {
        window = std::make_unique<EffectsWindow>(*host);
        window->show();
    }
    QString makeFile(const QString& name) {
        const QString path = folder.filePath(name);
        // The content only has to make the file non-empty, because the host's FixedExaminer
        // reports every file as readable and one second long. An empty return value from
        // WriteTextFile means the write succeeded.
        EXPECT_EQ(WriteTextFile(QStringLiteral("not really a video"), path), "");
        return path;
    }
    void addVideos(const QStringList& paths) {
        // The spy is created before adding starts, so a videosAdded signal that arrives during the
        // wait is still caught.
        QSignalSpy added(window.get(), &EffectsWindow::videosAdded);
        // The paths are queued as the answer of the next open-files dialog, which addVideoFiles
        // asks for.
        host->userDialogs.answerOpenFiles(paths);
        window->addVideoFiles();
        // Adding runs asynchronously, so the test waits up to 20 s for the signal instead of
        // checking the list right away.
        ASSERT_TRUE(added.wait(20000));
        // The effects menu offers itself once the files are in.
        ASSERT_EVENTUALLY(window->effectsMenu()->isVisible(), 20000);
        // Hiding the menu that popped up lets later triggers start from a closed menu.
        window->effectsMenu()->hide();
    }
    // Opens the effect dialog on a page from the effects menu.
    EffectFiltersDialog* chooseEffect(const char* page) {
        // The page name is the action's object name, for example "Crop". The dialog is read back
        // after the trigger, so the caller gets the one this action opened.
        window->effectsMenu()->findChild<QAction*>(QLatin1String(page))->trigger();
        return window->filtersDialog();
    }
    void type(EffectFiltersDialog* dialog, const char* field, const QString& text) {
        QLineEdit* box = dialog->field(QLatin1String(field));
        // Clearing first makes the keys replace the text instead of appending to it. keyClicks
        // sends real key events, so the box's character filter applies, as in the Blur test where
        // "1.5" ends as "15".
        box->clear();
        QTest::keyClicks(box, text);
    }
    QAction* command(QToolBar* bar, const char* name) { return bar->findChild<QAction*>(QLatin1String(name)); }

    QTemporaryDir folder;
    std::unique_ptr<FakeEffectsHost> host;
    std::unique_ptr<EffectsWindow> window;
};

// A new window with the renderer available shows no warning, shows both hints, lists the eleven
// effects in a fixed order, and gives the Run command the tooltip "Test".
TEST_F(EffectsWindowTest, OpensEmptyAndReady) {
    open();
    EXPECT_EQ(window->windowTitle(), "Video Effects");
    EXPECT_EQ(window->statusLabel()->text(), "Ready.");
    EXPECT_TRUE(window->warningStrip()->isHidden());
    EXPECT_TRUE(window->videoHint()->isVisible());
    EXPECT_EQ(window->videoHint()->text(), "Add video files to here.");
    EXPECT_TRUE(window->effectsHint()->isVisible());
    QStringList menu;
    for (QAction* a : window->effectsMenu()->actions()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"Rotates", "SubTitle", "Reverse", "Flip", "Borders", "Crop", "Letterbox", "Blur",
                                 "Sharpen", "Fade", "AudioDub"}));
    EXPECT_EQ(command(window->effectsToolbar(), "cmdRun")->toolTip(), "Test");
}

TEST_F(EffectsWindowTest, AddedVideosJoinInListOrderAndMoveAndRemove) {
    open();
    const QString a = makeFile("a.mp4"), b = makeFile("b.mp4"), c = makeFile("c.mp4");
    // missing.mp4 is never created, so three of the four chosen paths are added.
    addVideos({a, b, folder.filePath("missing.mp4"), c});
    EXPECT_EQ(host->userDialogs.openRequests().at(0).title, "Add video files");
    ASSERT_EQ(window->videos().itemCount(), 3);
    EXPECT_FALSE(window->videoHint()->isVisible());
    // CreateAVS names the videos File1 to File3 in list order and joins them with ++ into
    // videoclip.
    EXPECT_TRUE(
        window->CreateAVS().contains("File3 = Directshowsource(\"" + c + "\")\r\nvideoclip = File1 ++ File2 ++ File3"));

    // The third row, c, is selected. The toolbar's move up brings it to row 1, the first
    // moveVideo(-1) brings it to row 0, and the second call leaves it there. The order is then c,
    // a, b, so removing the selection leaves a first.
    window->videoGrid()->selectRow(2, 1);
    command(window->videoToolbar(), "cmdMoveUp")->trigger();
    window->moveVideo(-1);
    window->moveVideo(-1);  // already first: stays
    EXPECT_EQ(window->videos().cell(0, ItemColumn::Source), c);
    EXPECT_EQ(window->videoGrid()->selectedRow(), 0);
    command(window->videoToolbar(), "cmdRemoveVideo")->trigger();
    EXPECT_EQ(window->videos().cell(0, ItemColumn::Source), a);
    EXPECT_EQ(window->videos().itemCount(), 2);
}

TEST_F(EffectsWindowTest, DialogAddsAnEffectAndEditingWritesItBackIntoTheSameRow) {
    open();
    EffectFiltersDialog* dialog = chooseEffect("Crop");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Effects");
    EXPECT_EQ(dialog->titleLabel()->text(), "Crop");
    // Left 8, top left at its default 0, width 704 and height 576 give "Crop (videoclip, 8, 0,
    // 704, 576)". Fade is accepted with all defaults.
    type(dialog, "txtCropLeft", "8");
    type(dialog, "txtCropWidth", "704");
    type(dialog, "txtCropHeight", "576");
    dialog->okButton()->click();
    chooseEffect("Fade")->okButton()->click();
    EXPECT_EQ(window->effectTexts(),
              QStringList({"Crop (videoclip, 8, 0, 704, 576)", "FadeIn (videoclip, 100, color=0, fps=24.0)"}));
    EXPECT_EQ(window->effectIcon(0), 26);
    EXPECT_EQ(window->effectIcon(1), 30);
    EXPECT_FALSE(window->effectsHint()->isVisible());

    // Editing the first row and pressing OK without changes must rewrite row 0, not append a third
    // effect.
    window->effectsGrid()->setCurrentCell(0, 1);
    window->editEffect();
    dialog = window->filtersDialog();
    EXPECT_TRUE(dialog->g_bEdit);
    EXPECT_EQ(dialog->titleLabel()->text(), "Crop");
    EXPECT_EQ(dialog->field("txtCropLeft")->text(), "8");
    EXPECT_EQ(dialog->field("txtCropHeight")->text(), "576");
    dialog->okButton()->click();
    EXPECT_EQ(window->effectTexts().at(0), "Crop (videoclip, 8, 0, 704, 576)");

    window->editEffect();
    // Only the top changes, so row 0 becomes "8, 4, 704, 576" while Fade stays second.
    type(window->filtersDialog(), "txtCropTop", "4");
    window->filtersDialog()->okButton()->click();
    EXPECT_EQ(window->effectTexts(),
              QStringList({"Crop (videoclip, 8, 4, 704, 576)", "FadeIn (videoclip, 100, color=0, fps=24.0)"}));

    window->editEffect();
    // Cancel keeps both effects. The remove command then deletes the current row 0, which leaves
    // Fade alone.
    window->filtersDialog()->cancelButton()->click();
    EXPECT_EQ(window->effectTexts().size(), 2);
    command(window->effectsToolbar(), "cmdRemoveEffect")->trigger();
    EXPECT_EQ(window->effectTexts(), QStringList({"FadeIn (videoclip, 100, color=0, fps=24.0)"}));
}

TEST_F(EffectsWindowTest, SubtitleWithoutTextIsRefusedAndTheDialogStays) {
    open();
    EffectFiltersDialog* dialog = chooseEffect("SubTitle");
    EXPECT_EQ(dialog->field("txtSubTitle")->text(), "Text");
    // The box opens with the default "Text". Clearing it makes OK show the message, keep the
    // dialog open and add nothing.
    dialog->field("txtSubTitle")->clear();
    dialog->okButton()->click();
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList({"SubTitle text must be specified."}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(window->effectTexts().isEmpty());
    type(dialog, "txtSubTitle", "Hi");
    type(dialog, "txtSubX", "10");
    dialog->okButton()->click();
    EXPECT_EQ(window->effectTexts(), QStringList({"Subtitle (videoclip, \"Hi\", x=10)"}));
}

TEST_F(EffectsWindowTest, NumericBoxesTakeDigitsAndMinusOnlyAndColourBoxesTakeTheChooser) {
    open();
    EffectFiltersDialog* dialog = chooseEffect("Blur");
    // The dot is refused while the digits pass, so "1.5" becomes "15" and the "Numbers only." tip
    // is shown once.
    type(dialog, "txtBlurAmount", "1.5");
    EXPECT_EQ(dialog->field("txtBlurAmount")->text(), "15");
    EXPECT_EQ(host->userDialogs.tips(), QStringList({"Numbers only."}));
    type(dialog, "txtBlurAmount", "-1");
    EXPECT_EQ(dialog->field("txtBlurAmount")->text(), "-1");
    dialog->cancelButton()->click();

    dialog = chooseEffect("Borders");
    QLineEdit* colour = dialog->field("txtBordersColor");
    // Typed digits are ignored by the colour box. Its value comes only from the chooser, which a
    // click opens.
    QTest::keyClicks(colour, "12");
    EXPECT_TRUE(colour->text().isEmpty());
    // The chooser answers 0x0000FF, and the box shows 16711680, which is 0xFF0000 with the byte
    // order reversed, named "#FF0000".
    host->userDialogs.answerColour(0x0000FF);  // pure red as the chooser gives it
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_EQ(colour->text(), "16711680");
    EXPECT_EQ(static_cast<ColourBox*>(colour)->colourName(), "#FF0000");  // beside the number
    // An answer of -1 leaves the box unchanged.
    host->userDialogs.answerColour(-1);
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_EQ(colour->text(), "16711680");
    // The chooser opens at white first, then at the box's colour.
    EXPECT_EQ(host->userDialogs.colourStarts(), (QList<qint64>{-1, 0x0000FF}));
    dialog->okButton()->click();
    EXPECT_EQ(window->effectTexts(), QStringList({"AddBorders (videoclip, 0, 0, 0, 0, color=16711680)"}));
}

// A number box is an ordinary text box apart from the characters it takes: select all, copy and
// paste work, a paste keeps only the number's characters, and a click into the box selects its
// number so that typing replaces it.
TEST_F(EffectsWindowTest, NumberBoxesSelectCopyAndPasteAndAClickSelectsTheNumber) {
    open();
    EffectFiltersDialog* dialog = chooseEffect("Crop");
    dialog->show();
    dialog->activateWindow();
    // Keyboard shortcuts and the clipboard need the dialog to be the active window, so the test
    // waits for that before sending Ctrl+A/C/V.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QLineEdit* left = dialog->field("txtCropLeft");
    QLineEdit* top = dialog->field("txtCropTop");
    type(dialog, "txtCropLeft", "704");
    QTest::keyClick(left, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(left->selectedText(), "704");
    QTest::keyClick(left, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "704");
    top->setFocus();
    top->selectAll();
    // Pasting "704" over the selected text replaces it and shows no tip, because every character
    // is a digit.
    QTest::keyClick(top, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(top->text(), "704");
    EXPECT_TRUE(host->userDialogs.tips().isEmpty());
    // Pasting "1,5 px" keeps only the digits, which gives "15", and the tip is shown.
    QGuiApplication::clipboard()->setText("1,5 px");
    top->selectAll();
    QTest::keyClick(top, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(top->text(), "15");
    EXPECT_EQ(host->userDialogs.tips(), QStringList({"Numbers only."}));

    // "0" in the box, a click into it, then "40": the box reads 40.
    QLineEdit* width = dialog->field("txtCropWidth");
    ASSERT_EQ(width->text(), "0");
    // Focus is moved away first, so the following click is the click that brings focus into the
    // width box. That click selects the "0", and typing "40" gives "40" instead of "040" or "400".
    top->setFocus();
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(width->width() - 4, width->height() / 2));
    QTest::keyClicks(width, "40");
    EXPECT_EQ(width->text(), "40");
    // Selecting with the mouse in the focused box still selects what the drag covers.
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(2, width->height() / 2));
    EXPECT_FALSE(width->hasSelectedText());
    dialog->cancelButton()->click();
}

TEST_F(EffectsWindowTest, AudioDubPicksAWavAndTheAudioDubExChoice) {
    open();
    addVideos({makeFile("a.mp4")});
    EffectFiltersDialog* dialog = chooseEffect("AudioDub");
    // The WAV path is queued before Browse is pressed, because Browse asks the open-files dialog
    // at once.
    host->userDialogs.answerOpenFiles(QStringList{"/sound/dub.wav"});
    dialog->wavBrowseButton()->click();
    EXPECT_EQ(host->userDialogs.openRequests().last().title, "Add WAV file");
    EXPECT_EQ(host->userDialogs.openRequests().last().filter, "Audio Wav File (*.wav)|*.wav");
    dialog->audioDubExBox()->setChecked(true);
    dialog->okButton()->click();
    // Checking AudioDubEx on the dialog sets the window flag, and the script then ends with
    // AudioDubEx(videoclip, audio) after the WavSource line.
    EXPECT_TRUE(window->g_bAudioDubEx);
    EXPECT_EQ(window->effectIcon(0), 17);
    EXPECT_TRUE(window->CreateAVS().endsWith(
        "audio = WavSource (\"/sound/dub.wav\")\r\n\r\n#Return the results:\r\nreturn AudioDubEx(videoclip, audio)"));
    // Editing shows the builder's choice.
    window->editEffect();
    EXPECT_TRUE(window->filtersDialog()->audioDubExBox()->isChecked());
    EXPECT_EQ(window->filtersDialog()->field("txtWavFile")->text(), "/sound/dub.wav");
}

TEST_F(EffectsWindowTest, RunAlwaysRewritesTheTestScriptAndPlaysIt) {
    open();
    addVideos({makeFile("a.mp4")});
    const QString test = folder.filePath("effects.avs");
    // The file is written with "old" first, so the check proves that Run overwrites an existing
    // test script instead of keeping it.
    EXPECT_EQ(WriteTextFile(QStringLiteral("old"), test), "");
    command(window->effectsToolbar(), "cmdRun")->trigger();
    EXPECT_EQ(ReadTextFile(test), window->CreateAVS());
    EXPECT_EQ(host->played, QStringList({test}));
}

TEST_F(EffectsWindowTest, SaveAsAsksBeforeOverwriting) {
    open();
    addVideos({makeFile("a.mp4")});
    const QString target = folder.filePath("mine.avs");
    EXPECT_EQ(WriteTextFile(QStringLiteral("keep"), target), "");
    host->userDialogs.answerSaveFile(target);
    // Answering No keeps the existing file's "keep" content. The second save answers Yes and
    // overwrites it.
    host->userDialogs.answerMessage(DialogAnswer::No);
    window->saveAsAvs();
    EXPECT_EQ(host->userDialogs.saveRequests().at(0).title, "Save as AVS file");
    EXPECT_EQ(host->userDialogs.saveRequests().at(0).filter, "AviSynth File (*.avs)|*.avs");
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList({"The file " + target + " is already exists, overwrite it?"}));
    EXPECT_EQ(ReadTextFile(target), "keep");

    host->userDialogs.answerSaveFile(target);
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    window->saveAsAvs();
    EXPECT_EQ(ReadTextFile(target), window->CreateAVS());
    // A name without extension gets ".avs".
    host->userDialogs.answerSaveFile(folder.filePath("plain"));
    window->saveAsAvs();
    EXPECT_TRUE(FileExists(folder.filePath("plain.avs")));
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(EffectsWindowTest, AddWritesTheScriptHandsItToTheMainListAndCloses) {
    open();
    // With no videos the window shows "Files list is empty." and stays open.
    window->addButton()->click();
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList({"Files list is empty."}));
    EXPECT_TRUE(window->isVisible());

    addVideos({makeFile("a.mp4")});
    const QString target = folder.filePath("added.avs");
    // The target is queued as the save answer. Add then writes the script there, passes the path
    // to the host's main list and hides the window.
    host->userDialogs.answerSaveFile(target);
    window->addButton()->click();
    EXPECT_EQ(host->added, QStringList({target}));
    EXPECT_EQ(ReadTextFile(target), window->CreateAVS());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EffectsWindowTest, AddOfAScriptThatCannotBeWrittenAddsNothing) {
    open();
    addVideos({makeFile("a.mp4")});
    // The folder does not exist, so the write fails. Nothing is passed to the main list, the
    // window stays open and the status line changes.
    host->userDialogs.answerSaveFile(folder.filePath("no/such/folder/x.avs"));
    window->addButton()->click();
    EXPECT_TRUE(host->added.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->statusLabel()->text(), "Ready.");
}

TEST_F(EffectsWindowTest, ReadingAScriptBackRestoresBothListsButNotTheSound) {
    open();
    const QString a = makeFile("a.mp4"), b = makeFile("b.mp4");
    const QString script = folder.filePath("saved.avs");
    // The script is built from two videos and three effects, one of them a WavSource line, with
    // the final argument true.
    ASSERT_TRUE(WriteAvsScriptFile(CreateAVS({a, b},
                                             {"Crop (videoclip, 8, 0, 704, 576)", "WavSource (\"/s/d.wav\")",
                                              "Letterbox (videoclip, 0, 0, x2=10)"},
                                             true),
                                   script));
    // The new window is never shown, so the menu check below tests the timer path alone.
    window.reset();
    window = std::make_unique<EffectsWindow>(*host);
    QSignalSpy added(window.get(), &EffectsWindow::videosAdded);
    // The text is returned at once, but the videos arrive asynchronously, which is why the test
    // waits for videosAdded.
    const QString text = window->GetAVSFile(script);
    EXPECT_TRUE(text.startsWith("#The files:\r\n"));
    EXPECT_TRUE(text.endsWith("return AudioDubEx(videoclip, audio)\r\n"));
    ASSERT_TRUE(added.wait(20000));
    ASSERT_EQ(window->videos().itemCount(), 2);
    EXPECT_EQ(window->videos().cell(1, ItemColumn::Source), b);
    // The WavSource line is not restored as an effect, and the AudioDubEx flag stays false.
    EXPECT_EQ(window->effectTexts(),
              QStringList({"Crop (videoclip, 8, 0, 704, 576)", "Letterbox (videoclip, 0, 0, x2=10)"}));
    EXPECT_EQ(window->effectIcon(1), 27);
    EXPECT_FALSE(window->g_bAudioDubEx);
    // The menu offers itself only through its timer, started before the videos are announced.
    EXPECT_FALSE(window->effectsMenuTimer().isActive());
    EXPECT_FALSE(window->effectsMenu()->isVisible());
}

TEST_F(EffectsWindowTest, WithoutTheRendererTheStripWarnsAndAddAsksFirst) {
    // This must be set before open(), because the window checks the renderer when it is built.
    host->rendererAvailable = false;
    open();
    EXPECT_FALSE(window->warningStrip()->isHidden());
    EXPECT_EQ(window->statusLabel()->text(),
              "* AviSynth is not installed on this machine. Click here for more details... *");
    EXPECT_TRUE(window->rendererTimer().isActive());
    const QString help = folder.path() + "/help/Video Effects REQ.html";

    // Every video toolbar button opens the requirements page only.
    for (QAction* a : window->videoToolbar()->actions()) a->trigger();
    EXPECT_EQ(host->systemActions.opened, QStringList(5, help));
    EXPECT_TRUE(host->userDialogs.openRequests().isEmpty());
    QTest::mouseClick(window->statusLabel(), Qt::LeftButton);
    EXPECT_EQ(host->systemActions.opened.size(), 6);

    // OK on the warning opens the help page, which makes seven pages opened.
    host->userDialogs.answerMessage(DialogAnswer::Ok);
    window->addToList();
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList({"AviSynth is not installed on this machine. The AVS script file may not be converted by the "
                           "program. \r\n\r\nClick OK for more details..."}));
    EXPECT_EQ(host->systemActions.opened.size(), 7);

    // Cancel goes on with adding: the empty list stops it here.
    host->userDialogs.answerMessage(DialogAnswer::Cancel);
    window->addToList();
    EXPECT_EQ(host->userDialogs.messageTexts().last(), "Files list is empty.");

    host->rendererAvailable = true;
    // Once the renderer is found, the strip hides, the status returns to "Ready.", the timer stops
    // and cmdHelp opens the About page instead.
    window->checkRenderer();
    EXPECT_TRUE(window->warningStrip()->isHidden());
    EXPECT_EQ(window->statusLabel()->text(), "Ready.");
    EXPECT_FALSE(window->rendererTimer().isActive());
    command(window->videoToolbar(), "cmdHelp")->trigger();
    EXPECT_EQ(host->systemActions.opened.last(), folder.path() + "/help/About Video Effects.html");
}

}  // namespace
}  // namespace quorvex
