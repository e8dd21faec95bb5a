/*
 * Checks the scenario editor against a temporary Scens folder holding four scenarios, with
 * scripted dialogs that record questions and tips and give back queued answers. Helpers find
 * controls by object name or caption text, and choose changes a list's current entry, which runs
 * the same handlers as a user's pick. The tests cover opening, field reactions, the erase rule,
 * number filtering, OK, Exit and the toolbar. Modal steps are driven by zero-delay timers that run
 * inside the nested event loop.
 */
#include "app/scenarios/WorkingScenario.h"
#include "app/scenarios/ui/NewScenarioDialog.h"
#include "app/scenarios/ui/ScenarioEditorWindow.h"
#include "testing/QtApplication.h"
#include "app/scenarios/ui/tests/ScenarioFolderFixture.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace quorvex {
namespace {

const QString kMp3Format = "MP3 - MPEG-1 Audio Layer 3";
const QString kAacFormat = "AAC - Advanced Audio Coding";

QString SaveQuestion(const QString& name) {
    // The question carries 43 trailing spaces, and the expected text has to match it exactly.
    return "Save current values to the '" + name + "' scenario?" + QString(43, ' ');
}

class ScenarioEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        editor = std::make_unique<ScenarioEditorWindow>(working, scens.folder(), mainList, dialogs, nullptr);
    }
    // Each test also fails when the scripted dialogs report anything unexpected.
    void TearDown() override {
        EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join("; ").toStdString();
    }

    QComboBox* list(const char* name) const { return editor->findChild<QComboBox*>(name); }
    QLineEdit* box(const char* name) const { return editor->findChild<QLineEdit*>(name); }
    QAction* eraseButton() const { return editor->findChild<QAction*>("EraseScenario"); }
    // Returns the first label whose text matches exactly, or null when none does.
    QLabel* caption(const QString& text) const {
        for (QLabel* label : editor->findChildren<QLabel*>())
            if (label->text() == text) return label;
        return nullptr;
    }
    // A choice as the user makes it: the list's current entry changes.
    void choose(const char* listName, const QString& entry) {
        QComboBox* combo = list(listName);
        ASSERT_NE(combo, nullptr) << listName;
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
    }

    testing::ScenarioFolder scens;
    ScriptedDialogs dialogs;
    WorkingScenario working;
    ScenarioList mainList;
    std::unique_ptr<ScenarioEditorWindow> editor;
};

TEST_F(ScenarioEditorWindowTest, OpensOnTheCallersScenarioWithItsStoredNumbers) {
    // Position 2 is "a test", the copy whose stored bit rate 1234 differs from its preset's 1500.
    editor->openModeless(2);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(editor->windowTitle(), "Converting Scenarios Ediitor");
    EXPECT_EQ(list("cboScens")->count(), 4);
    EXPECT_EQ(list("cboScens")->currentText(), "a test");
    // The choice put the preset's 1500 in the box; the load after it brought the stored back.
    EXPECT_EQ(box("txtVideoBitrate")->text(), "1234");
    EXPECT_EQ(working.value(ScenarioField::VideoBitrate), "1234");
    EXPECT_EQ(list("cboConvertTo")->currentText(), "AVI - Audio-Video Interleave");
    EXPECT_EQ(list("cboVideoCodec")->currentText(), "XviD MPEG4 Codec");
    EXPECT_EQ(box("txtAudioSample")->text(), "44100");
    EXPECT_TRUE(eraseButton()->isEnabled());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    auto* toolbar = editor->findChild<QToolBar*>("tlbrConvertButtons");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->iconSize(), QSize(24, 24));
    QStringList tips;
    for (QAction* action : toolbar->actions()) tips << (action->isSeparator() ? "-" : action->toolTip());
    EXPECT_EQ(tips, (QStringList{"Save current values to current scenario", "-",
                                 "Save current values to a new scenario", "-", "Erase current scenario"}));
}

// An audio-only format sets the video codec to "Empty" and disables the video group, but the codec
// list itself stays enabled so the choice can be undone.
TEST_F(ScenarioEditorWindowTest, AudioOnlyFormatEmptiesTheVideoCodecAndDisablesTheVideoGroup) {
    editor->openModeless(0);
    choose("cboConvertTo", kMp3Format);
    EXPECT_EQ(list("cboVideoCodec")->currentText(), "Empty");
    EXPECT_EQ(working.value(ScenarioField::VideoCodec), "Empty");
    for (QWidget* widget : std::initializer_list<QWidget*>{
             list("cboVideoRate"), list("cboVideoFPS"), box("txtVideoBitrate"), box("txtVideoFPSx"),
             editor->findChild<QPushButton*>("chkManualRes"), caption("Video Codec:"), caption("qMax:")}) {
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    }
    EXPECT_TRUE(list("cboVideoCodec")->isEnabled());

    // An audio-and-video format brings the codec back to "As Default" and enables the group again.
    choose("cboConvertTo", kAacFormat);
    EXPECT_EQ(list("cboVideoCodec")->currentText(), "As Default");
    EXPECT_TRUE(list("cboVideoRate")->isEnabled());
    EXPECT_TRUE(caption("Video Codec:")->isEnabled());
}

TEST_F(ScenarioEditorWindowTest, ResolutionEntriesFillWidthAndHeight) {
    editor->openModeless(0);
    struct Case {
        QString entry;
        QString width, height;
    };
    // "As Default" leaves the previous 320x240 in place, and "Same Video Resolution" writes -1
    // into both boxes.
    for (const Case& c :
         {Case{"320x240 - FullScreen 4:3 (Mobile/PC)", "320", "240"}, Case{"As Default", "320", "240"},  // leaves them
          Case{"720x480  - WideScreen 16:9 (DVD)", "720", "480"}, Case{"Same Video Resolution", "-1", "-1"}}) {
        choose("cboVideoResolution", c.entry);
        EXPECT_EQ(box("txtManualResX")->text(), c.width) << c.entry.toStdString();
        EXPECT_EQ(box("txtManualResY")->text(), c.height) << c.entry.toStdString();
    }
}

TEST_F(ScenarioEditorWindowTest, ManualToggleSwapsTheResolutionListForWidthAndHeight) {
    editor->openModeless(0);  // "A General" has Manual off
    auto* manual = editor->findChild<QPushButton*>("chkManualRes");
    auto* panel = editor->findChild<QWidget*>("PicManualRes");
    ASSERT_TRUE(manual && panel);
    EXPECT_TRUE(manual->isCheckable());
    EXPECT_FALSE(manual->isChecked());
    // Visibility can be tested because openModeless has shown the window; the stacked place shows
    // one of the two.
    EXPECT_TRUE(list("cboVideoResolution")->isVisible());
    EXPECT_FALSE(panel->isVisible());

    manual->click();
    EXPECT_TRUE(working.manualResolution());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(list("cboVideoResolution")->isVisible());
    box("txtManualResX")->clear();
    QTest::keyClicks(box("txtManualResX"), "640");
    EXPECT_EQ(working.value(ScenarioField::ManualResX), "640");

    manual->click();
    EXPECT_FALSE(working.manualResolution());
    EXPECT_TRUE(list("cboVideoResolution")->isVisible());
}

TEST_F(ScenarioEditorWindowTest, AudioCodecDecidesTheAudioGroupAndTheAacProfile) {
    editor->openModeless(0);
    QComboBox* profile = list("cboAudioProfile");
    EXPECT_FALSE(profile->isEnabled());

    choose("cboAudioCodec", "MP4-AAC");
    EXPECT_TRUE(profile->isEnabled());
    EXPECT_TRUE(caption("AAC Profile:")->isEnabled());
    choose("cboAudioProfile", "AAC_MAIN");
    EXPECT_EQ(working.value(ScenarioField::AudioProfile), "AAC_MAIN");

    // Leaving MP4-AAC resets the profile to "As Default" and disables it, while the audio group
    // stays enabled.
    choose("cboAudioCodec", "OGG Vorbis");
    EXPECT_EQ(profile->currentText(), "As Default");
    EXPECT_EQ(working.value(ScenarioField::AudioProfile), "As Default");
    EXPECT_FALSE(profile->isEnabled());
    EXPECT_FALSE(caption("AAC Profile:")->isEnabled());
    EXPECT_TRUE(list("cboAudioRate")->isEnabled());

    // "Empty" disables the audio group but leaves the codec list and its caption enabled.
    choose("cboAudioCodec", "Empty");
    for (QWidget* widget :
         std::initializer_list<QWidget*>{list("cboAudioRate"), list("cboAudioSample"), list("cboAudioChannels"),
                                         box("txtAudioBitrate"), box("txtAudioSample"), caption("Audio Channels:")})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(list("cboAudioCodec")->isEnabled());
    EXPECT_TRUE(caption("Audio Codec:")->isEnabled());
}

TEST_F(ScenarioEditorWindowTest, BuiltInScenariosCannotBeErased) {
    editor->openModeless(2);
    // Of the four names, only "a test" may be erased.
    for (const auto& [name, erasable] : {std::pair<QString, bool>{"A Joining Bridge", false},
                                         {"a test", true},
                                         {"Video AVI - Audio Video Interleave (DIVX)", false},
                                         {"A General", false}}) {
        choose("cboScens", name);
        EXPECT_EQ(eraseButton()->isEnabled(), erasable) << name.toStdString();
    }
}

TEST_F(ScenarioEditorWindowTest, NumberBoxesTakeDigitsOnlyWithATip) {
    editor->openModeless(0);
    QLineEdit* fps = box("txtVideoFPSx");
    fps->clear();
    // The dot is dropped and one tip is shown, leaving "2997" in both the box and the working
    // scenario.
    QTest::keyClicks(fps, "29.97");
    EXPECT_EQ(fps->text(), "2997");
    EXPECT_EQ(dialogs.tips(), QStringList{"Numbers only."});
    EXPECT_EQ(working.value(ScenarioField::VideoFPSx), "2997");
}

TEST_F(ScenarioEditorWindowTest, OkAfterOnlyLookingAtAScenarioAsksToSave) {
    QSignalSpy refilled(editor.get(), &ScenarioEditorWindow::mainScenarioListRefilled);
    editor->openModeless(0);
    // Picking through the list applies the presets, so the working values now differ from the
    // stored 1234. That difference is what makes OK ask.
    choose("cboScens", "a test");  // the presets' numbers replace the stored ones
    EXPECT_EQ(box("txtVideoBitrate")->text(), "1500");
    const QByteArray stored = scens.bytesOf("a test");

    // Cancel keeps the editor open and leaves the main list empty.
    dialogs.answerMessage(DialogAnswer::Cancel);
    editor->findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{SaveQuestion("a test")});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(mainList.names.isEmpty());

    // No hides the editor without writing the file. Because "a test" is erasable, the main list is
    // still refilled once, on its position.
    dialogs.answerMessage(DialogAnswer::No);
    editor->findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(scens.bytesOf("a test"), stored);
    // "a test" may be erased, so the main window's list is filled again on its position.
    EXPECT_EQ(mainList.names.size(), 4);
    EXPECT_EQ(mainList.selectedName(), "a test");
    EXPECT_EQ(refilled.count(), 1);
}

TEST_F(ScenarioEditorWindowTest, OkOnAnUnchangedBuiltInScenarioJustHides) {
    // Position 1 is the built-in "A Joining Bridge"; unchanged, OK neither asks nor refills the
    // main list.
    editor->openModeless(1);
    editor->findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(mainList.names.isEmpty());
}

TEST_F(ScenarioEditorWindowTest, ExitAndClosingHideAndSaveNothing) {
    // The guard shows that closing hides the editor and does not delete it.
    QPointer<ScenarioEditorWindow> guard(editor.get());
    for (const char* how : {"Exit", "close"}) {
        editor->openModeless(2);
        const QByteArray stored = scens.bytesOf("a test");
        QLineEdit* bitrate = box("txtVideoBitrate");
        bitrate->clear();
        QTest::keyClicks(bitrate, "999");
        choose("cboConvertTo", kMp3Format);
        if (QString(how) == "Exit")
            editor->findChild<QPushButton*>("cmdExit")->click();
        else
            editor->close();
        EXPECT_FALSE(editor->isVisible()) << how;
        EXPECT_EQ(scens.bytesOf("a test"), stored) << how;
        // The edited values stay in the working scenario; nothing else is touched.
        EXPECT_EQ(working.value(ScenarioField::VideoBitrate), "999") << how;
        EXPECT_TRUE(mainList.names.isEmpty()) << how;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << how;
    }
    EXPECT_FALSE(guard.isNull());
}

TEST_F(ScenarioEditorWindowTest, ToolbarSavesAndErases) {
    editor->openModeless(2);
    QLineEdit* bitrate = box("txtVideoBitrate");
    bitrate->clear();
    QTest::keyClicks(bitrate, "777");
    dialogs.answerMessage(DialogAnswer::Yes);
    editor->findChild<QAction*>("SaveScenario")->trigger();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{SaveQuestion("a test")});
    EXPECT_TRUE(scens.bytesOf("a test").contains("<VideoBitrate>777</VideoBitrate>"));

    dialogs.clear();
    dialogs.answerMessage(DialogAnswer::Yes);
    // Erasing leaves three entries; the list chooses "A General" with its presets, and erase is
    // disabled again for it.
    eraseButton()->trigger();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Erase the 'a test' converting scenario?" + QString(43, ' ')});
    EXPECT_FALSE(QFile::exists(scens.pathOf("a test")));
    EXPECT_EQ(list("cboScens")->count(), 3);
    // The refilled list chooses its first entry, which is loaded.
    EXPECT_EQ(list("cboScens")->currentText(), "A General");
    EXPECT_EQ(box("txtVideoBitrate")->text(), "1500");
    EXPECT_FALSE(eraseButton()->isEnabled());
}

TEST_F(ScenarioEditorWindowTest, NewScenarioFromTheToolbarIsSavedAndChosen) {
    editor->openModeless(0);
    choose("cboConvertTo", kMp3Format);
    // The timer fires inside the New Scenario dialog's own event loop, where that dialog is the
    // active modal widget, and Enter confirms the typed name.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<NewScenarioDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "New Scenrario");
        QTest::keyClicks(dialog->nameBox(), "My audio");
        QTest::keyClick(dialog->nameBox(), Qt::Key_Return);
    });
    editor->findChild<QAction*>("NewScenario")->trigger();
    EXPECT_TRUE(QFile::exists(scens.pathOf("My audio")));
    EXPECT_EQ(list("cboScens")->currentText(), "My audio");
    EXPECT_EQ(list("cboConvertTo")->currentText(), kMp3Format);
    EXPECT_TRUE(eraseButton()->isEnabled());
}

// A bit rate typed under a rate preset (700 under "1500 kbps") is what the new scenario holds,
// what the editor shows afterwards and what "Save current values" writes again.
TEST_F(ScenarioEditorWindowTest, ANewScenarioKeepsTheTypedValues) {
    editor->openModeless(2);  // "a test", whose rate preset gives 1500
    QLineEdit* bitrate = box("txtVideoBitrate");
    bitrate->clear();
    QTest::keyClicks(bitrate, "700");
    // Runs inside the dialog's event loop, as in the previous test, and names the new scenario
    // "Mine".
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<NewScenarioDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->nameBox(), "Mine");
        QTest::keyClick(dialog->nameBox(), Qt::Key_Return);
    });
    editor->findChild<QAction*>("NewScenario")->trigger();
    EXPECT_TRUE(scens.bytesOf("Mine").contains("<VideoBitrate>700</VideoBitrate>"));
    EXPECT_EQ(list("cboScens")->currentText(), "Mine");
    EXPECT_EQ(box("txtVideoBitrate")->text(), "700");
    dialogs.answerMessage(DialogAnswer::Yes);
    editor->findChild<QAction*>("SaveScenario")->trigger();
    EXPECT_TRUE(scens.bytesOf("Mine").contains("<VideoBitrate>700</VideoBitrate>"));
}

TEST_F(ScenarioEditorWindowTest, OpenModalReturnsWhenHidden) {
    // The timer is tied to the editor and runs inside exec. Clicking Exit there rejects the
    // dialog, which lets openModal return.
    QTimer::singleShot(0, editor.get(), [this] {
        EXPECT_TRUE(editor->isModal());
        EXPECT_EQ(list("cboScens")->currentText(), "A Joining Bridge");
        editor->findChild<QPushButton*>("cmdExit")->click();
    });
    editor->openModal(1);
    EXPECT_FALSE(editor->isVisible());
    // Position 1 loaded "A Joining Bridge", whose stored format remains in the working scenario
    // after Exit.
    EXPECT_EQ(working.value(ScenarioField::ConvertTo), "MPEG - Moving Picture Experts Group");
}

}  // namespace
}  // namespace quorvex
