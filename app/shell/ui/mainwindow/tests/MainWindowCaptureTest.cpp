// The recorder and the camera as the user reaches them from the main window: what they record
// goes into the current list.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/capture/camera/testing/PreviewChanges.h"
#include "app/capture/camera/ui/CameraWindow.h"
#include "app/capture/recorder/ui/MicRecorderWindow.h"
#include "platform/capture/camera/CameraControl.h"
#include "platform/capture/recorder/WavFileWriter.h"
#include "testing/Eventually.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quorvex {
namespace {

// The recorder as the user reaches it: both commands open the one window with its lists
// filled; a recording in the destination box goes into the current list through the normal
// adding path when Add is pressed, and the window closes.
TEST_F(MainWindowTest, RecorderCommandOpensTheWindowWhoseAddPutsTheRecordingInTheList) {
    writeList("Sounds", {"a"});
    open();
    ASSERT_TRUE(window->action("Audio Recorder")->isEnabled());
    ASSERT_TRUE(window->action("AddFromMic")->isEnabled());
    window->runCommand("AddFromMic");
    auto* recorder = window->findChild<MicRecorderWindow*>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->isVisible());
    window->runCommand("Audio Recorder");
    EXPECT_EQ(window->findChildren<MicRecorderWindow*>().size(), 1);
    EXPECT_EQ(recorder->findChild<QComboBox*>("cboSamples")->currentText(), "44100");
    for (const char* name : {"cmdRecord", "cmdPlay", "cmdAdd", "cmdBrowse", "cmdExit"})
        EXPECT_TRUE(recorder->findChild<QPushButton*>(name)->isEnabled()) << name;

    const QString take = mediaDir.path() + "/take.wav";
    WavFileWriter writer;
    ASSERT_TRUE(writer.open(take.toStdString(), tavrin::audio::MakePcmFormat(22050, 1, 16)));
    const QByteArray second(44100, '\0');
    ASSERT_TRUE(writer.write(second.constData(), second.size()));
    ASSERT_TRUE(writer.finish());
    recorder->destinationBox()->setText(take);
    QSignalSpy added(window.get(), &MainWindow::addingFinished);
    recorder->findChild<QPushButton*>("cmdAdd")->click();
    ASSERT_TRUE(added.wait(10000));
    EXPECT_EQ(order(), "a,take.wav");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Source), take);
    ASSERT_EVENTUALLY(window->findChild<MicRecorderWindow*>() == nullptr, 20000);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// The camera window as the user reaches it from the add menu: the synthetic camera stands in for
// a real one, a click on the preview ends the recording, and Add puts it into the current list.
TEST_F(MainWindowTest, AddFromCameraRecordsFromTheCameraAndAddsTheRecordingToTheList) {
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    ::setenv(camera::kSyntheticCameraVariable, "size=320x240", 1);
    writeList("Films", {"a"});
    open();
    ASSERT_TRUE(window->action("AddFromCamera")->isEnabled());
    window->runCommand("AddFromCamera");
    ::unsetenv(camera::kSyntheticCameraVariable);
    auto* camera = window->findChild<CameraWindow*>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isVisible());
    ASSERT_TRUE(camera->useDevice("Synthetic camera (test picture)"));
    ASSERT_EVENTUALLY(!camera->cameraControl()->previewImage().isNull(), 20000);

    const QString clip = mediaDir.path() + "/camera.avi";
    camera->destinationBox()->setText(clip);
    dialogs.answerMessage(DialogAnswer::Ok);
    camera->captureButton()->click();
    ASSERT_EVENTUALLY(camera->session().capturing(), 20000);
    // A few pictures reach the file before the click ends the recording.
    testing::PreviewChanges shown(*camera->cameraControl());
    ASSERT_EVENTUALLY(shown.count() >= 3, 60000);
    QTest::mouseClick(camera->preview(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!camera->session().capturing(), 20000);

    QSignalSpy added(window.get(), &MainWindow::addingFinished);
    camera->addButton()->click();
    ASSERT_TRUE(added.wait(10000));
    EXPECT_EQ(order(), "a,camera.avi");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Source), clip);
    ASSERT_EVENTUALLY(window->findChild<CameraWindow*>() == nullptr, 20000);
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join("; ").toStdString();
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace quorvex
