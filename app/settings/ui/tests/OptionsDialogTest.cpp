/*
 * Widget tests for the options dialog built by CreateOptionsDialog and run by OpenOptionsDialog.
 * Each test starts from a settings store seeded with a few non-default values and read into
 * CurrentOptions(). It then finds the dialog's child widgets by object name, drives them, and
 * checks what the store and CurrentOptions() hold afterwards. ScriptedDialogs answers colour,
 * folder and file prompts from answers queued before the click that asks. FakeSystemActions
 * records opened paths, sounds, command lines and stop calls instead of doing them.
 */
#include "app/settings/ui/OptionsDialog.h"

#include "app/common/AppOptions.h"
#include "app/settings/tests/SettingsStoreFixture.h"
#include "app/settings/ui/ColourSwatch.h"
#include "app/settings/ui/OptionsEventsPage.h"
#include "app/settings/ui/OptionsGeneralPage.h"
#include "app/settings/ui/OptionsViewPage.h"
#include "app/settings/ui/tests/WidgetTestApp.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace quorvex {
namespace {

// A store holding a few non-default options, read into CurrentOptions() as start-up does.
class OptionsDialogTest : public testing::SettingsStoreFixture {
protected:
    void SetUp() override {
        testing::SettingsStoreFixture::SetUp();
        testing::EnsureApplication();
        makeSubkeys();
        set("General", "txtToPath", app.path() + "/Lists/");
        set("General", "chkDisplaySplash", "1");
        set("General", "VideoPlayerMode", "1");
        set("General", "picColor", "255");
        set("General", "chkDisplayPlayer", "1");
        set("Events", "txtPlayAtEnd", "/snd/end ding.wav");
        set("Events", "txtAppNotice", "notify-send done");
        set("IDv Tags", "txtIDvAuthor", "Me");
        // CurrentOptions() is emptied first, so GetOptions fills it from the seeded store alone.
        CurrentOptions() = AppOptions();
        GetOptions(CurrentOptions(), app.path(), history);
        // Added after the options were read, so "/Newer/" heads the folder history while the
        // stored folder stays "/Lists/". The first test checks both. SetUp stops here unless add
        // answers an empty string.
        ASSERT_EQ(history.add(app.path() + "/Newer/"), "");  // the history moved on since
    }
    void TearDown() override {
        // Reset here as well, so options that one test accepts don't carry into the next test's
        // CurrentOptions().
        CurrentOptions() = AppOptions();
        testing::SettingsStoreFixture::TearDown();
    }

    // Looks a widget up by object name anywhere under `root`. A missing one fails the test with
    // its name, and the helper returns nullptr.
    template <typename T>
    T* find(QWidget& root, const char* name) {
        T* child = root.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    ScriptedDialogs dialogs;
    FakeSystemActions system;
};

TEST_F(OptionsDialogTest, ShowsTheStoredOptionsOnEveryPage) {
    // Page index 1 opens on Events, as the next checks show. The loop below maps every index
    // through PageFromIndex.
    std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(1, dialogs, system, nullptr));
    EXPECT_EQ(dialog->objectName(), "frmOptions");
    EXPECT_EQ(dialog->currentPage(), OptionsPage::Events);
    EXPECT_EQ(find<QLabel>(*dialog, "lblTitle")->text(), "Events");

    auto* folder = find<QComboBox>(*dialog, "txtToPath");
    // The combo's current text is the stored folder, while its first item is the history's newest
    // entry.
    EXPECT_EQ(folder->currentText(), app.path() + "/Lists/");
    EXPECT_EQ(folder->itemText(0), app.path() + "/Newer/");
    EXPECT_TRUE(find<QCheckBox>(*dialog, "chkDisplaySplash")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*dialog, "chkOpenAddMenu")->isChecked());
    EXPECT_EQ(find<QCheckBox>(*dialog, "chkOpenAddMenu")->text(),
              QString("Open Add menu when click on ") + QChar(0x2018) + "Add" + QChar(0x2019));
    EXPECT_TRUE(find<QRadioButton>(*dialog, "ptnDirectShow")->isChecked());
    // Named for what it is here, not for the Windows component it stands in for.
    EXPECT_EQ(find<QRadioButton>(*dialog, "ptnDirectShow")->text(), "Based on Qt Multimedia (GStreamer)");
    auto* sound = find<QLineEdit>(*dialog, "txtPlayAtEnd");
    // The line edit shows only the file name, and the full stored path is kept in the tool tip.
    EXPECT_EQ(sound->text(), "end ding.wav");
    EXPECT_EQ(sound->toolTip(), "/snd/end ding.wav");
    EXPECT_EQ(find<QPlainTextEdit>(*dialog, "txtAppNotice")->toPlainText(), "notify-send done");
    EXPECT_EQ(find<QCheckBox>(*dialog, "chkNoticeApp")->text(), "Notice application ");
    EXPECT_TRUE(find<QCheckBox>(*dialog, "chkDisplayPlayer")->isChecked());
    // The stored text "255" comes back as the number 255.
    EXPECT_EQ(find<ColourSwatch>(*dialog, "picColor")->colour(), 255);
    EXPECT_EQ(find<QLineEdit>(*dialog, "txtIDvAuthor")->text(), "Me");

    // Object names of the page widgets in tree order. Selecting top-level item i must switch to
    // PageFromIndex(i), show that page and put its key in the title label.
    const char* pages[] = {"pageGeneral", "pageEvents", "pageView", "pageIDvTags"};
    auto* tree = find<QTreeWidget>(*dialog, "tvwOptions");
    for (int i = 0; i < kOptionsPageCount; ++i) {
        tree->setCurrentItem(tree->topLevelItem(i));
        EXPECT_EQ(dialog->currentPage(), PageFromIndex(i));
        EXPECT_NE(find<QWidget>(*dialog, pages[i]), nullptr);
        EXPECT_EQ(find<QLabel>(*dialog, "lblTitle")->text(), PageInfo(PageFromIndex(i)).key);
    }
}

TEST_F(OptionsDialogTest, F1AndHelpOpenTheOptionsPage) {
    std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(0, dialogs, system, nullptr));
    dialog->show();
    // The window has to be active, or the F1 key press would not reach the dialog.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    find<QPushButton>(*dialog, "cmdHelp")->click();
    const QString page = app.path() + "/help/Options.html";
    // F1 and the Help button each open the same page once, which gives two equal entries.
    EXPECT_EQ(system.opened, (QStringList{page, page}));
}

TEST_F(OptionsDialogTest, CancelAfterAColourChangeStoresNothing) {
    const AppOptions before = CurrentOptions();
    std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(2, dialogs, system, nullptr));
    QList<qint64> previewed;
    QObject::connect(dialog.get(), &OptionsDialog::fontColourPreview, [&](qint64 c) { previewed << c; });
    // Answers are used in order: the application colour takes green, then the font colour takes
    // 0x0000FF.
    dialogs.answerColour(0x00FF00);
    dialogs.answerColour(0x0000FF);
    dialog->viewPage()->appColour()->choose();
    dialog->viewPage()->fontColour()->choose();
    // Only the font colour is sent as a preview signal. Choosing the application colour sends
    // nothing.
    EXPECT_EQ(previewed, QList<qint64>{0x0000FF});
    const QPalette title = find<QLabel>(*dialog, "lblTitle")->palette();
    EXPECT_EQ(title.color(QPalette::Window), QColor(0, 0xFF, 0));
    // The font value 0x0000FF shows as QColor(255, 0, 0), so the value keeps red in its low byte.
    EXPECT_EQ(title.color(QPalette::WindowText), QColor(0xFF, 0, 0));
    find<QCheckBox>(*dialog, "chkDisplayGridLine")->setChecked(true);

    find<QPushButton>(*dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // After Cancel the stored colour is still the seeded "255". The two keys never written read
    // back as empty.
    EXPECT_EQ(stored("General", "picColor"), "255");
    EXPECT_EQ(stored("General", "picTextColor"), "");
    EXPECT_EQ(stored("General", "chkDisplayGridLine"), "");
    EXPECT_EQ(CurrentOptions().AppColour, before.AppColour);
    EXPECT_FALSE(CurrentOptions().GridLines);
    // Exactly one stopSound call is expected by the time Cancel has closed the dialog.
    EXPECT_EQ(system.stopSoundCalls, 1);
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
}

TEST_F(OptionsDialogTest, OkStoresEveryPageAndReportsAFolderChangeOnlyWhenThereIsOne) {
    {
        std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(0, dialogs, system, nullptr));
        find<QCheckBox>(*dialog, "chkTurnOffComputer")->setChecked(true);
        // Choosing ptnFFmpeg turns the seeded VideoPlayerMode "1" into "0".
        find<QRadioButton>(*dialog, "ptnFFmpeg")->setChecked(true);
        auto* atOnce = find<QComboBox>(*dialog, "cboConvertAtOnce");
        // With no cboConvertAtOnce stored, the combo shows "Automatic". Picking "3" stores "3" and
        // gives ConvertAtOnce 3.
        EXPECT_EQ(atOnce->currentText(), "Automatic");  // nothing stored
        atOnce->setCurrentText("3");
        // The trailing space is stored as typed.
        find<QLineEdit>(*dialog, "txtIDvComment")->setText("c ");
        find<QPushButton>(*dialog, "cmdOK")->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(dialog->storeResult().written);
        // The folder was not touched, so written is true while listsFolderChanged stays false.
        EXPECT_FALSE(dialog->storeResult().listsFolderChanged);
    }
    EXPECT_EQ(stored("Events", "chkTurnOffComputer"), "1");
    EXPECT_EQ(stored("General", "VideoPlayerMode"), "0");
    EXPECT_EQ(stored("IDv Tags", "txtIDvComment"), "c ");
    EXPECT_EQ(stored("General", "chkDisplaySplash"), "1");
    EXPECT_EQ(CurrentOptions().PlayerMode, 0);
    EXPECT_TRUE(CurrentOptions().EndTurnOff);
    EXPECT_EQ(stored("General", "cboConvertAtOnce"), "3");
    EXPECT_EQ(CurrentOptions().ConvertAtOnce, 3);

    // "..." picks a folder without the final "/"; it gets one and goes to the history's top.
    std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(0, dialogs, system, nullptr));
    // Queued before the click, because the button asks for the folder while it runs.
    dialogs.answerBrowseFolder(app.path() + "/Fresh");
    find<QPushButton>(*dialog, "cmdSelectFolder")->click();
    EXPECT_EQ(dialogs.folderRequests().first().title, "Select a new directory");
    EXPECT_EQ(find<QComboBox>(*dialog, "txtToPath")->currentText(), app.path() + "/Fresh/");
    EXPECT_EQ(history.entries().first(), app.path() + "/Fresh/");
    find<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_TRUE(dialog->storeResult().listsFolderChanged);
    EXPECT_EQ(stored("General", "txtToPath"), app.path() + "/Fresh/");
    EXPECT_EQ(CurrentOptions().ListsFolder, app.path() + "/Fresh/");
}

TEST_F(OptionsDialogTest, SoundControlsFollowPlaySound) {
    std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(1, dialogs, system, nullptr));
    auto* play = find<QCheckBox>(*dialog, "chkPlaySound");
    QWidget* controls[] = {find<QLineEdit>(*dialog, "txtPlayAtEnd"), find<QPushButton>(*dialog, "cmdAddSound"),
                           find<QPushButton>(*dialog, "cmdTestSound")};
    // The seed stores no chkPlaySound, so the box starts unchecked and the three sound controls
    // start disabled.
    EXPECT_FALSE(play->isChecked());
    for (QWidget* w : controls) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    play->setChecked(true);
    for (QWidget* w : controls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    dialogs.answerOpenFiles(QStringList{"/usr/share/sounds/bell.mp3"});
    find<QPushButton>(*dialog, "cmdAddSound")->click();
    const OpenFileRequest request = dialogs.openRequests().first();
    EXPECT_EQ(request.title, "Select files");
    EXPECT_EQ(request.startFolder, "/usr/share/sounds");
    // The filter is a list of description|pattern pairs joined by "|".
    EXPECT_EQ(request.filter, "media files (*.wav; *.mp3)|*.wav; *.mp3|mp3 (*.mp3)|*.mp3|wav (*.wav)|*.wav");
    // The field shows the file name, but Test plays the full path and OK stores the full path.
    EXPECT_EQ(find<QLineEdit>(*dialog, "txtPlayAtEnd")->text(), "bell.mp3");
    find<QPushButton>(*dialog, "cmdTestSound")->click();
    EXPECT_EQ(system.sounds, QStringList{"/usr/share/sounds/bell.mp3"});
    find<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_EQ(stored("Events", "txtPlayAtEnd"), "/usr/share/sounds/bell.mp3");
    EXPECT_EQ(stored("Events", "chkPlaySound"), "1");
}

// The notice command's "Test" runs the command as typed; one that cannot start is told.
TEST_F(OptionsDialogTest, TheNoticeTestRunsTheTypedCommandAndTellsWhenItCannotStart) {
    std::unique_ptr<OptionsDialog> dialog(CreateOptionsDialog(1, dialogs, system, nullptr));
    auto* command = find<QPlainTextEdit>(*dialog, "txtAppNotice");
    find<QPushButton>(*dialog, "cmdTestNotice")->click();
    ASSERT_EQ(system.commandLines.size(), 1);
    EXPECT_EQ(system.commandLines[0].commandLine, "notify-send done");
    // A command that starts shows no message.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // From here on the fake reports that no command line can start.
    system.commandLineStarts = false;
    command->setPlainText("no-such-program");
    find<QPushButton>(*dialog, "cmdTestNotice")->click();
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"The command no-such-program could not be started: no such program, or it may not be run."});
    // Test runs the command without writing it, and Cancel or OK never happens, so the store keeps
    // the seeded command.
    EXPECT_EQ(stored("Events", "txtAppNotice"), "notify-send done");  // a test stores nothing
}

TEST_F(OptionsDialogTest, OpenOptionsDialogRunsModallyOnItsPage) {
    // Set to true first, so the false checked below shows the call wrote it.
    bool folderChanged = true;
    OptionsPage shown = OptionsPage::General;
    // Registered before the call, because OpenOptionsDialog only returns once its modal dialog has
    // closed.
    testing::WhenModalShows([&](QWidget* modal) {
        shown = static_cast<OptionsDialog*>(modal)->currentPage();
        modal->findChild<QPushButton*>("cmdOK")->click();
    });
    // Index 2 opens the View page. OK makes the call return true, and Cancel makes it return
    // false.
    EXPECT_TRUE(OpenOptionsDialog(2, dialogs, system, nullptr, &folderChanged));
    EXPECT_EQ(shown, OptionsPage::View);
    EXPECT_FALSE(folderChanged);

    testing::WhenModalShows([](QWidget* modal) { modal->findChild<QPushButton*>("cmdCancel")->click(); });
    EXPECT_FALSE(OpenOptionsDialog(0, dialogs, system, nullptr, &folderChanged));
}

}  // namespace
}  // namespace quorvex
