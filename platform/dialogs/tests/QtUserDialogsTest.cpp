/*
 * Tests the real Qt dialogs by letting each call open its modal window and driving that window
 * from a zero-delay timer queued just before the call. whenModal keeps requeueing until a modal
 * widget is active, then checks its title, buttons, folder or colour and clicks, accepts or
 * rejects it. That ends the blocking call, and the test checks what it returned. Two plain tests
 * also cover the filter text translation and the stored colour form.
 */
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/registry/UserSettings.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace quorvex {
namespace {

class QtDialogsTest : public ::testing::Test {
protected:
    // The dialogs need an application object; it is made once for the whole suite.
    static void SetUpTestSuite() { testing::EnsureApplication(); }
    // Points the config home at this test's own empty temporary folder, replacing any value
    // already set (last argument 1).
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1); }

    // Runs `act` on the modal dialog once it is up.
    static void whenModal(std::function<void(QWidget*)> act) {
        // Queued with zero delay, the lambda runs only once the dialog call that follows has
        // entered its modal loop. While no modal widget is active yet, it queues itself again, so
        // `act` never runs before the dialog is shown. `act` is captured by value because the
        // timer fires after whenModal has returned.
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                whenModal(act);
                return;
            }
            act(modal);
        });
    }

    QTemporaryDir config;
    // The second argument is the default title, which the first message test expects when the call
    // gives none.
    QtUserDialogs dialogs{nullptr, "Quorvex 1.0"};
};

// Each "description|patterns" pair becomes "description (patterns)", with the separators between
// patterns turned into single spaces and pairs joined by ";;". For example, "Video|*.avi;*.mpg"
// gives "Video (*.avi *.mpg)". An empty pattern becomes "*", and a trailing "|" adds nothing.
TEST(QtFileFilter, TranslatesDescriptionPatternPairs) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Video|*.avi;*.mpg", "Video (*.avi *.mpg)"},
        {"media files (*.wav; *.mp3)|*.wav; *.mp3|mp3 (*.mp3)|*.mp3",
         "media files (*.wav; *.mp3) (*.wav *.mp3);;mp3 (*.mp3) (*.mp3)"},
        {"All files|", "All files (*)"},
        {"Lists|*.flst|", "Lists (*.flst)"},
    };
    for (const auto& c : cases) EXPECT_EQ(QtFileFilter(c.in), c.out) << c.in;
}

// The stored form keeps red in the low byte: RGB 12 34 56 is stored as 0x563412, and grey DD DD DD
// as 0xDDDDDD, which is 14540253.
TEST(StoredColour, IsRedInTheLowByte) {
    EXPECT_EQ(StoredColour(QColor(255, 0, 0)), 255);
    EXPECT_EQ(StoredColour(QColor(0xDD, 0xDD, 0xDD)), 14540253);
    EXPECT_EQ(StoredColour(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(ColourFromStored(0x563412), QColor(0x12, 0x34, 0x56));
}

TEST_F(QtDialogsTest, MessageShowsExactTextTitleAndButtons) {
    // The 33 trailing spaces check that the text reaches the box unchanged, not trimmed.
    const QString text = "Abort operation?" + QString(33, ' ');
    whenModal([text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), "Quorvex 1.0");
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    // The call blocks until the queued act clicks Yes, and only then returns.
    EXPECT_EQ(dialogs.message(text, MessageButtons::YesNo), DialogAnswer::Yes);

    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Quorvex");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Rejecting the box, as closing it would, gives Cancel because this box has a Cancel
        // button.
        box->reject();
    });
    EXPECT_EQ(dialogs.message("Save?", MessageButtons::YesNoCancel, MessageIcon::Question, "Quorvex"),
              DialogAnswer::Cancel);
}

TEST_F(QtDialogsTest, OpenFilesStartsAtLastPathAndRemembersTheChoice) {
    QTemporaryDir media;
    for (const char* n : {"a.avi", "b.avi"}) {
        QFile f(media.path() + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The dialog is expected to open at the remembered path, which is stored with a trailing
    // slash.
    SetLastPath(media.path() + "/");
    whenModal([&media](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Add files");
        EXPECT_EQ(dialog->directory().absolutePath(), media.path());
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Video (*.avi)"});
        // Quoted, space-separated names select both files at once.
        dialog->selectFile("\"a.avi\" \"b.avi\"");
        static_cast<QDialog*>(dialog)->accept();
    });
    const OpenFileResult result = dialogs.openFiles({"Add files", "Video|*.avi", true, {}});
    ASSERT_FALSE(result.cancelled);
    // The result's folder keeps the trailing slash, and accepting stores that folder as the new
    // LastPath.
    EXPECT_EQ(result.folder, media.path() + "/");
    EXPECT_EQ(result.fileNames.size(), 2);
    EXPECT_EQ(LastPath(), media.path() + "/");

    // A different LastPath makes it visible that the cancelled dialog below leaves it untouched.
    SetLastPath("/somewhere/else/");
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(dialogs.openFiles({"Add files", "Video|*.avi", false, {}}).cancelled);
    EXPECT_EQ(LastPath(), "/somewhere/else/");  // a cancelled dialog remembers nothing
}

TEST_F(QtDialogsTest, ColourDialogStartsWhiteAndCancelGivesMinusOne) {
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // With no argument (-1), the chooser opens at white.
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::white));
        dialog->setCurrentColor(QColor(0, 0, 255));
        static_cast<QDialog*>(dialog)->accept();
    });
    // Picking pure blue, RGB 0 0 255, returns 0xFF0000, because blue sits in the third byte of the
    // stored form.
    EXPECT_EQ(dialogs.chooseColour(), 0xFF0000);
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancelling returns -1, the same value that, passed in, means white.
    EXPECT_EQ(dialogs.chooseColour(), -1);
    // Given the current colour it opens there (stored form 0x00BBGGRR: 0x336699 is RGB 99 66 33).
    whenModal([](QWidget* w) {
        EXPECT_EQ(qobject_cast<QColorDialog*>(w)->currentColor(), QColor(0x99, 0x66, 0x33));
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(dialogs.chooseColour(0x336699), -1);
}

TEST_F(QtDialogsTest, FolderBrowserReturnsFolderWithSlashOrEmpty) {
    QTemporaryDir start;
    whenModal([&start](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Select a new directory");
        EXPECT_EQ(dialog->directory().absolutePath(), start.path());
        // The folder dialog carries a label named folderStatus that shows the current selection
        // with the prefix the test expects.
        auto* status = dialog->findChild<QLabel*>("folderStatus");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), "Auswahl: " + start.path());
        static_cast<QDialog*>(dialog)->accept();
    });
    // Accepting returns the folder with a slash appended; rejecting, below, returns an empty
    // string.
    EXPECT_EQ(dialogs.browseFolder("Select a new directory", start.path()), start.path() + "/");
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(dialogs.browseFolder("Select a new directory", start.path()), "");
}

}  // namespace
}  // namespace quorvex
